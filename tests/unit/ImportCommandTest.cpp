#include <filesystem>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "importers/Formats.h"
#include "commands/ImportCommand.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using testing::ReadFile;
using testing::TTempDir;

const char* const SubRipFile = "1\n00:00:01,000 --> 00:00:03,000\nHello\n\n2\n00:00:05,000 --> 00:00:07,400\nBye\n";

class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSubLines();
        SubLineCount = 0;
        Fps = 0;
        SaveAsChoice = {};
    }
    TTempDir Dir;
    TScriptedServices Ui;
};

TEST_F(ImportCommand, CancelledDialogOnlyClearsTheStatus)
{
    SubLineCount = 7;
    Ui.Status = "old";
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Cancelled);
    EXPECT_EQ(Ui.Status, "");
    EXPECT_TRUE(Ui.Boxes.empty());
    EXPECT_EQ(SubLineCount, 7);
    ASSERT_EQ(Ui.Filters.size(), 1u);
    EXPECT_EQ(Ui.Filters[0], SubtitleFilter());
}

TEST_F(ImportCommand, UnrecognisedFileLeavesTableGridAndSaveAlone)
{
    SubLineCount = 3;
    Ui.SaveEnabled = true;
    Ui.FileChoices = {Dir.Write("notes.txt", "just some\ntext\n")};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Unrecognized);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Format of subtitle file has not been recognized!");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Recognition");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(Ui.Status, "Conversion unhatched.");
    EXPECT_EQ(SubLineCount, 3);
    EXPECT_TRUE(Ui.SaveEnabled);
    EXPECT_EQ(Ui.RowCount, 0);
}

// One box names the file and the system's reason, with no word of a
// format; the status says it again.
TEST_F(ImportCommand, MissingFileShowsItsReasonAlone)
{
    const std::string typed = (Dir.Path() / "typed-name.srt").string();
    Ui.FileChoices = {typed};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Unreadable);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
    EXPECT_EQ(Ui.Boxes[0].Text, "Cannot read " + typed + ": No such file or directory");
    EXPECT_EQ(Ui.Status, "Conversion unhatched. (" + typed + ": No such file or directory)");
    EXPECT_EQ(Ui.FileName(), typed);
    EXPECT_EQ(ReadFailure(Dir.Write("there.srt", "x")), "");
#ifdef _WIN32
    EXPECT_EQ(ReadFailure(Dir.Path().string()), "Permission denied");  // a folder does not open
#else
    EXPECT_EQ(ReadFailure(Dir.Path().string()), "Is a directory");
#endif
}

// A table is never written over the file it was imported from: a SubRip
// file named "film.mDVD" (Save's own name for it), or that file reached
// through a link or another spelling of its path with Save as. The box names
// the file, nothing is written, and Save stays enabled.
TEST_F(ImportCommand, SaveOverTheSourceFileIsRefused)
{
    const std::string source = Dir.Write("film.mDVD", SubRipFile);
    std::vector<std::string> sameFile = {source, (Dir.Path() / "." / "film.mDVD").string()};
#ifndef _WIN32  // links as POSIX systems have them
    std::filesystem::create_symlink(source, Dir.Path() / "link.mDVD");
    sameFile.push_back((Dir.Path() / "link.mDVD").string());
#endif
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommandOn(source).Outcome, TImportOutcome::Imported);

    for (const std::string& target : sameFile) {
        SCOPED_TRACE(target);
        Ui.Boxes.clear();
        Ui.SaveChoices = {target};
        EXPECT_FALSE(target == source ? RunSaveCommand() : RunSaveAsCommand());
        ASSERT_EQ(Ui.Boxes.size(), 1u);
        EXPECT_EQ(Ui.Boxes[0].Caption, "Save");
        EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Error);
        EXPECT_EQ(Ui.Boxes[0].Text, "Not saved: " + target +
                                        " is the subtitle file itself; it would be replaced by its own conversion.");
        EXPECT_EQ(ReadFile(source), SubRipFile);
        EXPECT_TRUE(Ui.SaveEnabled);
    }
    // Another file is written as ever.
    Ui.SaveChoices = {(Dir.Path() / "copy.mDVD").string()};
    EXPECT_TRUE(RunSaveAsCommand());
    EXPECT_EQ(ReadFile((Dir.Path() / "copy.mDVD").string()), "{25}{75}Hello\r\n{125}{185}Bye\r\n");
}

