// "Convert many files": a folder added, a run, its report and files; Cancel
// while a film is being read; Skip; a double click that imports in the main
// window; and the main window as it was before the run.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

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

    TTempDir Dir;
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

    TBatchForm form(Form1, Films);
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

    // Save report... writes the whole report as CSV where the dialog says.
    const std::string csvName = (Dir.Path() / "report.csv").string();
    wxTEST_DIALOG(Click(form.ButtonSaveReport), TExpectFileDialog(wxString::FromUTF8(csvName)));
    const std::string csv = ReadFile(csvName);
    EXPECT_TRUE(csv.starts_with("File,Format,Rate,Subtitles,Encoding,Result")) << csv.substr(0, 80);
    EXPECT_NE(csv.find("extra/e3.srt"), std::string::npos);
    // Copy report puts the tab-separated text on the clipboard.
    Click(form.ButtonCopy);
    if (wxTheClipboard->Open()) {
        wxTextDataObject copied;
        const bool got = wxTheClipboard->GetData(copied);
        wxTheClipboard->Close();
        if (got) {
            EXPECT_EQ(copied.GetText(), form.ReportText());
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
    TBatchForm form(Form1, Films);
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

// Cancel answers at once while the first file's film is still being read;
// the run ends after that file, and the rest are reported as cancelled.
TEST_F(BatchFormTest, CancelActsWhileAFilmIsReadAndStopsAfterTheFile)
{
    TSlowFilms films;
    const std::string first = Dir.Write("a.srt", SubRip("a"));
    Dir.Write("a.mkv", "");
    const std::string second = Dir.Write("b.srt", SubRip("b"));
    const std::string third = Dir.Write("c.srt", SubRip("c"));

    TBatchForm form(Form1, films);
    form.AddPaths({first, second, third});
    form.Show();
    ASSERT_TRUE(form.StartRun());
    ASSERT_TRUE(WaitUntil([&] { return films.Reading.load(); }));
    // The window keeps going while the film is read: the progress shows.
    EXPECT_TRUE(WaitUntil([&] { return form.LabelProgress->GetLabel() == "1 of 3: a.srt"; }));
    Click(form.ButtonCancel);
    EXPECT_EQ(form.LabelProgress->GetLabel(), "Cancelling after the file at hand...");
    EXPECT_FALSE(form.ButtonCancel->IsEnabled());
    EXPECT_TRUE(form.Running());

    films.Released = true;
    ASSERT_TRUE(WaitUntil([&] { return !form.Running(); }, 20000));
    ASSERT_EQ(form.ListReport->GetItemCount(), 3);
    EXPECT_EQ(Cell(form, 0, 2), "25.000 film");
    EXPECT_EQ(Cell(form, 0, 5), "Saved");
    EXPECT_EQ(Cell(form, 1, 5), "Cancelled");
    EXPECT_EQ(Cell(form, 2, 5), "Cancelled");
    EXPECT_EQ(form.LabelProgress->GetLabel(), "Cancelled");
    EXPECT_TRUE(form.ButtonStart->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "b.mDVD"));
}

// Skip (the default) leaves an existing output alone; Replace writes it.
TEST_F(BatchFormTest, SkipLeavesExistingOutputsAndReplaceWritesThem)
{
    const std::string input = Dir.Write("film.srt", SubRip("new"));
    const std::string output = Dir.Write("film.mDVD", "old");
    TBatchForm form(Form1, Films);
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
// window imports that file by the ordinary flow.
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

