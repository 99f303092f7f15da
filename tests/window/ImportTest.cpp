// The import and save commands through the real main window, as a person
// runs them: the buttons, the open-file dialog, the boxes and the rate.
#include <dlfcn.h>

#include <filesystem>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "WindowTestSupport.h"
#include "gui/SubtitleGridTable.h"
#include "gui/TextDecoding.h"
#include "commands/ImportCommand.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

// GTK matches letter case exactly and "*.*" only names with a dot: the
// patterns are made to match as on Windows, and the descriptions stay.
TEST(GtkPatterns, FoldLetterCaseAndTakeStarDotStarForEveryFile)
{
    EXPECT_EQ(GtkPatterns("Titulky (*.AQT)|*.AQT;*.JS*|All (*.*)|*.*"),
              "Titulky (*.AQT)|*.[aA][qQ][tT];*.[jJ][sS]*|All (*.*)|*");
    EXPECT_EQ(GtkPatterns("A (*.*)|*.SRT;*.*"), "A (*.*)|*.[sS][rR][tT];*");
    EXPECT_EQ(GtkPatterns(""), "");
}

// Asks the GTK file chooser itself whether its current filter shows a
// file name. GTK is already loaded by wx, so its functions are looked up
// at run time rather than compiled against.
class TGtkFilterProbe {
public:
    TGtkFilterProbe()
    {
        GetFilter = reinterpret_cast<TGetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
        Filter = reinterpret_cast<TFilter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    }
    bool Available() const { return GetFilter && Filter; }

    bool Shows(wxFileDialog& dialog, const char* name) const
    {
        void* filter = GetFilter(dialog.GetHandle());
        const TInfo info{1 | 4, name, nullptr, name, nullptr};  // file name and display name
        return filter && Filter(filter, &info) != 0;
    }

private:
    struct TInfo {  // GtkFileFilterInfo
        int Contains;
        const char* FileName;
        const char* Uri;
        const char* DisplayName;
        const char* MimeType;
    };
    using TGetFilter = void* (*)(void*);
    using TFilter = int (*)(void*, const TInfo*);
    TGetFilter GetFilter = nullptr;
    TFilter Filter = nullptr;
};

const char* const SubRipFile =
    "1\r\n"
    "00:00:01,000 --> 00:00:02,000\r\n"
    "Hello\r\n"
    "world\r\n"
    "\r\n"
    "2\r\n"
    "00:00:03,000 --> 00:00:04,000\r\n"
    "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\n";

using ImportTest = TWindowsTest;

