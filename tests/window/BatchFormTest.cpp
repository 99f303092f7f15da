// "Convert many files": a folder added, a run, its report and files; Cancel
// while a film is being read, Esc and Close during a run; Skip; the types
// written; a double click that imports in the main window and the report
// found again; the report's height; and the main window as it was before
// the run.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "WindowTestSupport.h"
#include "commands/Film.h"
#include "commands/SubtitleGrid.h"
#include "gui/BatchForm.h"
#include "gui/SubtitleGridTable.h"
#include "model/Paths.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

std::string SubRip(const std::string& text)
{
    return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n";
}

// Holds every film reading until the test lets it go, as a film that takes
// long to read would.
class TSlowFilms final : public TFilmReader {
public:
    TFilmReading ReadFilm(const std::string& fileName) override
    {
        Reading = true;
        while (!Released)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        TFilmReading film;
        film.FilmName = std::string(NamePart(fileName));
        film.Rate = TFilmRate{25, 1, false};
        return film;
    }
    std::atomic<bool> Reading{false};
    std::atomic<bool> Released{false};
};

class BatchFormTest : public TWindowsTest {
protected:
    void SetUp() override
    {
        TWindowsTest::SetUp();
        Form1->Show();
    }

    static wxString Cell(const TBatchForm& form, long row, int column)
    {
        return form.ListReport->GetItemText(row, column);
    }

    // Runs the list as it stands and waits for the run to end.
    static void RunToEnd(TBatchForm& form)
    {
        ASSERT_TRUE(form.StartRun());
        EXPECT_TRUE(WaitUntil([&] { return !form.Running(); }, 20000));
    }

    // Picks `index` in a choice, or ticks a box, as a click would: the
    // value, then the event.
    static void Changed(wxControl* control, wxEventType type, int value)
    {
        wxCommandEvent changed(type, control->GetId());
        changed.SetInt(value);
        changed.SetEventObject(control);
        control->HandleWindowEvent(changed);
    }
    static void Choose(wxChoice* choice, int index)
    {
        choice->SetSelection(index);
        Changed(choice, wxEVT_CHOICE, index);
    }
    static void Tick(wxCheckBox* box, bool ticked)
    {
        box->SetValue(ticked);
        Changed(box, wxEVT_CHECKBOX, ticked);
    }
    static void PressEscape(TBatchForm& form)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&form);
        form.HandleWindowEvent(key);
    }

    TTempDir Dir;
    TBatchSession Session;
};