// A file named on the command line or dropped on the window: no dialog is
// run, and from there on everything is as for a file chosen in it.
TEST_F(ImportCommand, GivenFileTakesTheDialogsPlace)
{
    const std::string path = Dir.Write("film.srt", SubRipFile);
    Ui.Status = "old";
    Ui.FpsTexts = {"25"};
    EXPECT_EQ(RunImportCommandOn(path).Outcome, TImportOutcome::Imported);
    EXPECT_TRUE(Ui.Filters.empty()) << "the open-file dialog was run";
    EXPECT_EQ(Ui.StatusTexts.front(), "");
    EXPECT_EQ(Ui.FileName(), path);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: SubRip. Start import?");
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (25.000 fps).");
    EXPECT_TRUE(Ui.SaveEnabled);
    ASSERT_TRUE(RunSaveCommand());
    EXPECT_EQ(ReadFile((Dir.Path() / "film.mDVD").string()), "{25}{75}Hello\r\n{125}{185}Bye\r\n");

    Ui.Boxes.clear();
    const std::string missing = (Dir.Path() / "gone.srt").string();
    EXPECT_EQ(RunImportCommandOn(missing).Outcome, TImportOutcome::Unreadable);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
    EXPECT_EQ(Ui.FileName(), missing);
    EXPECT_EQ(SubLineCount, 2) << "the table of the last import stays";
}

void ExpectOneBlankRow(const TScriptedServices& ui)
{
    EXPECT_EQ(ui.RowCount, 2);
    EXPECT_EQ(ui.Cells.at(1), (std::vector<std::string>{"1", "?", "?", ""}));
    EXPECT_FALSE(ui.SaveEnabled);
    EXPECT_EQ(SubLineCount, 1);
}

TEST_F(ImportCommand, MicroDvdNeedsNoImport)
{
    Ui.FileChoices = {Dir.Write("film.sub", "{1}{25}Hello\n{30}{50}Bye\n")};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::NotNecessary);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: mDVD");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Recognition");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Information);
    EXPECT_EQ(Ui.Status, "Import for this format is not necessary.");
    ExpectOneBlankRow(Ui);
    EXPECT_EQ(Ui.FpsDialogShown, 0);
}

TEST_F(ImportCommand, DeclinedImportKeepsTheResetTable)
{
    Ui.FileChoices = {Dir.Write("film.txt", "00:00:01:Hello\n00:00:02:Bye\n")};
    Ui.Answers = {false};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Declined);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: TMPlayer. Start import?");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Confirmation");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Question);
    EXPECT_EQ(Ui.Status, "Conversion unconfirmed.");
    ExpectOneBlankRow(Ui);
}

TEST_F(ImportCommand, FrameRateDialogComesBackUntilTheRateIsPositive)
{
    Ui.FileChoices = {Dir.Write("film.srt", SubRipFile)};
    Ui.FpsTexts = {"abc", "0", "-25", "", "2,9,97", "29.97"};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    EXPECT_EQ(Ui.FpsDialogShown, 6);
    EXPECT_EQ(Fps, 29.97);
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (29.970 fps).");
    EXPECT_TRUE(Ui.SaveEnabled);
    // The only boxes are the confirmation: no message between the rounds.
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: SubRip. Start import?");
    EXPECT_EQ(Ui.RowCount, 3);
    EXPECT_EQ(Ui.Cells.at(1), (std::vector<std::string>{"1", "30", "90", "Hello"}));
    EXPECT_EQ(Ui.Cells.at(2), (std::vector<std::string>{"2", "150", "222", "Bye"}));
}

