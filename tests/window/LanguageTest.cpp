// The window in Czech and Polish. These tests run where the process's
// locale is cs_CZ or pl_PL (ctest's window-cs_CZ.UTF-8 and
// window-pl_PL.UTF-8, under Openbox) and skip under any other: GTK's own
// texts then follow the same locale, as on a user's desktop.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <clocale>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>

#include "WindowTestSupport.h"
#include "commands/FilmCheck.h"
#include "gui/BatchForm.h"
#include "gui/CoreTexts.h"
#include "gui/Language.h"
#include "gui/RetimeForm.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

// A few texts as the catalogs give them, written out here, so that a
// catalog that is not loaded (or not compiled) fails rather than shows the
// English texts unnoticed.
const std::map<std::string, std::map<std::string, std::string>> Expected = {
    {"cs",
     {{"&Import", "&Importovat"},
      {"&Save", "&Uložit"},
      {"Sa&ve as...", "Uložit &jako..."},
      {"Enter correct FPS", "Zadejte snímkovou frekvenci"},
      {"&Use only standard rates", "Jen &standardní snímkové frekvence"},
      {"Change &rate...", "Změnit &frekvenci..."}}},
    {"pl",
     {{"&Import", "&Importuj"},
      {"&Save", "&Zapisz"},
      {"Sa&ve as...", "Zapisz &jako..."},
      {"Enter correct FPS", "Liczba klatek na sekundę"},
      {"&Use only standard rates", "Tylko &standardowe liczby klatek"},
      {"Change &rate...", "Zmień &liczbę klatek..."}}},
};

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// The Alt letter of a control's label, lower case; 0 for none.
wxUniChar AltLetter(const wxWindow& control)
{
    const wxString label = control.GetLabel();
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return wxTolower(label[i + 1]);
        ++i;  // "&&" is an ampersand
    }
    return 0;
}

// No two controls of the window on the same Alt letter.
void ExpectUniqueAltLetters(const std::vector<wxWindow*>& controls)
{
    std::map<wxUniChar, wxString> taken;
    for (const wxWindow* control : controls) {
        const wxUniChar letter = AltLetter(*control);
        if (letter == 0)
            continue;
        const auto [at, added] = taken.emplace(letter, control->GetLabel());
        EXPECT_TRUE(added) << Utf8(control->GetLabel()) << " takes Alt+" << Utf8(wxString(letter)) << " of "
                           << Utf8(at->second);
    }
}

// A control shows its whole text: its caption and the margins around it
// (`margins`: a button's both sides, a check box's box) fit its width, and
// its font's height its height.
void ExpectWholeText(const wxWindow& control, int margins)
{
    const wxSize text = control.GetTextExtent(wxStripMenuCodes(control.GetLabel()));
    EXPECT_GE(control.GetSize().GetWidth(), text.GetWidth() + margins) << Utf8(control.GetLabel()) << " is cut";
    EXPECT_GE(control.GetSize().GetHeight(), text.GetHeight()) << Utf8(control.GetLabel()) << " is cut";
}

void ExpectNoOverlaps(const std::vector<wxWindow*>& controls)
{
    for (auto a = controls.begin(); a != controls.end(); ++a)
        for (auto b = std::next(a); b != controls.end(); ++b)
            if ((*a)->IsShown() && (*b)->IsShown()) {
                EXPECT_FALSE((*a)->GetRect().Intersects((*b)->GetRect()))
                    << Utf8((*a)->GetLabel()) << " overlaps " << Utf8((*b)->GetLabel());
            }
}

// The window, its frame included, within the screen's work area (the test
// runs on 1280x800 and on 800x600 screens).
void ExpectWithinTheScreen(const wxWindow& window)
{
    const wxRect area = wxDisplay(&window).GetClientArea();
    EXPECT_LE(window.GetSize().GetWidth(), area.GetWidth()) << Utf8(window.GetLabel());
    EXPECT_LE(window.GetSize().GetHeight(), area.GetHeight()) << Utf8(window.GetLabel());
}