// A folder added (its subtitle files, a folder below with the box ticked),
// the run, the report in the list and the files written; the main window's
// table, grid, Save and status as they were.
TEST_F(BatchFormTest, FolderRunFillsTheReportAndWritesTheFiles)
{
    // Something imported in the main window first.
    const std::string mine = Dir.Write("mine.srt", SubRip("mine"));
    wxTEST_DIALOG(Form1->ImportGivenFile(mine), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    ASSERT_TRUE(Form1->ButtonSave->IsEnabled());
    const wxString status = Form1->StatusBar1->GetStatusText(1);

    std::filesystem::create_directories(Dir.Path() / "season" / "extra");
    const std::string season = (Dir.Path() / "season").string();
    Dir.Write("season/e1.srt", SubRip("one"));
    Dir.Write("season/e2.srt", SubRip("two"));
    Dir.Write("season/notes.txt", "Dear diary,\ntoday nothing happened.\n");
    Dir.Write("season/extra/e3.srt", SubRip("three"));

    TBatchForm form(Form1, Films, Session);
    form.CheckBoxSubfolders->SetValue(true);
    form.AddPaths({season});
    form.AddPaths({season + "/e1.srt"});  // in the list already
    EXPECT_EQ(form.ListFiles->GetCount(), 4u);
    form.RadioFixedRate->SetValue(true);
    form.ComboBoxFixedRate->SetValue("23,976");  // a decimal comma, as in the frame-rate dialog
    form.Show();
    RunToEnd(form);

    ASSERT_EQ(form.ListReport->GetItemCount(), 4);
    EXPECT_EQ(Cell(form, 0, 0), "e1.srt");
    EXPECT_EQ(Cell(form, 0, 1), "SubRip");
    EXPECT_EQ(Cell(form, 0, 2), "23.976");
    EXPECT_EQ(Cell(form, 0, 3), "1");
    EXPECT_EQ(Cell(form, 0, 5), "Saved");
    EXPECT_EQ(Cell(form, 2, 5), "Not recognized");
    EXPECT_EQ(Cell(form, 3, 0), "extra/e3.srt");
    EXPECT_EQ(form.LabelSummary->GetLabel(), "3 saved, 1 not recognized");
    EXPECT_EQ(ReadFile(season + "/extra/e3.mDVD"), "{24}{48}three\r\n");
    EXPECT_TRUE(form.ReportText().StartsWith("File\tFormat\tRate\tSubtitles\tEncoding\tResult\tFilm\ne1.srt\tSubRip"));

    // Save report... opens in the files' common folder and writes the whole
    // report as CSV where the dialog says, ".csv" added to a name typed
    // without it; the status line says where.
    TSeenFileDialog seen;
    wxTEST_DIALOG(Click(form.ButtonSaveReport),
                  TExpectFileDialog(wxString::FromUTF8((Dir.Path() / "report").string()), &seen));
    EXPECT_EQ(seen.Title, "Save report");
    EXPECT_EQ(seen.Directory, wxString::FromUTF8(season));
    EXPECT_EQ(seen.Filename, "report.csv");
    const std::string csvName = (Dir.Path() / "report.csv").string();
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "report"));
    const std::string csv = ReadFile(csvName);
    EXPECT_TRUE(csv.starts_with("File,Format,Rate,Subtitles,Encoding,Result")) << csv.substr(0, 80);
    EXPECT_NE(csv.find("extra/e3.srt"), std::string::npos);
    EXPECT_EQ(form.LabelStatus->GetLabel(), wxString::FromUTF8("Report saved to " + csvName));
    // Copy report puts the tab-separated text on the clipboard.
    Click(form.ButtonCopy);
    if (wxTheClipboard->Open()) {
        wxTextDataObject copied;
        const bool got = wxTheClipboard->GetData(copied);
        wxTheClipboard->Close();
        if (got) {
            EXPECT_EQ(copied.GetText(), form.ReportText());
            EXPECT_EQ(form.LabelStatus->GetLabel(), "Report copied");
        }
    }

    // A row's messages, in full, below the table.
    form.ListReport->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(WaitUntil([&] { return form.EditMessages->GetValue().Contains("not been recognized"); }));

    EXPECT_EQ(Form1->SubLines.Count, 1);
    EXPECT_EQ(Form1->SubLines[1].Text, "mine");
    EXPECT_EQ(Form1->SubLines.FileName, mine);
    EXPECT_EQ(Form1->Fps, 25);
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), status);
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, ColText, 1), "mine");
}

