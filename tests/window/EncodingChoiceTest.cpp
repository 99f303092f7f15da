// The "Encoding" choice of the main window: the guess for each new table,
// the user's word over it, and a redraw that never touches the table.
#include <filesystem>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "WindowTestSupport.h"
#include "commands/SubtitleGrid.h"
#include "export/MicroDvdWriter.h"
#include "gui/SubtitleGridTable.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

// Russian in Windows-1251: "Привет, как дела?", "Я не знаю, что сказать.",
// "Где ты был вчера вечером?", and a line of plain ASCII.
const char* const RussianSrt =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xDF \xED\xE5 \xE7\xED\xE0\xFE, \xF7\xF2\xEE "
    "\xF1\xEA\xE0\xE7\xE0\xF2\xFC.\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\n\xC3\xE4\xE5 \xF2\xFB \xE1\xFB\xEB \xE2\xF7\xE5\xF0\xE0 "
    "\xE2\xE5\xF7\xE5\xF0\xEE\xEC?\r\n\r\n"
    "4\r\n00:00:07,000 --> 00:00:08,000\r\nOK.\r\n";
const char* const PrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBA\xD0\xB0\xD0\xBA "
                               "\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0?";
// The same bytes read as Windows-1252: "Ïðèâåò, êàê äåëà?"
const char* const PrivetAsCp1252 = "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2, \xC3\xAA\xC3\xA0\xC3\xAA "
                                   "\xC3\xA4\xC3\xA5\xC3\xAB\xC3\xA0?";

class EncodingChoiceTest : public TWindowsTest {
protected:
    wxChoice& Choice() { return *Form1->ComboBoxEncoding; }

    // The import of the window's "&Import", confirmed and at 25 fps.
    void Import(const std::string& path)
    {
        wxTEST_DIALOG(Form1->ImportGivenFile(path), TExpectBox("Confirmation", wxID_YES),
                      wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    }

    // What a person's choice of item `item` in the drop-down does.
    void Choose(const wxString& item)
    {
        const int index = Choice().FindString(item);
        ASSERT_NE(index, wxNOT_FOUND) << item;
        Choice().SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, Choice().GetId());
        event.SetInt(index);
        event.SetString(item);
        event.SetEventObject(&Choice());
        Choice().HandleWindowEvent(event);
    }

    std::string Text(int row) { return GridCellShown(*Form1->StringGridTable, ColText, row); }

    int TextWidth(const std::string& utf8)
    {
        const wxFont font = Form1->StringGridTable->GetDefaultCellFont();
        int width = 0;
        int height = 0;
        Form1->StringGridTable->GetTextExtent(wxString::FromUTF8(utf8), &width, &height, nullptr, nullptr, &font);
        return width;
    }

    TTempDir Files;
};

TEST_F(EncodingChoiceTest, OffersAutomaticThenEveryEncoding)
{
    EXPECT_EQ(Form1->LabelEncoding->GetLabel(), "Encoding");
    const char* const items[] = {
        "Automatic (Windows-1250)", "UTF-8", "Windows-1250", "Windows-1251", "Windows-1252", "Windows-1253",
        "Windows-1254", "Windows-1255", "Windows-1256", "Windows-1257", "Windows-1258", "Windows-874",
        "ISO-8859-2", "KOI8-R", "Shift_JIS", "GB18030", "Big5", "EUC-KR/CP949",
    };
    ASSERT_EQ(Choice().GetCount(), std::size(items));
    for (unsigned i = 0; i < std::size(items); ++i)
        EXPECT_EQ(Choice().GetString(i), items[i]);
    EXPECT_EQ(Choice().GetSelection(), 0);
    EXPECT_TRUE(Choice().AcceptsFocusFromKeyboard());
    EXPECT_EQ(Choice().GetFont().GetPointSize(), 8);
    EXPECT_EQ(Form1->LabelEncoding->GetFont().GetPointSize(), 8);
}