// A UTF-16 WebVTT file goes the whole way: named, rate asked, imported, the
// grid filled with UTF-8.
TEST_F(ImportCommand, ImportsAUtf16WebVttFile)
{
    const std::u16string text = u"WEBVTT\n\n1\n00:01.000 --> 00:03.000\nCaf\u00E9\n";
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    Ui.FileChoices = {Dir.Write("film.vtt", bytes)};
    Ui.FpsTexts = {"25"};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    EXPECT_EQ(Ui.FpsDialogShown, 1);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: WebVTT. Start import?");
    EXPECT_EQ(Ui.Cells.at(1), (std::vector<std::string>{"1", "25", "75", "Caf\xC3\xA9"}));
}

// The lists built from the format table: the Open dialog's filter and the
// About box's formats, each text exactly as the program has always shown it.
TEST(FormatTable, BuildsTheDialogFilterAndTheAboutList)
{
    EXPECT_EQ(SubtitleFilter(),
              "Titulky (*.AQT;*.ASS;*.DFXP;*.JS;*.LRC;*.MPL2;*.RT;*.SBV;*.SMI;*.SRT;*.SSA;*.SUB;*.TTML;*.TXT;*.VTT;*.XML)"
              "|*.AQT;*.ASS;*.DFXP;*.JS*;*.LRC;*.MPL2;*.RT;*.SBV;*.SMI;*.SRT;*.SSA;*.SUB;*.TTML;*.TXT;*.VTT;*.XML"
              "|V\xC5\xA1" "echny soubory (*.*)|*.*");
    EXPECT_EQ(AboutFormatLines(),
              "\tAQTitle\t\t\t(*.AQT)\r"
              "\tJACOsub\t\t\t(*.JS, *.JSS)\r"
              "\tSubRip, DVDSubRipper\t(*.SRT)\r"
              "\tSub Station Alpha\t\t(*.SSA)\r"
              "\tAdvanced Sub Station Alpha\t(*.ASS)\r"
              "\tSubViewer, SubMagic\t(*.SUB, *.SBV)\r"
              "\tRealPalyer G2 Real Text\t(*.RT)\r"
              "\tWindows Media Player Sami\t(*.SMI)\r"
              "\tQuickTime Player QTtext\t(*.TXT)\r"
              "\tTMPlayer\t\t\t(*.TXT)\r"
              "\tWebVTT\t\t\t(*.VTT)\r"
              "\tMPL2\t\t\t(*.TXT, *.MPL2)\r"
              "\tTTML / DFXP\t\t(*.TTML, *.DFXP, *.XML)\r"
              "\tLRC\t\t\t(*.LRC)");
    // Only MicroDVD goes without an importer.
    for (const TFormatInfo& format : AllFormats())
        EXPECT_EQ(format.Import == nullptr, format.Code == sfMicroDvd) << format.Name;
    EXPECT_EQ(FindFormat(sfUnrecognized), nullptr);
    EXPECT_EQ(FindFormat(static_cast<TSubFormat>(AllFormats().size())), nullptr);
}

TEST_F(ImportCommand, DialogIsShownAgainWhenARateIsLeftFromBefore)
{
    Fps = 25;
    Ui.FileChoices = {Dir.Write("film.srt", SubRipFile)};
    Ui.FpsTexts = {"0.0001"};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    EXPECT_EQ(Ui.FpsDialogShown, 1);
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (0.000 fps).");
}

TEST_F(ImportCommand, AqTitleAsksNoFrameRate)
{
    Fps = 12;
    Ui.FileChoices = {Dir.Write("film.aqt", "-->> 000025\nHello\n-->> 000100\nBye\n")};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    EXPECT_EQ(Ui.FpsDialogShown, 0);
    EXPECT_EQ(Fps, 12);
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done.");
    EXPECT_EQ(SubLineCount, 2);
}

TEST_F(ImportCommand, FailedImportKeepsTheBlankRowAndSaveDisabled)
{
    Ui.FileChoices = {Dir.Write("film.srt", "1\n00:00:01,000 --> 00:00:0x,000\nHello\n\n")};
    Ui.FpsTexts = {"25"};
    EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Failed);
    ExpectOneBlankRow(Ui);
    ASSERT_EQ(Ui.Boxes.size(), 2u);
    EXPECT_EQ(Ui.Boxes[1].Caption, "Invalid format");
    EXPECT_EQ(Ui.Status, "Invalid time format (hh:mm:ss,ttt): \" 00:00:0x,000\"");
}