// An added folder without subtitle files is reported; a folder typed that
// does not exist is named as such, not taken for an
// empty field; the report's columns widen to their longest cells, so that
// "38.736 film (variable)" is read whole.
TEST_F(BatchFormTest, MissingOutputFolderIsNamedAndColumnsFitTheirCells)
{
    const std::string file = Dir.Write("v.srt", SubRip("v"));
    std::filesystem::copy_file(std::filesystem::path(SUBTRAK_FIXTURES) / "films" / "variable.mp4",
                               Dir.Path() / "v.mp4");
    TBatchForm form(Form1, Films, Session);
    form.AddPaths({file});
    form.Show();

    // A folder that adds nothing says so.
    std::filesystem::create_directory(Dir.Path() / "empty");
    const std::string empty = (Dir.Path() / "empty").string();
    form.AddPaths({empty});
    EXPECT_EQ(form.ListFiles->GetCount(), 1u);
    EXPECT_EQ(form.LabelSummary->GetLabel(), wxString::FromUTF8(empty + ": no subtitle files in it"));

    const std::string missing = (Dir.Path() / "no-such-folder").string();
    form.RadioFolder->SetValue(true);
    form.EditFolder->SetValue(wxString::FromUTF8(missing));
    TSeenBox box;
    wxTEST_DIALOG(EXPECT_FALSE(form.StartRun()), TExpectBox("Convert many files", wxID_OK, &box));
    EXPECT_EQ(box.Message, wxString::FromUTF8("The folder \"" + missing + "\" does not exist."));

    form.RadioBeside->SetValue(true);
    RunToEnd(form);
    ASSERT_EQ(form.ListReport->GetItemCount(), 1);
    EXPECT_EQ(Cell(form, 0, 2), "38.736 film (variable)");
    for (int column = 0; column < form.ListReport->GetColumnCount(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_GT(form.ListReport->GetColumnWidth(column), form.ListReport->GetTextExtent(Cell(form, 0, column)).x);
    }
}

// Cancel, or Esc, answers at once while the first file's film is still
// being read; the run ends after that file, the rest are reported as
// cancelled, and the bar stays where the run stopped. Close during the run
// asks first, and No lets it go on. Clear then empties the list and the
// report alike.
TEST_F(BatchFormTest, CancelActsWhileAFilmIsReadAndStopsAfterTheFile)
{
    const std::string first = Dir.Write("a.srt", SubRip("a"));
    Dir.Write("a.mkv", "");
    const std::string second = Dir.Write("b.srt", SubRip("b"));
    const std::string third = Dir.Write("c.srt", SubRip("c"));

    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        std::filesystem::remove(Dir.Path() / "a.mDVD");
        TSlowFilms films;
        TBatchSession session;
        TBatchForm form(Form1, films, session);
        form.AddPaths({first, second, third});
        form.Show();
        ASSERT_TRUE(form.StartRun());
        ASSERT_TRUE(WaitUntil([&] { return films.Reading.load(); }));
        // The window keeps going while the film is read: the progress shows.
        EXPECT_TRUE(WaitUntil([&] { return form.LabelProgress->GetLabel() == "1 of 3: a.srt"; }));
        TSeenBox asked;
        wxTEST_DIALOG(Click(form.ButtonClose), TExpectBox("Convert many files", wxID_NO, &asked));
        EXPECT_EQ(asked.Message, "A run is going on. Stop it after the file at hand and close the window?");
        EXPECT_TRUE(form.ButtonCancel->IsEnabled());
        EXPECT_TRUE(form.ButtonCancel->GetLabel().Contains("&"));  // an Alt letter

        if (escape)
            PressEscape(form);
        else
            Click(form.ButtonCancel);
        EXPECT_EQ(form.LabelProgress->GetLabel(), "Cancelling after the file at hand...");
        EXPECT_FALSE(form.ButtonCancel->IsEnabled());
        EXPECT_TRUE(form.Running());
        EXPECT_TRUE(form.IsShown());

        films.Released = true;
        ASSERT_TRUE(WaitUntil([&] { return !form.Running(); }, 20000));
        ASSERT_EQ(form.ListReport->GetItemCount(), 3);
        EXPECT_EQ(Cell(form, 0, 2), "25.000 film");
        EXPECT_EQ(Cell(form, 0, 5), "Saved");
        EXPECT_EQ(Cell(form, 1, 5), "Cancelled");
        EXPECT_EQ(Cell(form, 2, 5), "Cancelled");
        EXPECT_EQ(form.LabelProgress->GetLabel(), "Cancelled");
        EXPECT_EQ(form.GaugeProgress->GetValue() * 3, form.GaugeProgress->GetRange());
        EXPECT_TRUE(form.ButtonStart->IsEnabled());
        EXPECT_TRUE(form.IsShown());
        EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "b.mDVD"));

        Click(form.ButtonClear);
        EXPECT_EQ(form.ListFiles->GetCount(), 0u);
        EXPECT_EQ(form.ListReport->GetItemCount(), 0);
        EXPECT_TRUE(form.Rows().empty());
        EXPECT_EQ(form.LabelSummary->GetLabel(), "");
        EXPECT_EQ(form.LabelProgress->GetLabel(), "");
        EXPECT_EQ(form.GaugeProgress->GetValue(), 0);
    }
}