class LanguageTest : public TWindowsTest {
protected:
    void SetUp() override
    {
        Language = RunLanguage();
        if (Expected.find(Language) == Expected.end())
            GTEST_SKIP() << "the user's language is not Czech or Polish (LANG, LC_MESSAGES, LC_ALL)";
        ASSERT_TRUE(UseLanguage(Language)) << "no " << Language << " catalog beside the test program";
        Texts = &Expected.at(Language);
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        ASSERT_EQ(CatalogLanguageOf(messages ? messages : ""), Language) << "the locale is not generated";
        TWindowsTest::SetUp();
    }

    void TearDown() override
    {
        TWindowsTest::TearDown();
        UseLanguage("");
        std::setlocale(LC_ALL, "C");
    }

    std::string Shown(const std::string& msgid) const { return Texts->at(msgid); }

    std::string Language;
    const std::map<std::string, std::string>* Texts = nullptr;
};

TEST_F(LanguageTest, MainWindowShowsTheCatalogsTextsWholeWithUniqueAltLetters)
{
    EXPECT_EQ(Utf8(Form1->ButtonImport->GetLabel()), Shown("&Import"));
    EXPECT_EQ(Utf8(Form1->ButtonSave->GetLabel()), Shown("&Save"));
    EXPECT_EQ(Utf8(Form1->ButtonSaveAs->GetLabel()), Shown("Sa&ve as..."));
    EXPECT_EQ(Utf8(Form1->ButtonRetime->GetLabel()), Shown("Change &rate..."));
    EXPECT_EQ(Form1->GetTitle(), _("Subtitle importer and converter"));
    EXPECT_NE(Form1->GetTitle(), "Subtitle importer and converter");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(0), _("Message:"));
    EXPECT_NE(Notice.Caption, "Notice");

    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    wxWindow* panel = Form1->ButtonImport->GetParent();
    const wxWindowList& children = panel->GetChildren();
    const std::vector<wxWindow*> controls(children.begin(), children.end());
    ExpectUniqueAltLetters(controls);
    for (wxButton* button : {Form1->ButtonImport, Form1->ButtonSave, Form1->ButtonExit, Form1->ButtonSaveAs,
                             Form1->ButtonBatch, Form1->ButtonRetime, Form1->ButtonAbout})
        ExpectWholeText(*button, 12);
    ExpectWholeText(*Form1->LabelEncoding, 0);
    ExpectNoOverlaps(controls);
    ExpectWithinTheScreen(*Form1);
    const int labelWidth = Form1->StatusBar1->GetTextExtent(Form1->StatusBar1->GetStatusText(0)).GetWidth();
    EXPECT_GT(Form1->StatusBar1->GetStatusWidth(0), labelWidth);
}

// The change-rate dialog and the film check's words in the language, the
// times and rates in them as the core wrote them.
TEST_F(LanguageTest, ChangeRateDialogAndFilmCheckInTheLanguage)
{
    TRetimeForm form(Form1, TRateChange{{24000, 1001}, {25, 1}});
    form.Show();
    ASSERT_TRUE(WaitUntilOnScreen(&form));
    EXPECT_EQ(form.GetTitle(), _("Change rate"));
    EXPECT_NE(form.GetTitle(), "Change rate");
    const wxWindowList& children = form.GetChildren();
    const std::vector<wxWindow*> controls(children.begin(), children.end());
    ExpectUniqueAltLetters(controls);
    ExpectNoOverlaps(controls);
    for (wxWindow* control : controls)
        if (dynamic_cast<wxStaticText*>(control))
            ExpectWholeText(*control, 0);
    ExpectWithinTheScreen(form);
    form.Hide();

    const TFilmCheck check = CheckAgainstFilm(6252000000.0, 6130000000);  // 24 to 25: 6001.92 s
    ASSERT_TRUE(check.Change);
    EXPECT_EQ(CoreText(FilmCheckText(check)),
              wxString::Format(_("The subtitles end %s after the film (%s against %s). Changed from %s to %s fps "
                                 "they would end at %s."),
                               "0:02:02", "1:44:12", "1:42:10", "24", "25", "1:40:01"))
        << FilmCheckText(check);
    EXPECT_EQ(CoreText("re-timed from 23.976 to 25, ends 0:00:03 after"),
              wxString::Format(_("re-timed from %s to %s, ends %s after"), "23.976", "25", "0:00:03"));
    EXPECT_EQ(CoreText("no film rate to re-time to"), _("no film rate to re-time to"));
    EXPECT_NE(_("fits"), "fits");
}

