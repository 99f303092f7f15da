// Starting the window program with a file, and its command line.
#include <wx/grid.h>
#include <wx/statusbr.h>

#include "WindowTestSupport.h"
#include "Version.h"
#include "gui/SubtitleGridTable.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

const char* const SubRipFile =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nworld\r\n";

using LaunchTest = TWindowsTest;

// The window is up before the import starts; the import is the usual one,
// Save works after it, and the open-file dialog then starts from the file.
TEST_F(LaunchTest, FileGivenAtStartIsImportedOnceTheWindowIsUp)
{
    const TTempDir dir;
    const std::string input = dir.Write("film.srt", SubRipFile);
    TSeenBox confirmation;
    wxTEST_DIALOG(
        {
            Form1->ShowAtStart(input);
            EXPECT_TRUE(Form1->IsShown());
            EXPECT_EQ(Form1->SubLines.Count, 0) << "imported before the event loop ran";
            WaitUntil([&] { return Form1->ButtonSave->IsEnabled(); });
        },
        TExpectBox("Confirmation", wxID_YES, &confirmation),
        wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    EXPECT_EQ(confirmation.Message, "Recognized file format of subtitles: SubRip. Start import?");
    EXPECT_EQ(confirmation.Parent, Form1);
    EXPECT_TRUE(confirmation.AnyWindowShown);
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Import confirmed and successfully done (25.000 fps).");
    EXPECT_EQ(Form1->StringGridTable->GetNumberRows() + 1, 3);
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, 3, 2), "world");

    wxTEST_DIALOG(Click(Form1->ButtonSave), TExpectBox("Successful"));
    EXPECT_EQ(ReadFile((dir.Path() / "film.mDVD").string()), "{25}{50}Hello\r\n{75}{100}world\r\n");

    TSeenFileDialog next;
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog("", &next));
    EXPECT_EQ(next.Directory, wxString::FromUTF8(dir.Path().string()));
    EXPECT_EQ(next.Filename, "film.srt");
}

// A missing file gets the boxes it gets when chosen in the open-file
// dialog: the I/O error, then the recognition error.
TEST_F(LaunchTest, MissingFileGivenAtStartIsAnIoError)
{
    const TTempDir dir;
    for (const std::string& path : {(dir.Path() / "missing.srt").string()}) {
        SCOPED_TRACE(path);
        Form1->StatusBar1->SetStatusText("", 1);
        TSeenBox io;
        TSeenBox recognition;
        wxTEST_DIALOG(
            {
                Form1->ShowAtStart(path);
                WaitUntil([&] {
                    return Form1->StatusBar1->GetStatusText(1).StartsWith("Conversion unhatched. (");
                });
            },
            TExpectBox("I/O Error", wxID_OK, &io), TExpectBox("Recognition", wxID_OK, &recognition));
        EXPECT_EQ(io.Message, "Something has gone wrong!");
        EXPECT_EQ(io.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_ERROR);
        EXPECT_EQ(io.Parent, Form1);
        EXPECT_EQ(recognition.Message, "Format of subtitle file has not been recognized!");
        EXPECT_FALSE(Form1->ButtonSave->IsEnabled());
    }
}

// A folder opens "Convert many files" with its subtitle files listed.
TEST_F(LaunchTest, FolderGivenAtStartOpensConvertManyFiles)
{
    const TTempDir dir;
    const std::string film = dir.Write("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    std::vector<std::string> listed;
    wxTEST_DIALOG(
        {
            Form1->ShowAtStart(dir.Path().string());
            WaitUntil([&] { return !listed.empty(); });
        },
        wxExpectModal<TBatchForm>([&](TBatchForm& form) { listed = form.Files(); }));
    EXPECT_EQ(listed, std::vector<std::string>{film});
}

// The command line is read before the window system starts: these runs
// have no display at all, so a window would fail them.
TEST(CommandLine, HelpVersionAndUsageErrorsNeedNoWindow)
{
    const TTempDir dir;
    const std::string film = dir.Write("film.srt", SubRipFile);
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

    const testing::TRun help = testing::RunProgram(SUBTRAK_EXE, {"--help"}, noDisplay);
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: subtrak [FILE | FOLDER]\n")) << help.Out;
    EXPECT_NE(help.Out.find("\n  --version "), std::string::npos) << help.Out;
    EXPECT_EQ(help.Err, "");

    const testing::TRun version = testing::RunProgram(SUBTRAK_EXE, {"--version"}, noDisplay);
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string("subtrak ") + Version + "\n");
    EXPECT_EQ(version.Err, "");

    const std::vector<std::vector<std::string>> wrong = {
        {film, film},         // two files
        {film, "other.srt"},  // two files, the second missing
        {"--fps", film},      // an option of subtrak-convert's
        {"-x"},
    };
    for (const std::vector<std::string>& args : wrong) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing::TRun run = testing::RunProgram(SUBTRAK_EXE, args, noDisplay);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("subtrak: ")) << run.Err;
        EXPECT_NE(run.Err.find("usage: subtrak "), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << "one line: " << run.Err;
    }

    // Without a display the window program says why on standard error and
    // fails; it must not crash trying to show that in a box.
    const testing::TRun windowless = testing::RunProgram(SUBTRAK_EXE, {film}, noDisplay);
    EXPECT_NE(windowless.Status, 0);
    EXPECT_NE(windowless.Status, -1) << "ended by a signal";
    EXPECT_NE(windowless.Err.find("Unable to initialize GTK+"), std::string::npos) << windowless.Err;
}

}  // namespace
}  // namespace subtrak::test