// Skip (the default) leaves an existing output alone; Replace writes it.
TEST_F(BatchFormTest, SkipLeavesExistingOutputsAndReplaceWritesThem)
{
    const std::string input = Dir.Write("film.srt", SubRip("new"));
    const std::string output = Dir.Write("film.mDVD", "old");
    TBatchForm form(Form1, Films, Session);
    form.AddPaths({input});
    form.Show();
    EXPECT_TRUE(form.RadioSkip->GetValue());
    RunToEnd(form);
    EXPECT_EQ(Cell(form, 0, 5), "Skipped: exists");
    EXPECT_EQ(ReadFile(output), "old");

    form.RadioReplace->SetValue(true);
    RunToEnd(form);
    EXPECT_EQ(Cell(form, 0, 5), "Saved");
    EXPECT_EQ(ReadFile(output), "{25}{50}new\r\n");
}

// A double click on a row (after the run) closes the window, and the main
// window imports that file by the ordinary flow; opened again, the window
// shows the list and the report as they were, and the type written.
TEST_F(BatchFormTest, DoubleClickedRowIsImportedInTheMainWindow)
{
    const std::string a = Dir.Write("a.srt", SubRip("first"));
    const std::string b = Dir.Write("b.srt", SubRip("second"));
    TSeenBox confirmation;
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(Form1->ConvertMany({a, b}));
            WaitUntil([&] { return Form1->ButtonSave->IsEnabled(); });
        },
        wxExpectModal<TBatchForm>([](TBatchForm& form) {
            Choose(form.ChoiceType, 2);
            RunToEnd(form);
            wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, form.ListReport->GetId());
            activated.SetIndex(1);
            activated.SetEventObject(form.ListReport);
            form.ListReport->HandleWindowEvent(activated);
        }),
        TExpectBox("Confirmation", wxID_YES, &confirmation),
        wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    EXPECT_EQ(confirmation.Message, "Recognized file format of subtitles: SubRip. Start import?");
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, ColText, 1), "second");
    EXPECT_EQ(Form1->SubLines.FileName, b);

    bool shown = false;
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(Form1->ConvertMany({}));
            WaitUntil([&] { return shown; });
        },
        wxExpectModal<TBatchForm>([&](TBatchForm& form) {
            shown = true;
            EXPECT_EQ(form.Files(), (std::vector<std::string>{a, b}));
            EXPECT_EQ(form.ListFiles->GetCount(), 2u);
            ASSERT_EQ(form.ListReport->GetItemCount(), 2);
            EXPECT_EQ(Cell(form, 1, 0), "b.srt");
            EXPECT_EQ(Cell(form, 1, 5), "Saved as WebVTT");
            EXPECT_EQ(form.LabelSummary->GetLabel(), "2 saved");
            EXPECT_EQ(form.LabelProgress->GetLabel(), "Done");
            EXPECT_EQ(form.ChoiceType->GetSelection(), 2);
            EXPECT_FALSE(form.CheckBoxByteOrderMark->IsEnabled());
        }));
}