TEST_F(LanguageTest, FrameRateDialogShowsTheCatalogsTextsWhole)
{
    EXPECT_EQ(Utf8(Form2->GetTitle()), Shown("Enter correct FPS"));
    EXPECT_EQ(Utf8(Form2->CheckBox1->GetLabel()), Shown("&Use only standard rates"));
    EXPECT_EQ(Form2->Label1->GetLabel(), _("number of frames per second of moviefile"));
    ExpectUniqueAltLetters({Form2->Button1, Form2->CheckBox1, Form2->ButtonFilm});

    TFilmReading film;
    film.FilmName = "Film.2009.mkv";
    film.Rate = TFilmRate{24000, 1001, false};
    Form2->OfferFilm("/films/Film.2009.srt", film);
    EXPECT_EQ(Form2->LabelFilm->GetLabel(),
              wxString::Format(_("Film: %s, %s frames per second"), "Film.2009.mkv", "23.976"));
    wxTEST_DIALOG(Services->ShowFpsDialog(Form1->Fps), wxExpectModal<TForm2>([&](TForm2& dialog) {
                      ExpectWholeText(*dialog.CheckBox1, 20);
                      ExpectWholeText(*dialog.Label1, 0);
                      ExpectWholeText(*dialog.ButtonFilm, 12);
                      ExpectWholeText(*dialog.Button1, 12);
                      ExpectNoOverlaps({dialog.CheckBox1, dialog.ComboBox1, dialog.Edit1, dialog.Label1,
                                        dialog.LabelFilm, dialog.ButtonFilm, static_cast<wxWindow*>(dialog.Button1)});
                      ExpectWithinTheScreen(dialog);
                      Click(dialog.Button1);
                  }));
    EXPECT_DOUBLE_EQ(Form1->Fps, 23.976);
}

// An import and a save in the language write the bytes the C locale's run
// writes: a rate typed with a decimal comma is read, and no number of the
// file, the grid or the status text takes the language's decimal comma.
TEST_F(LanguageTest, ImportAndSaveWriteTheSameBytesAsUnderC)
{
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const TTempDir dir;
    const std::string input = dir.Write("film.srt",
                                        "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
                                        "2\r\n00:00:03,000 --> 00:00:04,000\r\nP\xC5\x99\xC3\xADli\xC5\xA1\r\n");
    TSeenBox confirmation;
    wxTEST_DIALOG(Form1->ImportGivenFile(input), TExpectBox(Utf8(_("Confirmation")), wxID_YES, &confirmation),
                  wxExpectModal<TForm2>([](TForm2& dialog) {
                      dialog.ComboBox1->SetValue("29,97");  // typed into the list's field
                      Click(dialog.Button1);
                  }));
    EXPECT_DOUBLE_EQ(Form1->Fps, 29.97);
    // The core's texts in the language, their values kept.
    EXPECT_NE(Utf8(_("Confirmation")), "Confirmation");
    EXPECT_EQ(confirmation.Message,
              Utf8(wxString::Format(_("Recognized file format of subtitles: %s. Start import?"), "SubRip")));
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1),
              wxString::Format(_("Import confirmed and successfully done (%s fps)."), "29.970"));
    TSeenBox saved;
    wxTEST_DIALOG(Click(Form1->ButtonSave), TExpectBox(Utf8(_("Successful")), wxID_OK, &saved));
    EXPECT_EQ(saved.Message, Utf8(wxString::Format(_("Saved as: %s"), (dir.Path() / "film.mDVD").string())));
    EXPECT_EQ(ReadFile((dir.Path() / "film.mDVD").string()),
              "{30}{60}Hello\r\n"
              "{90}{120}P\xC5\x99\xC3\xADli\xC5\xA1\r\n");
}