TEST_F(EncodingChoiceTest, ChoiceRedrawsTheGridAndANewImportReturnsToAutomatic)
{
    Form1->Show();
    Import(Files.Write("ru.srt", RussianSrt));
    ASSERT_EQ(Form1->SubLines.Count, 4);
    EXPECT_EQ(Choice().GetString(0), "Automatic (Windows-1251)");
    EXPECT_EQ(Choice().GetSelection(), 0);
    EXPECT_EQ(Text(1), PrivetUtf8);
    EXPECT_EQ(Text(4), "OK.");
    const std::string table = MicroDvdText(Form1->SubLines);
    const std::string status = std::string(Form1->StatusBar1->GetStatusText(1).utf8_str());

    // The user's word: at once, without an import, and the table untouched.
    Choose("Windows-1252");
    EXPECT_EQ(Text(1), PrivetAsCp1252);
    EXPECT_EQ(Text(4), "OK.");
    EXPECT_EQ(MicroDvdText(Form1->SubLines), table);
    EXPECT_EQ(std::string(Form1->StatusBar1->GetStatusText(1).utf8_str()), status);
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());
    int widest = 0;
    for (int row = 1; row <= 4; ++row)
        widest = std::max(widest, TextWidth(Text(row)));
    EXPECT_EQ(GridColumnWidth(*Form1->StringGridTable, ColText), widest + 5) << "columns fitted to what shows now";

    Choose("Automatic (Windows-1251)");
    EXPECT_EQ(Text(1), PrivetUtf8);

    // A new import brings its own guess and drops the choice.
    Choose("KOI8-R");
    Import(Files.Write("cz.srt", "1\n00:00:01,000 --> 00:00:02,000\nP\xC5\x99\xC3\xADli\xC5\xA1\n"));
    EXPECT_EQ(Choice().GetSelection(), 0);
    EXPECT_EQ(Choice().GetString(0), "Automatic (UTF-8)");
    EXPECT_EQ(Text(1), "P\xC5\x99\xC3\xADli\xC5\xA1");
}