// Written as SubRip: the choices of the other types are off, the label of an
// existing output names ".srt", each file gives the bytes subtrak-convert
// --to srt gives it, the Result and the CSV say "Saved as SubRip", and a
// SubRip file is refused with the reason rather than replaced by itself.
TEST_F(BatchFormTest, WriteAsSubRipWritesWhatTheCommandLineWrites)
{
    const std::string czech = "1\r\n00:00:01,000 --> 00:00:02,000\r\nP\xF8\xEDli\x9A\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,000\r\nend\r\n";
    const std::string other = Dir.Write("film.txt", czech);
    const std::string own = Dir.Write("own.srt", SubRip("own"));
    TBatchForm form(Form1, Films, Session);
    form.AddPaths({other, own});
    form.RadioFixedRate->SetValue(true);
    form.Show();
    EXPECT_EQ(form.ChoiceType->GetSelection(), 0);
    EXPECT_TRUE(form.CheckBoxUtf8->IsEnabled());
    EXPECT_FALSE(form.CheckBoxByteOrderMark->IsEnabled());
    EXPECT_EQ(form.LabelExists->GetLabel(), "When the .mDVD file exists:");

    Choose(form.ChoiceType, 1);
    Tick(form.CheckBoxByteOrderMark, false);
    EXPECT_FALSE(form.CheckBoxUtf8->IsEnabled());
    EXPECT_FALSE(form.CheckBoxFillEnds->IsEnabled());
    EXPECT_TRUE(form.CheckBoxByteOrderMark->IsEnabled());
    EXPECT_EQ(form.LabelExists->GetLabel(), "When the .srt file exists:");
    RunToEnd(form);

    ASSERT_EQ(form.ListReport->GetItemCount(), 2);
    EXPECT_EQ(Cell(form, 0, 5), "Saved as SubRip");
    EXPECT_TRUE(Cell(form, 1, 5).StartsWith("Failed: Not saved: ")) << Cell(form, 1, 5);
    EXPECT_EQ(ReadFile(own), SubRip("own"));
    EXPECT_NE(form.ReportCsvUtf8().find("film.txt,SubRip,25.000,2,Windows-1250,Saved as SubRip,"),
              std::string::npos)
        << form.ReportCsvUtf8();
    // The choices stay enabled as the type wants after the run.
    EXPECT_FALSE(form.CheckBoxUtf8->IsEnabled());
    EXPECT_TRUE(form.CheckBoxByteOrderMark->IsEnabled());

    const TTempDir alone;
    const std::string copy = alone.Write("film.txt", czech);
    const auto run = testing::RunProgram(SUBTRAK_CONVERT_EXE, {"--to", "srt", "--no-bom", "--fps", "25", copy});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string written = ReadFile((Dir.Path() / "film.srt").string());
    EXPECT_EQ(written, ReadFile((alone.Path() / "film.srt").string()));
    EXPECT_EQ(written.substr(0, 3), "1\r\n");  // no byte-order mark, as asked
}