// Save as in the language: what the write had to change told under "Saved
// as" line by line, its numbers and names as the core wrote them; the
// choices under the list of types and the box of a file that cannot be read
// in the language too.
TEST_F(LanguageTest, SaveAsTellsWhatItChangedInTheLanguage)
{
    const TTempDir dir;
    // Windows-1250 leaves 0x81 and 0x83 undefined.
    const std::string input = dir.Write("film.srt",
                                        "1\r\n-00:00:06,843 --> -00:00:02,850\r\nGone\r\n\r\n"
                                        "2\r\n00:00:03,000 --> 00:00:04,000\r\nx\x81\x83\r\n");
    wxTEST_DIALOG(Form1->ImportGivenFile(input), TExpectBox(Utf8(_("Confirmation")), wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    const std::string written = (dir.Path() / "film.vtt").string();
    TSeenBox saved;
    wxTEST_DIALOG(Click(Form1->ButtonSaveAs), TExpectFileDialog(wxString::FromUTF8(written)),
                  TExpectBox(Utf8(_("Successful")), wxID_OK, &saved));
    EXPECT_EQ(saved.Message,
              Utf8(wxString::Format(_("Saved as: %s"), written) + "\n" +
                   wxString::Format(_("%s subtitle that ends before the film's start was left out."), "1") + "\n" +
                   wxString::Format(_("%s bytes could not be read as %s."), "2", "Windows-1250")));
    for (const char* choice : {"Texts in UTF-8", "An end for every subtitle", "Byte-order mark"})
        EXPECT_NE(Utf8(wxGetTranslation(choice)), choice);

    TSeenBox unreadable;
    const std::string gone = (dir.Path() / "gone.srt").string();
    wxTEST_DIALOG(Form1->ImportGivenFile(gone), TExpectBox(Utf8(_("I/O Error")), wxID_OK, &unreadable));
    // The system's reason in the system's words, in the language too.
    EXPECT_EQ(unreadable.Message,
              Utf8(wxString::Format(_("Cannot read %s: %s"), gone, wxString::FromUTF8(std::strerror(ENOENT)))));
}

// "Convert many files" on a folder: its controls in the language, whole,
// on unique Alt letters, the window within an 800x600 screen; the report's
// rows, summary and CSV header in the language, its numbers as under C.
TEST_F(LanguageTest, ConvertManyFilesRunsAFolderAndReportsInTheLanguage)
{
    const TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "season");
    const std::string season = (dir.Path() / "season").string();
    dir.Write("season/e1.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n");
    dir.Write("season/notes.txt", "Dear diary,\ntoday nothing happened.\n");

    Form1->Show();
    TBatchSession session;
    TBatchForm form(Form1, Films, session);
    form.AddPaths({season});
    form.RadioFixedRate->SetValue(true);
    form.ComboBoxFixedRate->SetValue("23,976");
    form.Show();
    ASSERT_TRUE(WaitUntilOnScreen(&form));
    // Made to fit a small screen, the window is laid out when GTK has sized it.
    EXPECT_TRUE(WaitUntil([&] { return form.ButtonClose->GetSize().GetWidth() > 0; }));

    EXPECT_EQ(form.GetTitle(), _("Convert many files"));
    EXPECT_NE(form.GetTitle(), "Convert many files");
    std::vector<wxWindow*> controls;
    const std::function<void(wxWindow*)> collect = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            controls.push_back(child);
            collect(child);
        }
    };
    collect(&form);
    ExpectUniqueAltLetters(controls);
    for (wxButton* button : {form.ButtonAddFiles, form.ButtonAddFolder, form.ButtonRemove, form.ButtonClear,
                             form.ButtonStart, form.ButtonCancel, form.ButtonCopy, form.ButtonSaveReport,
                             form.ButtonClose})
        ExpectWholeText(*button, 12);
    for (wxWindow* radio : {static_cast<wxWindow*>(form.RadioFilmRate), static_cast<wxWindow*>(form.RadioFixedRate),
                            static_cast<wxWindow*>(form.RadioBeside), static_cast<wxWindow*>(form.RadioFolder),
                            static_cast<wxWindow*>(form.CheckBoxSubfolders),
                            static_cast<wxWindow*>(form.CheckBoxRetime), static_cast<wxWindow*>(form.CheckBoxUtf8),
                            static_cast<wxWindow*>(form.CheckBoxFillEnds),
                            static_cast<wxWindow*>(form.CheckBoxByteOrderMark)})
        ExpectWholeText(*radio, 20);
    ExpectWithinTheScreen(form);
    ExpectNoOverlaps({form.ButtonStart, form.ButtonCancel, form.GaugeProgress, form.ListReport, form.LabelSummary,
                      form.EditMessages, form.ButtonCopy, form.ButtonSaveReport, form.ButtonClose});
    ExpectNoOverlaps({form.ChoiceType, form.CheckBoxUtf8, form.CheckBoxFillEnds, form.CheckBoxByteOrderMark});

    ASSERT_TRUE(form.StartRun());
    ASSERT_TRUE(WaitUntil([&] { return !form.Running(); }, 20000));
    ASSERT_EQ(form.ListReport->GetItemCount(), 2);
    EXPECT_EQ(form.ListReport->GetItemText(0, 2), "23.976");
    EXPECT_EQ(form.ListReport->GetItemText(0, 5), _("Saved"));
    EXPECT_EQ(form.ListReport->GetItemText(1, 5), _("Not recognized"));
    EXPECT_EQ(form.LabelSummary->GetLabel(), wxString::Format(_("%zu saved"), std::size_t{1}) + ", " +
                                                 wxString::Format(_("%zu not recognized"), std::size_t{1}));
    EXPECT_EQ(ReadFile(season + "/e1.mDVD"), "{24}{48}one\r\n");
    // The report, not the list or the messages, has the height to spare:
    // several rows of it show on an 800x600 screen too.
    EXPECT_GE(form.ListReport->GetCountPerPage(), 5);
    EXPECT_GT(form.ListReport->GetSize().GetHeight(), form.ListFiles->GetSize().GetHeight());
    EXPECT_GT(form.ListReport->GetSize().GetHeight(), form.EditMessages->GetSize().GetHeight());

    const std::string header = Utf8(_("File") + "," + _("Format") + "," + _("Rate") + "," + _("Subtitles") + "," +
                                    _("Encoding") + "," + _("Result") + "," + _("Film") + "\r\n");
    const std::string csv = form.ReportCsvUtf8();
    EXPECT_EQ(csv.substr(0, header.size()), header);
    EXPECT_NE(header, "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n");
    EXPECT_NE(csv.find("e1.srt,SubRip,23.976,1,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(Utf8(_("Saved"))), std::string::npos) << csv;
    form.Hide();
}

}  // namespace
}  // namespace subtrak::test