// A SubRip file converted to MicroDVD from end to end: Import clicked with
// the mouse, the file chosen, the import confirmed, the rate taken from the
// list, then Save clicked and its box answered.
TEST_F(ImportTest, SubRipFileConvertedToMicroDvd)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    const TTempDir dir;
    const std::string input = dir.Write("film.srt", SubRipFile);
    wxUIActionSimulator mouse;
    const auto clickOn = [&](wxWindow* button) {
        mouse.MouseMove(ScreenCentre(button));
        mouse.MouseClick();
    };

    TSeenBox confirmation;
    TSeenFileDialog fileDialog;
    wxTEST_DIALOG(
        {
            clickOn(Form1->ButtonImport);
            WaitUntil([&] { return Form1->ButtonSave->IsEnabled(); });
        },
        TExpectFileDialog(wxString::FromUTF8(input), &fileDialog),
        TExpectBox("Confirmation", wxID_YES, &confirmation),
        wxExpectModal<TForm2>([](TForm2& dialog) {
            EXPECT_EQ(dialog.Edit1->GetValue(), "25.000");
            Click(dialog.Button1);
        }));
    EXPECT_EQ(confirmation.Message, "Recognized file format of subtitles: SubRip. Start import?");
    EXPECT_EQ(confirmation.Style & (wxICON_MASK | wxOK | wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(confirmation.Parent, Form1);
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done (25.000 fps).");

    wxGrid& grid = *Form1->StringGridTable;
    ASSERT_EQ(grid.GetNumberRows() + 1, 3);
    EXPECT_EQ(GridCellShown(grid, 0, 1), "1");
    EXPECT_EQ(GridCellShown(grid, 1, 1), "25");
    EXPECT_EQ(GridCellShown(grid, 2, 1), "50");
    EXPECT_EQ(GridCellShown(grid, 3, 1), "Hello|world");
    EXPECT_EQ(GridCellShown(grid, 0, 2), "2");
    EXPECT_EQ(GridCellShown(grid, 1, 2), "75");
    EXPECT_EQ(GridCellShown(grid, 2, 2), "100");
    EXPECT_EQ(GridCellShown(grid, 3, 2), "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD");
    EXPECT_TRUE(Form1->ButtonSaveAs->IsEnabled());

    TSeenBox saved;
    wxTEST_DIALOG(
        {
            clickOn(Form1->ButtonSave);
            WaitUntil([&] { return !Form1->ButtonSave->IsEnabled(); });
        },
        TExpectBox("Successful", wxID_OK, &saved));
    const std::string output = (dir.Path() / "film.mDVD").string();
    EXPECT_EQ(saved.Message, "Saved as: " + output);
    EXPECT_EQ(saved.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_INFORMATION);
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled());
    EXPECT_TRUE(Form1->ButtonSaveAs->IsEnabled()) << "a copy can still be saved elsewhere";
    EXPECT_EQ(ReadFile(output),
              "{25}{50}Hello|world\r\n"
              "{75}{100}P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\n");
}

// The rate dialog comes back until the rate is positive; declining the
// import leaves the one blank row and Save disabled.
TEST_F(ImportTest, RateAskedAgainUntilPositiveAndDeclineLeavesABlankRow)
{
    Form1->Show();
    const TTempDir dir;
    const std::string input = dir.Write("film.srt", SubRipFile);
    const auto typeRate = [](const char* rate) {
        return wxExpectModal<TForm2>([rate](TForm2& dialog) {
            dialog.ComboBox1->SetValue(rate);
            Click(dialog.Button1);
        });
    };
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(input)),
                  TExpectBox("Confirmation", wxID_YES), typeRate("abc"), typeRate("0"), typeRate("29.97"));
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done (29.970 fps).");
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, 1, 1), "30");

    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(input)),
                  TExpectBox("Confirmation", wxID_NO));
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Conversion unconfirmed.");
    EXPECT_EQ(Form1->StringGridTable->GetNumberRows() + 1, 2);
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, 1, 1), "?");
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled());
}