// Add folder... and Add files... open in the folder the last folder or
// files were chosen in, at first the home folder: never without a folder,
// as GTK's chooser then shows "Recent".
TEST_F(BatchFormTest, AddFolderOpensWhereTheLastOneWasChosen)
{
    // The folder the dialog of many files was to open in; no choice made.
    class TExpectOpening : public wxExpectModalBase<wxFileDialog, TExpectOpening> {
    public:
        explicit TExpectOpening(wxString& seen) : Seen(seen) {}

    protected:
        int OnInvoked(wxFileDialog* dialog) const override
        {
            Seen = dialog->GetDirectory();
            return wxID_CANCEL;
        }

    private:
        wxString& Seen;
    };
    std::filesystem::create_directories(Dir.Path() / "show" / "s1");
    std::filesystem::create_directories(Dir.Path() / "show" / "s2");
    const std::string first = Dir.Write("show/s1/e1.srt", SubRip("1"));
    const std::string second = Dir.Write("show/s2/e1.srt", SubRip("2"));
    const std::string show = (Dir.Path() / "show").string();

    TBatchForm form(Form1, Films, Session);
    form.Show();
    EXPECT_EQ(form.StartFolder(), wxGetHomeDir());
    wxString seen;
    wxTEST_DIALOG(Click(form.ButtonAddFiles), TExpectOpening(seen));
    EXPECT_EQ(seen, wxGetHomeDir());
    form.AddChosenFolder(show + "/s1");
    form.AddChosenFolder(show + "/s2");
    EXPECT_EQ(form.Files(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(form.StartFolder(), wxString::FromUTF8(show));
    wxTEST_DIALOG(Click(form.ButtonAddFiles), TExpectOpening(seen));
    EXPECT_EQ(seen, wxString::FromUTF8(show));
    // Kept for the next showing.
    TBatchForm again(Form1, Films, Session);
    EXPECT_EQ(again.StartFolder(), wxString::FromUTF8(show));
}

// On an 800x600 screen the window fits, and the report keeps several rows
// while the file list and the messages give up height; made taller or
// shorter, only the report changes height.
TEST_F(BatchFormTest, ReportTakesTheHeightTheWindowGainsAndLoses)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 9; ++i)
        files.push_back(Dir.Write("e" + std::to_string(i) + ".srt", SubRip(std::to_string(i))));
    // As in the program, the main window is up before this one comes: the
    // window manager's frame is known when the window is fitted.
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    TBatchForm form(Form1, Films, Session);
    form.AddPaths(files);
    form.FitInto(wxRect(0, 0, 800, 600));
    form.Show();
    ASSERT_TRUE(WaitUntilOnScreen(&form));
    RunToEnd(form);
    // The window manager places and sizes the window when it gets to it.
    const auto fitted = [&] {
        return form.GetSize().GetWidth() <= 800 && form.GetSize().GetHeight() <= 600 &&
               form.ListReport->GetCountPerPage() >= 5 &&
               form.ListReport->GetSize().GetHeight() > form.ListFiles->GetSize().GetHeight() &&
               form.ListReport->GetSize().GetHeight() > form.EditMessages->GetSize().GetHeight();
    };
    EXPECT_TRUE(WaitUntil(fitted)) << form.GetSize().GetWidth() << "x" << form.GetSize().GetHeight() << ", "
                                   << form.ListReport->GetCountPerPage() << " report rows, report "
                                   << form.ListReport->GetSize().GetHeight() << " high, list "
                                   << form.ListFiles->GetSize().GetHeight() << ", messages "
                                   << form.EditMessages->GetSize().GetHeight();
    // Grown where the screen has room, else shrunk where the window is
    // above its least height, and back.
    int step = 40;
    if (form.GetSize().GetHeight() + step > wxDisplay(&form).GetClientArea().GetHeight())
        step = -step;
    if (form.GetSize().GetHeight() + step < form.GetMinSize().GetHeight())
        return;

    // Whatever height the window manager grants, the report takes the
    // change: shrunk and grown back.
    const int client = form.GetClientSize().GetHeight();
    const int report = form.ListReport->GetSize().GetHeight();
    const int list = form.ListFiles->GetSize().GetHeight();
    const int messages = form.EditMessages->GetSize().GetHeight();
    const wxSize size = form.GetSize();
    for (const int change : {step, 0}) {
        SCOPED_TRACE(change);
        form.SetSize(size.GetWidth(), size.GetHeight() + change);
        EXPECT_TRUE(WaitUntil([&] {
            return form.GetClientSize().GetHeight() == client + change &&
                   form.ListReport->GetSize().GetHeight() == report + change;
        })) << form.GetClientSize().GetHeight() << " " << form.ListReport->GetSize().GetHeight() << " against "
            << client << " " << report << " + " << change;
        EXPECT_EQ(form.ListFiles->GetSize().GetHeight(), list);
        EXPECT_EQ(form.EditMessages->GetSize().GetHeight(), messages);
    }
}

// More than one file dropped on the main window, or a folder, opens the
// window with them in its list.
TEST_F(BatchFormTest, SeveralFilesOrAFolderDroppedOpenTheWindow)
{
    const std::string a = Dir.Write("a.srt", SubRip("a"));
    const std::string b = Dir.Write("b.srt", SubRip("b"));
    for (const std::vector<std::string>& paths : {std::vector<std::string>{a, b}, std::vector<std::string>{Dir.Path().string()}}) {
        std::vector<std::string> listed;
        wxTEST_DIALOG(
            {
                wxArrayString files;
                for (const std::string& path : paths)
                    files.Add(wxString(path.c_str(), *wxConvFileName));
                EXPECT_TRUE(Form1->FilesDropped(files));
                WaitUntil([&] { return !listed.empty(); });
            },
            wxExpectModal<TBatchForm>([&](TBatchForm& form) { listed = form.Files(); }));
        EXPECT_EQ(listed, (std::vector<std::string>{a, b}));
    }
}

}  // namespace
}  // namespace subtrak::test