// A SubRip file numbered from 394 and with a block that lost its number:
// recognised by its time lines, read again by them, and shown like any
// import, the box of the second reading after the confirmation.
TEST_F(ImportCommand, DamagedSubRipFileIsReadAgainAndShown)
{
    Ui.FileChoices = {Dir.Write("part2.srt", "394\n00:00:01,000 --> 00:00:03,000\nHello\n\n"
                                             "00:00:05,000 --> 00:00:07,400\nBye\n")};
    Ui.FpsTexts = {"25"};
    const TImportResult result = RunImportCommand();
    EXPECT_EQ(result.Format, sfSubRip);
    EXPECT_EQ(result.Outcome, TImportOutcome::Imported);
    ASSERT_EQ(Ui.Boxes.size(), 2u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "Confirmation");
    EXPECT_EQ(Ui.Boxes[1].Text, "Subtitle number 2 breaks the SubRip layout.\r"
                                "Read again by its time lines: 2 subtitles, 0 lines left out.");
    EXPECT_EQ(Ui.Boxes[1].Caption, "Import");
    EXPECT_EQ(Ui.Boxes[1].Kind, TBoxKind::Information);
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (25.000 fps).");
    EXPECT_EQ(Ui.RowCount, 3);
    EXPECT_TRUE(Ui.SaveEnabled);
}

TEST_F(ImportCommand, SaveWritesNextToTheImportedFileAndDisablesSave)
{
    Ui.FileChoices = {Dir.Write("film.en.srt", SubRipFile)};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    ASSERT_TRUE(RunSaveCommand());
    const std::string output = (Dir.Path() / "film.en.mDVD").string();
    EXPECT_EQ(testing::ReadFile(output), "{25}{75}Hello\r\n{125}{185}Bye\r\n");
    EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + output);
    EXPECT_EQ(Ui.Boxes.back().Caption, "Successful");
    EXPECT_FALSE(Ui.SaveEnabled);
}

// The table keeps its file: after an import, a file chosen next that is not
// imported (not recognised, or not there to be read) leaves the table, the
// grid and Save as they were, and Save writes next to the file the table
// came from, never next to the file chosen last. An older file of the other
// name is not touched.
TEST_F(ImportCommand, SaveAfterAFileNotImportedWritesNextToTheTablesFile)
{
    struct TCase {
        const char* Name;
        const char* Second;  // the second file's text; nullptr: no such file
    };
    const TCase cases[] = {
        {"not recognised", "a film.srt\nwhose first block is damaged\n"},
        {"not readable", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempDir dir;
        const std::string interview = dir.Write("interview.vtt", "WEBVTT\n\n00:01.000 --> 00:03.000\nHello\n");
        std::filesystem::create_directory(dir.Path() / "films");
        const std::string film = (dir.Path() / "films" / "film.srt").string();
        const std::string oldOutput = dir.Write("films/film.mDVD", "{1}{2}the film's own\r\n");
        if (c.Second)
            dir.Write("films/film.srt", c.Second);
        Ui.FileChoices = {interview, film};
        Ui.FpsTexts = {"25"};
        Ui.Boxes.clear();

        ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
        EXPECT_EQ(RunImportCommand().Outcome,
                  c.Second ? TImportOutcome::Unrecognized : TImportOutcome::Unreadable);
        EXPECT_EQ(Ui.Boxes.back().Caption, c.Second ? "Recognition" : "I/O Error");
        EXPECT_TRUE(Ui.SaveEnabled);
        EXPECT_EQ(Ui.FileName(), film) << "the open-file dialog starts from the file just chosen";
        EXPECT_EQ(SubFileName, interview);

        ASSERT_TRUE(RunSaveCommand());
        const std::string output = (dir.Path() / "interview.mDVD").string();
        EXPECT_EQ(ReadFile(output), "{25}{75}Hello\r\n");
        EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + output);
        EXPECT_EQ(ReadFile(oldOutput), "{1}{2}the film's own\r\n");
        EXPECT_FALSE(Ui.SaveEnabled);
    }
}