// A status text that quotes a line of the file is shown again in the
// encoding chosen; the program's own texts stay as they are.
TEST_F(EncodingChoiceTest, StatusTextQuotingTheFileFollowsTheChoice)
{
    Form1->Show();
    Services->SetStatusText("Invalid time format (milliseconds): \"\xCF\xF0\xE8\xE2\xE5\xF2\"");
    EXPECT_EQ(std::string(Form1->StatusBar1->GetStatusText(1).utf8_str()),
              "Invalid time format (milliseconds): \"\xC4\x8E\xC4\x91\xC4\x8D\xC3\xA2\xC4\xBA\xC5\x88\"");  // Ďđčâĺň
    Choose("Windows-1251");
    EXPECT_EQ(std::string(Form1->StatusBar1->GetStatusText(1).utf8_str()),
              "Invalid time format (milliseconds): \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"");
    TSeenBox box;
    wxTEST_DIALOG(Services->ShowBox("Subtitle number 2: \r\xCF\xF0\xE8\xE2\xE5\xF2", "Invalid format", TBoxKind::Error),
                  TExpectBox("Invalid format", wxID_OK, &box));
    EXPECT_EQ(box.Message, "Subtitle number 2: \n\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    Services->SetStatusText("P\xC5\x99\xC3\xADli\xC5\xA1");
    EXPECT_EQ(std::string(Form1->StatusBar1->GetStatusText(1).utf8_str()), "P\xC5\x99\xC3\xADli\xC5\xA1");
}

// The label and the drop-down stand in the row of the buttons, before About,
// where the row holds them within an 800-pixel screen, else in a row of
// their own below it at the left; they overlap nothing however wide the
// window is.
TEST_F(EncodingChoiceTest, StandsInTheButtonRowOverlappingNothingAtAnyWidth)
{
    Form1->Show();
    wxWindow* panel = Form1->ButtonImport->GetParent();
    const int narrowest = Form1->GetMinClientSize().GetWidth();
    for (const int width : {632, narrowest, std::max(450, narrowest + 11), 1000}) {
        SCOPED_TRACE(width);
        Form1->SetClientSize(width, 434);
        ASSERT_TRUE(WaitUntil([&] { return panel->GetClientSize().GetWidth() == width; }));
        const wxRect label = Form1->LabelEncoding->GetRect();
        const wxRect choice = Choice().GetRect();
        const wxRect about = Form1->ButtonAbout->GetRect();
        // The row's margin: Import's distance from the panel's left edge.
        const int margin = Form1->ButtonImport->GetPosition().x;
        ASSERT_GT(margin, 0);
        EXPECT_EQ(choice.GetHeight(), about.GetHeight());
        if (choice.GetTop() == about.GetTop()) {
            // In line with the buttons, the row's margin before About and
            // at least that after the last button left of it.
            EXPECT_EQ(about.GetLeft() - (choice.GetRight() + 1), margin);
            EXPECT_GE(label.GetLeft() - (Form1->ButtonRetime->GetRect().GetRight() + 1), margin);
        } else {
            // A row of its own, the row's margin below the buttons and
            // from the left edge; the grid below it.
            EXPECT_EQ(choice.GetTop(), about.GetBottom() + 1 + margin);
            EXPECT_EQ(label.GetLeft(), margin);
            EXPECT_EQ(Form1->StringGridTable->GetRect().GetTop(), choice.GetBottom() + 1 + margin);
        }
        // The label left of the drop-down, within its height.
        EXPECT_LT(label.GetRight(), choice.GetLeft());
        EXPECT_GE(label.GetTop(), choice.GetTop());
        EXPECT_LE(label.GetBottom(), choice.GetBottom());
        for (wxWindow* other : panel->GetChildren()) {
            for (wxWindow* mine : {static_cast<wxWindow*>(Form1->LabelEncoding), static_cast<wxWindow*>(&Choice())}) {
                if (other != mine) {
                    EXPECT_FALSE(other->GetRect().Intersects(mine->GetRect())) << other->GetLabel();
                }
            }
        }
    }
}

// Save as writes WebVTT in UTF-8 decoded as the grid shows the texts: the
// encoding chosen over the guess (here the guess is right, and Windows-1252
// shows what a wrong choice would write); the type's extension is appended
// to a name with dots in it.
TEST_F(EncodingChoiceTest, SaveAsWritesTheTextsAsTheGridShowsThem)
{
    const std::string input = Files.Write("ru.srt", RussianSrt);
    Import(input);
    Choose("Windows-1252");
    const std::string written = (Files.Path() / "Show.S01E01.vtt").string();
    TSeenBox saved;
    wxTEST_DIALOG(Click(Form1->ButtonSaveAs),
                  TExpectFileDialog(wxString::FromUTF8((Files.Path() / "Show.S01E01").string()),
                                    nullptr, [](wxFileDialog& dialog) { dialog.SetFilterIndex(2); }),
                  TExpectBox("Successful", wxID_OK, &saved));
    EXPECT_EQ(saved.Message, "Saved as: " + written);
    EXPECT_TRUE(ReadFile(written).starts_with(std::string("WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n") +
                                              PrivetAsCp1252 + "\n\n"));
}

// A file that goes between the Open dialog and its import (here while the
// rate dialog is up): one box names it and the system's reason, the status
// says it, and the window shows what it showed before: the table, the
// encoding chosen, Save and Change rate as they were.
TEST_F(EncodingChoiceTest, AFileGoneBeforeItsImportLeavesTheTableShown)
{
    Import(Files.Write("ru.srt", RussianSrt));
    Choose("KOI8-R");
    const std::string shownText = Text(1);
    const std::string gone = Files.Write("gone.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nBye\r\n");
    TSeenBox box;
    wxTEST_DIALOG(Form1->ImportGivenFile(gone), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([&](TForm2& dialog) {
                      std::filesystem::remove(gone);
                      Click(dialog.Button1);
                  }),
                  TExpectBox("I/O Error", wxID_OK, &box));
    EXPECT_EQ(box.Message, "Cannot read " + gone + ": No such file or directory");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1),
              wxString::FromUTF8("Conversion unhatched. (" + gone + ": No such file or directory)"));
    ASSERT_EQ(Form1->StringGridTable->GetNumberRows(), 4);
    EXPECT_EQ(Choice().GetStringSelection(), "KOI8-R");
    EXPECT_EQ(Text(1), shownText);
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());
    EXPECT_TRUE(Form1->ButtonSaveAs->IsEnabled());
    EXPECT_TRUE(Form1->ButtonRetime->IsEnabled());
    wxTEST_DIALOG(Click(Form1->ButtonSave), TExpectBox("Successful"));
    EXPECT_TRUE(ReadFile((Files.Path() / "ru.mDVD").string()).starts_with("{25}{50}\xCF\xF0\xE8\xE2\xE5\xF2"));
}

}  // namespace
}  // namespace subtrak::test