// The dialog opens with the last file and filter choice, whether or not the
// file was recognised, asks for one file that need not exist, and shows
// subtitle files whatever the case of their extension.
TEST_F(ImportTest, OpenFileDialogRemembersItsLastChoice)
{
    Form1->Show();
    const TTempDir dir;
    const std::string notes = dir.Write("notes.doc", "nothing to see here\r\n");
    const TGtkFilterProbe probe;
    ASSERT_TRUE(probe.Available());
    std::vector<std::pair<std::string, bool>> shown;
    std::vector<std::pair<std::string, bool>> all;
    TSeenFileDialog first;
    TSeenBox unrecognised;
    wxTEST_DIALOG(Click(Form1->ButtonImport),
                  TExpectFileDialog(wxString::FromUTF8(notes), &first,
                                    [&](wxFileDialog& dialog) {
                                        for (const char* name : {"film.srt", "FILM.SRT", "Film.Srt", "a.jss", "b.JS",
                                                                 "c.txt", "notes.doc", "film.srt.bak"})
                                            shown.emplace_back(name, probe.Shows(dialog, name));
                                        // "All files" shows every file, also one without a dot.
                                        dialog.SetFilterIndex(1);
                                        for (const char* name : {"README", "notes.doc"})
                                            all.emplace_back(name, probe.Shows(dialog, name));
                                    }),
                  TExpectBox("Recognition", wxID_OK, &unrecognised));
    EXPECT_EQ(first.FilterIndex, 0);
    EXPECT_EQ(first.Wildcard, GtkPatterns(DisplayText(SubtitleFilter())));
    EXPECT_FALSE(first.Style & (wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_SAVE));
    EXPECT_EQ(unrecognised.Message, "Format of subtitle file has not been recognized!");
    EXPECT_EQ(unrecognised.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_ERROR);
    EXPECT_EQ(unrecognised.Parent, Form1);
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Conversion unhatched.");
    const std::vector<std::pair<std::string, bool>> expected = {
        {"film.srt", true}, {"FILM.SRT", true}, {"Film.Srt", true},  {"a.jss", true},
        {"b.JS", true},     {"c.txt", true},    {"notes.doc", false}, {"film.srt.bak", false},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(all, (std::vector<std::pair<std::string, bool>>{{"README", true}, {"notes.doc", true}}));

    TSeenFileDialog second;
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog("", &second));
    EXPECT_EQ(second.Directory, wxString::FromUTF8(dir.Path().string()));
    EXPECT_EQ(second.Filename, "notes.doc");
    EXPECT_EQ(second.FilterIndex, 1);
    EXPECT_EQ(Services->FileName(), notes) << "a cancelled dialog keeps the last file";
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "");
}

// A file chosen after an import that is not recognised leaves the grid and
// Save as they were, and Save writes next to the file the grid came from.
TEST_F(ImportTest, SaveAfterAnUnrecognisedFileWritesTheTablesOwnFile)
{
    Form1->Show();
    const TTempDir dir;
    const std::string interview = dir.Write("interview.vtt", "WEBVTT\n\n00:01.000 --> 00:03.000\nHello\n");
    const std::string film = dir.Write("film.srt", "a film.srt\nwhose first block is damaged\n");
    const auto rate = wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); });
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(interview)),
                  TExpectBox("Confirmation", wxID_YES), rate);
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(film)),
                  TExpectBox("Recognition"));
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, 3, 1), "Hello");
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());

    TSeenBox saved;
    wxTEST_DIALOG(Click(Form1->ButtonSave), TExpectBox("Successful", wxID_OK, &saved));
    const std::string output = (dir.Path() / "interview.mDVD").string();
    EXPECT_EQ(saved.Message, "Saved as: " + output);
    EXPECT_EQ(ReadFile(output), "{25}{75}Hello\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "film.mDVD"));
}

// Ctrl+Shift+S presses Save as: the save dialog starts in the table's
// folder with the MicroDVD name proposed; the file is written where the
// user answered, Save is disabled and Save as stays for another copy.
TEST_F(ImportTest, SaveAsKeyAsksWhereAndWritesThere)
{
    Form1->Show();
    Flush();
    const TTempDir dir;
    const std::string input = dir.Write("film.srt", SubRipFile);
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog(wxString::FromUTF8(input)),
                  TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    ASSERT_TRUE(Form1->ButtonSaveAs->IsEnabled());
    std::filesystem::create_directory(dir.Path() / "player");
    const std::string chosen = (dir.Path() / "player" / "film.sub").string();

    wxUIActionSimulator keys;
    TSeenFileDialog dialog;
    TSeenBox saved;
    wxTEST_DIALOG(
        {
            keys.MouseMove(ScreenCentre(Form1->StringGridTable));
            keys.MouseClick();
            Flush();
            keys.Char('s', wxMOD_CONTROL | wxMOD_SHIFT);
            WaitUntil([&] { return !saved.Message.empty(); });
        },
        TExpectFileDialog(wxString::FromUTF8(chosen), &dialog), TExpectBox("Successful", wxID_OK, &saved));
    // The program asks about replacing a file itself, after its own checks.
    EXPECT_EQ(dialog.Style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_OPEN), wxFD_SAVE);
    EXPECT_EQ(dialog.Directory, wxString::FromUTF8(dir.Path().string()));
    EXPECT_EQ(dialog.Filename, "film.mDVD");
    EXPECT_EQ(dialog.Wildcard, GtkPatterns("MicroDVD (*.mDVD)|*.mDVD|SubRip (*.srt)|*.srt|WebVTT (*.vtt)|*.vtt"));
    EXPECT_EQ(dialog.FilterIndex, 0);
    EXPECT_EQ(saved.Message, "Saved as: " + chosen);
    EXPECT_EQ(ReadFile(chosen),
              "{25}{50}Hello|world\r\n"
              "{75}{100}P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\n");
    // Save's own file, next to the source, is still to be written.
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());
    EXPECT_TRUE(Form1->ButtonSaveAs->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "film.mDVD"));
}