// A table that holds no import (none yet, or one reset by a later
// recognition) comes from no file: neither save writes anything anywhere.
TEST_F(ImportCommand, NothingIsSavedFromATableThatHoldsNoImport)
{
    EXPECT_FALSE(RunSaveCommand());
    EXPECT_FALSE(RunSaveAsCommand());

    Ui.FileChoices = {Dir.Write("film.srt", SubRipFile), Dir.Write("film.txt", "00:00:01:Hello\n00:00:02:Bye\n")};
    Ui.FpsTexts = {"25"};
    Ui.Answers = {true, false};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Declined);
    EXPECT_EQ(SubFileName, "");
    Ui.SaveChoices = {(Dir.Path() / "chosen.sub").string()};
    EXPECT_FALSE(RunSaveCommand());
    EXPECT_FALSE(RunSaveAsCommand());
    EXPECT_TRUE(Ui.SaveDialogs.empty());
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "film.mDVD"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "chosen.sub"));
    EXPECT_EQ(Ui.Boxes.back().Caption, "Confirmation");
}

// Save as proposes the name Save would write, in the table's folder, and
// writes Save's bytes to the name chosen, with the same box; cancelled it
// writes nothing and leaves Save enabled, and a failed write says so.
TEST_F(ImportCommand, SaveAsWritesSavesBytesUnderTheNameChosen)
{
    const std::string input = Dir.Write("film.en.srt", SubRipFile);
    Ui.FileChoices = {input};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    const std::size_t boxes = Ui.Boxes.size();

    EXPECT_FALSE(RunSaveAsCommand());  // cancelled
    ASSERT_EQ(Ui.SaveDialogs.size(), 1u);
    EXPECT_EQ(Ui.SaveDialogs[0].Proposed, (Dir.Path() / "film.en.mDVD").string());
    EXPECT_EQ(Ui.SaveDialogs[0].Types,
              (std::vector<TOutputType>{TOutputType::MicroDvd, TOutputType::SubRip, TOutputType::WebVtt}));
    EXPECT_EQ(Ui.SaveDialogs[0].Options.Type, TOutputType::MicroDvd);
    EXPECT_EQ(Ui.Boxes.size(), boxes);
    EXPECT_TRUE(Ui.SaveEnabled);

    Ui.SaveChoices = {(Dir.Path() / "no-such-folder" / "film.sub").string()};
    EXPECT_FALSE(RunSaveAsCommand());
    EXPECT_EQ(Ui.Boxes.back().Caption, "I/O Error");
    EXPECT_TRUE(Ui.SaveEnabled);

    std::filesystem::create_directory(Dir.Path() / "other");
    const std::string chosen = Dir.Write("other/film.sub", "old\r\n");  // replaced, as the dialog asked
    Ui.SaveChoices = {chosen};
    ASSERT_TRUE(RunSaveAsCommand());
    EXPECT_EQ(ReadFile(chosen), "{25}{75}Hello\r\n{125}{185}Bye\r\n");
    EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + chosen);
    EXPECT_EQ(Ui.Boxes.back().Caption, "Successful");
    EXPECT_EQ(Ui.Boxes.back().Kind, TBoxKind::Information);
    // Save's own file is not written yet: Save stays on until it is.
    EXPECT_TRUE(Ui.SaveEnabled);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "film.en.mDVD"));
    Ui.SaveChoices = {(Dir.Path() / "." / "film.en.mDVD").string()};
    ASSERT_TRUE(RunSaveAsCommand());
    EXPECT_FALSE(Ui.SaveEnabled);
}