namespace subtrak::test {
namespace {

// Plain English: the catalog mends the slips and the Czech words of the
// texts as written, under any locale; without a language they stand.
TEST(EnglishCatalog, MendsTheSlipsAndTheCzechWords)
{
    const std::string filter = "Titulky (*.srt)|*.srt|V\xC5\xA1" "echny soubory (*.*)|*.*";
    EXPECT_EQ(WindowFilter(filter), wxString::FromUTF8(filter));
    ASSERT_TRUE(UseLanguage("en"));
    EXPECT_EQ(_("Enter correct FPS"), "Enter the frame rate");
    EXPECT_EQ(_("number of frames per second of moviefile"), "frames per second of the film");
    EXPECT_EQ(WindowFilter(filter), "Subtitles (*.srt)|*.srt|All files (*.*)|*.*");
    EXPECT_EQ(_("&Import"), "&Import");
    UseLanguage("");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(_("Enter correct FPS"), "Enter correct FPS");
}

TEST(CatalogLanguage, TakesTheLanguageOfALocaleName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"cs_CZ.UTF-8", "cs"}, {"pl_PL", "pl"}, {"cs_CZ@euro", "cs"}, {"en", "en"}, {"en_GB.UTF-8", "en"},
        {"C", ""},             {"POSIX", ""},   {"", ""},             {"de_DE.UTF-8", ""}, {"csb_PL", ""},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(CatalogLanguageOf(name), language) << name;
}

}  // namespace
}  // namespace subtrak::test