// A MicroDVD file in the window: its box as ever, then the rate dialog with
// the file's own rate chosen, the grid filled and Save disabled; Save as
// offers SubRip and WebVTT, SubRip proposed, and the type chosen stays for
// the next Save as.
TEST_F(ImportTest, MicroDvdFileIsReadAndOfferedAsTheOtherTypes)
{
    Form1->Show();
    const TTempDir dir;
    const std::string input = dir.Write("film.sub", "{1}{1}23.976\r\n{24}{72}{y:i}Hello|world\r\n{100}{150}Bye\r\n");
    TSeenBox recognised;
    std::string offered;
    wxTEST_DIALOG(Form1->ImportGivenFile(input), TExpectBox("Recognition", wxID_OK, &recognised),
                  wxExpectModal<TForm2>([&](TForm2& dialog) {
                      offered = dialog.Edit1->GetValue().utf8_string();
                      Click(dialog.Button1);
                  }));
    EXPECT_EQ(recognised.Message, "Recognized file format of subtitles: mDVD");
    EXPECT_EQ(recognised.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_INFORMATION);
    EXPECT_EQ(offered, "23.976");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done (23.976 fps).");
    const wxGrid& grid = *Form1->StringGridTable;
    ASSERT_EQ(grid.GetNumberRows(), 2);
    EXPECT_EQ(GridCellShown(grid, 1, 1), "24");
    EXPECT_EQ(GridCellShown(grid, 3, 1), "Hello|world");
    EXPECT_EQ(GridCellShown(grid, 2, 2), "150");
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled()) << "nothing to write as .mDVD";
    EXPECT_TRUE(Form1->ButtonSaveAs->IsEnabled());

    TSeenFileDialog first;
    wxTEST_DIALOG(Click(Form1->ButtonSaveAs),
                  TExpectFileDialog(wxString::FromUTF8((dir.Path() / "web").string()), &first,
                                    [](wxFileDialog& dialog) { dialog.SetFilterIndex(1); }),
                  TExpectBox("Successful"));
    EXPECT_EQ(first.Wildcard, GtkPatterns("SubRip (*.srt)|*.srt|WebVTT (*.vtt)|*.vtt"));
    EXPECT_EQ(first.FilterIndex, 0);
    EXPECT_EQ(first.Filename, "film.srt");
    EXPECT_EQ(ReadFile((dir.Path() / "web.vtt").string()),
              "WEBVTT\n\n00:00:01.001 --> 00:00:03.003\nHello\nworld\n\n00:00:04.171 --> 00:00:06.256\nBye\n\n");
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled());

    TSeenFileDialog second;
    wxTEST_DIALOG(Click(Form1->ButtonSaveAs), TExpectFileDialog("", &second));
    EXPECT_EQ(second.FilterIndex, 1);
    EXPECT_EQ(second.Filename, "film.vtt");
}

}  // namespace
}  // namespace subtrak::test