// A name typed without an extension is saved with ".mDVD", as Save names
// its file; the question of replacing is asked about that name.
TEST_F(ImportCommand, SaveAsAddsTheExtensionToANameWithoutOne)
{
    Ui.FileChoices = {Dir.Write("film.srt", SubRipFile)};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);

    Ui.SaveChoices = {(Dir.Path() / "copy").string()};
    ASSERT_TRUE(RunSaveAsCommand());
    const std::string written = (Dir.Path() / "copy.mDVD").string();
    EXPECT_EQ(ReadFile(written), "{25}{75}Hello\r\n{125}{185}Bye\r\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "copy"));
    EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + written);

    // It exists now: the answer No leaves it alone, Yes replaces it.
    Dir.Write("copy.mDVD", "old\r\n");
    const std::size_t boxes = Ui.Boxes.size();
    Ui.SaveChoices = {(Dir.Path() / "copy").string()};
    Ui.Answers = {false};
    EXPECT_FALSE(RunSaveAsCommand());
    ASSERT_EQ(Ui.Boxes.size(), boxes + 1);
    EXPECT_EQ(Ui.Boxes.back().Text, "A file named \"copy.mDVD\" already exists.\rDo you want to replace it?");
    EXPECT_EQ(Ui.Boxes.back().Kind, TBoxKind::Question);
    EXPECT_EQ(ReadFile(written), "old\r\n");
    Ui.SaveChoices = {(Dir.Path() / "copy").string()};
    Ui.Answers = {true};
    EXPECT_TRUE(RunSaveAsCommand());
    EXPECT_EQ(ReadFile(written), "{25}{75}Hello\r\n{125}{185}Bye\r\n");
}

// The type follows an extension that names one of the types offered;
// any other name gets the listed type's extension, also with dots in it.
TEST(SaveAsName, TheTypeFollowsTheNameElseTheList)
{
    const std::span<const TOutputType> all = SaveAsTypes(sfSubRip, 25);
    const std::span<const TOutputType> noMicroDvd = SaveAsTypes(sfMicroDvd, 23.976);
    const struct {
        const char* Chosen;
        TOutputType Listed;
        std::span<const TOutputType> Offered;
        const char* Written;
        TOutputType Type;
    } cases[] = {
        {"film.SRT", TOutputType::MicroDvd, all, "film.SRT", TOutputType::SubRip},
        {"film.mdvd", TOutputType::WebVtt, all, "film.mdvd", TOutputType::MicroDvd},
        {"Show.S01E01", TOutputType::SubRip, all, "Show.S01E01.srt", TOutputType::SubRip},
        {"film", TOutputType::WebVtt, all, "film.vtt", TOutputType::WebVtt},
        {"film.", TOutputType::MicroDvd, all, "film.mDVD", TOutputType::MicroDvd},
        // MicroDVD's other usual extensions stay while MicroDVD is listed.
        {"film.sub", TOutputType::MicroDvd, all, "film.sub", TOutputType::MicroDvd},
        {"film.TXT", TOutputType::MicroDvd, all, "film.TXT", TOutputType::MicroDvd},
        {"film.sub", TOutputType::WebVtt, all, "film.sub.vtt", TOutputType::WebVtt},
        // A dotted folder is no extension of the name.
        {"a.srt/film", TOutputType::SubRip, all, "a.srt/film.srt", TOutputType::SubRip},
        // A type not offered is not written, whatever the name says.
        {"film.mDVD", TOutputType::SubRip, noMicroDvd, "film.mDVD.srt", TOutputType::SubRip},
        {"film.vtt", TOutputType::SubRip, noMicroDvd, "film.vtt", TOutputType::WebVtt},
    };
    for (const auto& c : cases) {
        const TSaveAsName named = SaveAsName(c.Chosen, c.Listed, c.Offered);
        EXPECT_EQ(named.Name, c.Written) << c.Chosen;
        EXPECT_EQ(named.Type, c.Type) << c.Chosen;
    }
    EXPECT_EQ(std::vector<TOutputType>(noMicroDvd.begin(), noMicroDvd.end()),
              (std::vector<TOutputType>{TOutputType::SubRip, TOutputType::WebVtt}));
    // Frames without a rate give no times: MicroDVD alone.
    const std::span<const TOutputType> noRate = SaveAsTypes(sfAqTitle, 0);
    EXPECT_EQ(std::vector<TOutputType>(noRate.begin(), noRate.end()), std::vector<TOutputType>{TOutputType::MicroDvd});
}

// Save as in each type: the bytes of each writer, the texts decoded from
// the encoding the grid shows, the type and choices kept for the next Save
// as, which proposes the name in the type chosen last. Save stays enabled:
// its own file is not written by any of these.
TEST_F(ImportCommand, SaveAsWritesEachTypeAndKeepsTheChoices)
{
    // Windows-1250 "Příliš" and "žluťoučký"; 0x81 is no character there.
    Ui.FileChoices = {Dir.Write("Show.S01E01.en.srt", "1\n00:00:01,000 --> 00:00:02,500\nP\xF8\xEDli\x9A\n\n"
                                                      "2\n00:00:03,000 --> 00:00:04,000\n\x9Elu\x9Dou\xE8k\xFD\x81\n")};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    const auto path = [&](const char* name) { return (Dir.Path() / name).string(); };

    Ui.SaveChoices = {path("Show.S01E01")};
    Ui.SaveOptions = {{TOutputType::SubRip, false, false, false}};
    ASSERT_TRUE(RunSaveAsCommand());
    EXPECT_EQ(ReadFile(path("Show.S01E01.srt")),
              "1\r\n00:00:01,000 --> 00:00:02,500\r\nP\xC5\x99\xC3\xADli\xC5\xA1\r\n\r\n"
              "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\xEF\xBF\xBD\r\n\r\n");
    EXPECT_EQ(Ui.Boxes.back().Text,
              "Saved as: " + path("Show.S01E01.srt") + "\r1 byte could not be read as Windows-1250.");
    EXPECT_EQ(SaveAsChoice.Type, TOutputType::SubRip);
    EXPECT_FALSE(SaveAsChoice.ByteOrderMark);

    // The next Save as starts from SubRip, without the mark; a name typed
    // with ".VTT" is WebVTT, whatever the list said.
    Ui.SaveChoices = {path("web.VTT")};
    ASSERT_TRUE(RunSaveAsCommand());
    ASSERT_EQ(Ui.SaveDialogs.size(), 2u);
    EXPECT_EQ(Ui.SaveDialogs[1].Proposed, path("Show.S01E01.en.srt"));
    EXPECT_EQ(Ui.SaveDialogs[1].Options.Type, TOutputType::SubRip);
    EXPECT_FALSE(Ui.SaveDialogs[1].Options.ByteOrderMark);
    EXPECT_EQ(ReadFile(path("web.VTT")), "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nP\xC5\x99\xC3\xADli\xC5\xA1\n\n"
                                         "00:00:03.000 --> 00:00:04.000\n\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\xEF\xBF\xBD\n\n");
    EXPECT_EQ(SaveAsChoice.Type, TOutputType::SubRip) << "the list's choice is kept, not the name's";

    // MicroDVD with its choices: texts in UTF-8; in the encoding the user
    // chose, the byte Windows-1250 lacks is a letter.
    Ui.SaveChoices = {path("player.mDVD")};
    Ui.SaveOptions = {{TOutputType::MicroDvd, true, true, true}};
    ASSERT_TRUE(RunSaveAsCommand(sfSubRip, TEncoding::Windows1251));
    EXPECT_EQ(ReadFile(path("player.mDVD")),
              "{25}{62}P\xD1\x88\xD0\xBDli\xD1\x99\r\n"
              "{75}{100}\xD1\x9Blu\xD1\x9Cou\xD0\xB8k\xD1\x8D\xD0\x83\r\n");
    EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + path("player.mDVD"));
    EXPECT_TRUE(Ui.SaveEnabled);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "Show.S01E01.en.mDVD"));

    // Save's own file written with other bytes than Save's: Save stays on.
    Ui.SaveChoices = {path("Show.S01E01.en.mDVD")};
    ASSERT_TRUE(RunSaveAsCommand());
    EXPECT_TRUE(Ui.SaveEnabled);
}

// The refusal to write over the file imported comes first and alone: no
// question about replacing it, whatever name led to it. Another existing
// file is replaced only after Yes.
TEST_F(ImportCommand, SaveAsRefusesTheSourceBeforeAskingAboutReplacing)
{
    const std::string source = Dir.Write("film.srt", SubRipFile);
    Ui.FileChoices = {source};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);

    for (const std::string& typed : {source, (Dir.Path() / "film").string()}) {
        Ui.Boxes.clear();
        Ui.SaveChoices = {typed};
        Ui.SaveOptions = {{TOutputType::SubRip, false, false, true}};
        EXPECT_FALSE(RunSaveAsCommand());
        ASSERT_EQ(Ui.Boxes.size(), 1u) << typed;
        EXPECT_EQ(Ui.Boxes[0].Caption, "Save");
        EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Error);
    }
    EXPECT_EQ(ReadFile(source), SubRipFile);

    const std::string other = Dir.Write("other.vtt", "old\n");
    Ui.Boxes.clear();
    Ui.SaveChoices = {other};
    Ui.Answers = {false};
    EXPECT_FALSE(RunSaveAsCommand());
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "A file named \"other.vtt\" already exists.\rDo you want to replace it?");
    EXPECT_EQ(ReadFile(other), "old\n");
}

// What a write had to change is told under "Saved as", as the command line
// tells it: entries before the film's start left out or moved to 0.
TEST_F(ImportCommand, SaveAsTellsWhatTheWriteChanged)
{
    Ui.FileChoices = {Dir.Write("early.srt", "1\n-00:00:06,843 --> -00:00:02,850\nGone\n\n"
                                             "2\n-00:00:01,000 --> 00:00:02,000\nMoved\n\n"
                                             "3\n00:00:03,000 --> 00:00:04,000\nKept\n")};
    Ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    const std::string written = (Dir.Path() / "early.vtt").string();
    Ui.SaveChoices = {written};
    ASSERT_TRUE(RunSaveAsCommand());
    EXPECT_EQ(Ui.Boxes.back().Text, "Saved as: " + written +
                                        "\r1 subtitle that ends before the film's start was left out."
                                        "\r1 subtitle that starts before the film's start starts at 0.");
    EXPECT_EQ(ReadFile(written), "WEBVTT\n\n00:00:00.000 --> 00:00:02.000\nMoved\n\n"
                                 "00:00:03.000 --> 00:00:04.000\nKept\n\n");
}

// In a window a MicroDVD file is read after its box: the rate dialog asks,
// with the rate the file names offered, the grid shows the subtitles and
// Save stays disabled; Save as offers SubRip and WebVTT, times at the rate.
TEST_F(ImportCommand, MicroDvdReadInAWindowAsksTheRateAndOffersTheOtherTypes)
{
    const std::string source = Dir.Write("film.sub", "{1}{1}23.976\n{1}{25}{y:i}Hello|world\n{86313}{86340}Bye\n");
    Ui.FileChoices = {source};
    Ui.FpsTexts = {"23.976"};
    const TImportResult result =
        RunImportCommand({TestServices(), TestFilmReader(), nullptr, TMicroDvdRead::ReadInAskingRate}, SubLines, Fps);
    ASSERT_EQ(result.Outcome, TImportOutcome::Imported);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Recognized file format of subtitles: mDVD");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Information);
    EXPECT_EQ(Ui.FpsDialogShown, 1);
    EXPECT_EQ(Ui.RateOffers, std::vector<double>{23.976});
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (23.976 fps).");
    EXPECT_EQ(Ui.RowCount, 3);
    EXPECT_EQ(Ui.Cells.at(1), (std::vector<std::string>{"1", "1", "25", "Hello|world"}));
    EXPECT_FALSE(Ui.SaveEnabled);

    Ui.SaveChoices = {(Dir.Path() / "film").string()};
    ASSERT_TRUE(RunSaveAsCommand(result.Format));
    EXPECT_EQ(Ui.SaveDialogs.back().Types, (std::vector<TOutputType>{TOutputType::SubRip, TOutputType::WebVtt}));
    EXPECT_EQ(Ui.SaveDialogs.back().Proposed, (Dir.Path() / "film.srt").string());
    EXPECT_EQ(ReadFile((Dir.Path() / "film.srt").string()),
              "\xEF\xBB\xBF" "1\r\n00:00:00,042 --> 00:00:01,043\r\nHello\r\nworld\r\n\r\n"
              "2\r\n00:59:59,971 --> 01:00:01,098\r\nBye\r\n\r\n");  // 86313 × 1001/24 ms, exactly
}

}  // namespace
}  // namespace subtrak
