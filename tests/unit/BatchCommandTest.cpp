// The run over many files: each file's row of the report, the files it
// writes (the very bytes subtrak-convert writes for that file at that rate),
// and the program's table left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "charset/EncodingGuess.h"
#include "commands/BatchCommand.h"
#include "model/Paths.h"
#include "commands/FolderWalk.h"
#include "model/FileAccess.h"
#include "commands/Film.h"
#include "export/MicroDvdWriter.h"
#include "film/FilmReader.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::RunProgram;
using testing::TTempDir;

const std::string GoodSrt =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xE9\r\n";
// Fails at subtitle 2, and reading it again by its time lines finds none to
// go by (the first has no end).
const std::string BadSrt = "1\n00:00:01,000 -->\nok\n\n2\n00:00:0x,000 --> 00:00:04,000\nbad\n";
const std::string Prose = "Dear diary,\ntoday nothing happened.\nThe end.\n";
const std::string MicroDvd = "{1}{25}one\n{30}{50}two\n";

std::string ManySubtitles(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int second = i * 2;
        char block[96];
        std::snprintf(block, sizeof block, "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nLine %d\n\n", i + 1,
                      second / 3600, second / 60 % 60, second % 60, second / 3600, second / 60 % 60, second % 60, i);
        text += block;
    }
    return text;
}

// Records the rows as they come and cancels on request.
class TRecordedReport final : public TBatchReport {
public:
    void FileStarted(std::size_t index, std::size_t count, const std::string& fileName) override
    {
        Started.push_back(std::to_string(index + 1) + "/" + std::to_string(count) + " " + fileName);
    }
    void FileDone(std::size_t, const TBatchRow& row) override { Done.push_back(row); }
    bool CancelRequested() override { return CancelAfter >= 0 && static_cast<int>(Done.size()) >= CancelAfter; }

    std::vector<std::string> Started;
    std::vector<TBatchRow> Done;
    int CancelAfter = -1;
};

class BatchCommand : public ::testing::Test {
protected:
    void SetUp() override { SetFilmReader(&Films); }
    void TearDown() override { SetFilmReader(nullptr); }

    std::string Write(const std::string& name, const std::string& bytes) const { return Dir.Write(name, bytes); }
    std::string PathOf(const std::string& name) const { return (Dir.Path() / name).string(); }
    std::string CopyFilm(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::copy_file(std::filesystem::path(SUBTRAK_FIXTURES) / "films" / fixture, Dir.Path() / name);
        return PathOf(name);
    }

    TTempDir Dir;
    TFfmpegFilmReader Films;
    TRecordedReport Report;
};

struct TExpectedRow {
    const char* Shown;
    const char* Format;
    const char* Rate;
    const char* Result;
};

// A season's folder as it comes: films beside some files, twins that would
// be written to one name, junk, a file that is gone, a file over 2500
// subtitles, an output that exists already, a MicroDVD file.
TEST_F(BatchCommand, SeasonFolderGivesItsReportAndTheConvertersBytes)
{
    Write("ep1.srt", GoodSrt);
    CopyFilm("r23976.mkv", "ep1.mkv");
    Write("ep2.en.srt", GoodSrt);
    CopyFilm("r29970.avi", "ep2.avi");
    Write("ep3.srt", GoodSrt);  // no film: the rate given for those without
    Write("ep4.srt", GoodSrt);
    Write("ep4.mkv", "not a film at all");
    Write("twin.srt", GoodSrt);
    Write("twin.txt", GoodSrt);
    Write("junk.txt", Prose);
    Write("big.srt", ManySubtitles(2600));
    Write("bad.srt", BadSrt);
    Write("done.srt", GoodSrt);
    Write("done.mDVD", "kept");
    Write("old.sub", MicroDvd);
    Write("old.srt", GoodSrt);  // old.sub gives nothing, so old.srt is no twin
    std::vector<std::string> files = SubtitleFilesIn(Dir.Path().string(), false);
    files.push_back(PathOf("gone.srt"));

    // The program's own table, which the run must leave alone.
    ResetSubLines();
    SubLines[1] = {10, 20, "mine"};
    SubLineCount = 1;
    Fps = 24;
    SubFileName = "mine.srt";

    TRatePolicy rate;
    rate.Rate = 25;
    const std::vector<TBatchRow> rows = RunBatchCommand(files, rate, TOutputPolicy{}, Report, GuessedEncodingName);

    const TExpectedRow expected[] = {
        {"bad.srt", "SubRip", "", "Failed: Subtitle number 2:"},
        {"big.srt", "SubRip", "25.000", "Saved, cut at 2500"},
        {"done.srt", "SubRip", "", "Skipped: exists"},
        {"ep1.srt", "SubRip", "23.976 film", "Saved"},
        {"ep2.en.srt", "SubRip", "29.970 film", "Saved"},
        {"ep3.srt", "SubRip", "25.000", "Saved"},
        {"ep4.srt", "SubRip", "25.000 (film unreadable)", "Saved"},
        {"junk.txt", "", "", "Not recognized"},
        {"old.srt", "SubRip", "25.000", "Saved"},
        {"old.sub", "mDVD", "", "MicroDVD already"},
        {"twin.srt", "SubRip", "25.000", "Not written: same name as twin.txt"},
        {"twin.txt", "SubRip", "25.000", "Not written: same name as twin.srt"},
        {"gone.srt", "", "", "Failed: No such file or directory"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].File);
        EXPECT_EQ(rows[i].Shown, expected[i].Shown);
        EXPECT_EQ(rows[i].Format, expected[i].Format);
        EXPECT_EQ(rows[i].Rate, expected[i].Rate);
        EXPECT_EQ(ResultText(rows[i]), expected[i].Result);
    }
    EXPECT_EQ(rows[1].Subtitles, 2500);
    EXPECT_FALSE(rows[3].Encoding.empty());
    EXPECT_EQ(rows[6].FilmNote, "Film: ep4.mkv: not a film");
    EXPECT_EQ(ReportSummary(rows),
              "5 saved, 1 saved cut at 2500, 1 skipped, 1 not recognized, 1 MicroDVD already, 2 failed, "
              "2 not written; 1 film unreadable");
    ASSERT_EQ(Report.Done.size(), rows.size());
    EXPECT_EQ(Report.Started.front(), "1/13 " + PathOf("bad.srt"));

    EXPECT_EQ(SubLineCount, 1);
    EXPECT_EQ(SubLines[1].Text, "mine");
    EXPECT_EQ(SubLines[2].Text, "");
    EXPECT_EQ(Fps, 24);
    EXPECT_EQ(SubFileName, "mine.srt");

    EXPECT_EQ(ReadFile(PathOf("done.mDVD")), "kept");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "twin.mDVD"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "bad.mDVD"));
    // Each file written holds what subtrak-convert writes for it at its rate.
    TTempDir alone;
    for (const TBatchRow& row : rows) {
        if (row.Result != TBatchResult::Saved && row.Result != TBatchResult::SavedCut)
            continue;
        SCOPED_TRACE(row.File);
        const std::string copy = alone.Write(row.Shown, ReadFile(row.File));
        const std::string rateUsed = row.Rate.substr(0, row.Rate.find(' '));
        const auto run = RunProgram(SUBTRAK_CONVERT_EXE, {"--fps", rateUsed, copy});
        EXPECT_EQ(run.Status, row.Result == TBatchResult::SavedCut ? 3 : 0);
        const std::string written = ReadFile(row.Output);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, ReadFile(MicroDvdName(copy)));
    }
}

// Cancel stops before the next file; the files not reached are reported so.
TEST_F(BatchCommand, CancelStopsAfterTheFileAtHand)
{
    const std::vector<std::string> files = {Write("a.srt", GoodSrt), Write("b.srt", GoodSrt), Write("c.srt", GoodSrt)};
    Report.CancelAfter = 1;
    TRatePolicy rate;
    rate.FromFilm = false;
    rate.Rate = 25;
    const std::vector<TBatchRow> rows = RunBatchCommand(files, rate, TOutputPolicy{}, Report);

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(ResultText(rows[0]), "Saved");
    EXPECT_EQ(ResultText(rows[1]), "Cancelled");
    EXPECT_EQ(ResultText(rows[2]), "Cancelled");
    EXPECT_EQ(Report.Started.size(), 1u);
    EXPECT_EQ(Report.Done.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(Dir.Path() / "a.mDVD"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "b.mDVD"));
}

// Written as SubRip or WebVTT: the Result names the type, the bytes are
// those subtrak-convert --to writes for the file; a SubRip file written as
// SubRip beside itself is refused with the reason, under Skip as under
// Replace, not taken for an output that exists.
TEST_F(BatchCommand, OtherTypesAreNamedInTheResultAndNeverReplaceTheirInput)
{
    struct TCase {
        TOutputType Type;
        const char* Option;
        bool Replace;
    };
    for (const TCase& each : {TCase{TOutputType::SubRip, "srt", false}, TCase{TOutputType::SubRip, "srt", true},
                              TCase{TOutputType::WebVtt, "vtt", false}}) {
        SCOPED_TRACE(each.Option + std::string(each.Replace ? " replace" : " skip"));
        const TTempDir dir;
        const std::vector<std::string> files = {dir.Write("own.srt", GoodSrt), dir.Write("other.txt", GoodSrt),
                                                dir.Write("big.txt", ManySubtitles(2501))};
        TRatePolicy rate;
        rate.FromFilm = false;
        rate.Rate = 25;
        TOutputPolicy output;
        output.Write.Type = each.Type;
        output.ReplaceExisting = each.Replace;
        TRecordedReport report;
        const std::vector<TBatchRow> rows = RunBatchCommand(files, rate, output, report);

        ASSERT_EQ(rows.size(), 3u);
        const std::string type = each.Type == TOutputType::SubRip ? "SubRip" : "WebVTT";
        if (each.Type == TOutputType::SubRip) {
            EXPECT_EQ(ResultText(rows[0]), "Failed: Not saved: " + files[0] +
                                               " is the subtitle file itself; it would be replaced by its own "
                                               "conversion.");
            EXPECT_EQ(ReadFile(files[0]), GoodSrt);
        }
        EXPECT_EQ(ResultText(rows[1]), "Saved as " + type);
        EXPECT_EQ(ResultText(rows[2]), "Saved as " + type + ", cut at 2500");

        const TTempDir alone;
        const std::string copy = alone.Write("other.txt", GoodSrt);
        const auto run = RunProgram(SUBTRAK_CONVERT_EXE, {"--to", each.Option, "--fps", "25", copy});
        EXPECT_EQ(run.Status, 0);
        const std::string name = std::string("other.") + each.Option;
        EXPECT_EQ(ReadFile((dir.Path() / name).string()), ReadFile((alone.Path() / name).string()));
    }
}

// Into one folder, same names from two folders clash; the report names files
// from the folder they have in common; Replace writes over what stands.
TEST_F(BatchCommand, OutputFolderTakesTheNamesAndReportsClashes)
{
    std::filesystem::create_directories(Dir.Path() / "s1");
    std::filesystem::create_directories(Dir.Path() / "s2");
    std::filesystem::create_directories(Dir.Path() / "out");
    const std::vector<std::string> files = {Write("s1/x.srt", GoodSrt), Write("s2/x.srt", GoodSrt),
                                            Write("s2/y.srt", GoodSrt), Write("s2/y.srt", GoodSrt)};
    Write("out/y.mDVD", "old");
    TRatePolicy rate;
    rate.FromFilm = false;
    rate.Rate = 25;
    TOutputPolicy output;
    output.Folder = PathOf("out");
    output.ReplaceExisting = true;
    const std::vector<TBatchRow> rows = RunBatchCommand(files, rate, output, Report);

    ASSERT_EQ(rows.size(), 3u);  // a name given twice counts once
    EXPECT_EQ(ResultText(rows[0]), "Not written: same name as s2/x.srt");
    EXPECT_EQ(ResultText(rows[1]), "Not written: same name as s1/x.srt");
    EXPECT_EQ(ResultText(rows[2]), "Saved");
    EXPECT_EQ(rows[2].Shown, "s2/y.srt");
    EXPECT_EQ(ReadFile(PathOf("out/y.mDVD")), "{25}{62}Hello\r\n{75}{100}Caf\xE9\r\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "out" / "x.mDVD"));
}

// Names are compared as the system knows the files: "a.srt" and
// "./a.sub" both give the one file "a.mDVD", and a file given once by its
// name and once through another spelling of its folder counts once.
TEST_F(BatchCommand, OutputsAndInputsAreComparedAsFilesNotAsSpellings)
{
    std::filesystem::create_directories(Dir.Path() / "s");
    Write("a.srt", GoodSrt);
    Write("a.sub", GoodSrt);
    Write("b.srt", GoodSrt);
    const std::string dotted = (Dir.Path() / "." / "a.sub").string();
    const std::string roundabout = (Dir.Path() / "s" / ".." / "b.srt").string();
    TRatePolicy rate;
    rate.FromFilm = false;
    rate.Rate = 25;
    const std::vector<TBatchRow> rows =
        RunBatchCommand({PathOf("a.srt"), dotted, PathOf("b.srt"), roundabout}, rate, TOutputPolicy{}, Report);

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Result, TBatchResult::SameName);
    EXPECT_EQ(rows[1].Result, TBatchResult::SameName);
    EXPECT_EQ(rows[2].Result, TBatchResult::Saved);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "a.mDVD"));
}

// A write that fails names the file it could not write and the system's
// reason, not only "Something has gone wrong!".
TEST_F(BatchCommand, FailedWriteNamesTheFileAndTheReason)
{
    TRatePolicy rate;
    rate.FromFilm = false;
    rate.Rate = 25;
    TOutputPolicy output;
    output.Folder = PathOf("missing");
    const std::vector<TBatchRow> rows = RunBatchCommand({Write("a.srt", GoodSrt)}, rate, output, Report);

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(ResultText(rows[0]),
              "Failed: cannot write " + JoinPath(PathOf("missing"), "a.mDVD") + ": No such file or directory");
}

// Without a rate for files without a film, those files fail and say why.
TEST_F(BatchCommand, FileWithoutFilmFailsWhenNoRateIsGiven)
{
    const std::vector<std::string> files = {Write("a.srt", GoodSrt), Write("b.aqt", "-->> 000025\nHello\n\n-->> 000125\nFine\n")};
    const std::vector<TBatchRow> rows = RunBatchCommand(files, TRatePolicy{}, TOutputPolicy{}, Report);

    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ResultText(rows[0]), "Failed: No film found beside the subtitles");
    EXPECT_EQ(rows[0].Outcome, TImportOutcome::NoFrameRate);
    EXPECT_EQ(ResultText(rows[1]), "Saved");  // AQTitle gives frames
    EXPECT_EQ(rows[1].Rate, "");
}

// Two runs at once, each over a folder of its own, as two windows of
// "Convert many files" could run them: each file is imported into a table
// of its own through services of its own, and only the film reader is
// shared, so each run gives what it gives alone. (CI runs these tests
// under ThreadSanitizer too, which reports any race between the runs.)
TEST_F(BatchCommand, TwoRunsAtOnceEachGiveWhatTheyGiveAlone)
{
    const auto season = [&](const std::string& folder, const std::string& film, const std::string& filmName) {
        std::filesystem::create_directory(Dir.Path() / folder);
        Write(folder + "/e1.srt", GoodSrt);
        CopyFilm(film, folder + "/" + filmName);
        Write(folder + "/e2.srt", ManySubtitles(2600));
        Write(folder + "/e3.srt", BadSrt);
        Write(folder + "/e4.txt", Prose);
        Write(folder + "/e5.sub", MicroDvd);
        return SubtitleFilesIn(PathOf(folder), false);
    };
    const std::vector<std::string> files[] = {season("a", "r23976.mkv", "e1.mkv"),
                                              season("b", "r29970.avi", "e1.avi")};
    TRatePolicy rate;
    rate.Rate = 25;
    TOutputPolicy replace;
    replace.ReplaceExisting = true;

    std::vector<TBatchRow> together[2];
    TRecordedReport reports[2];
    {
        std::thread runs[2];
        for (int i = 0; i < 2; ++i)
            runs[i] = std::thread([&, i] {
                together[i] = RunBatchCommand(files[i], rate, replace, reports[i], Films, GuessedEncodingName);
            });
        for (std::thread& run : runs)
            run.join();
    }
    const char* const filmRates[] = {"23.976 film", "29.970 film"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(together[i].size(), 5u);
        EXPECT_EQ(together[i][0].Rate, filmRates[i]);
        EXPECT_EQ(ResultText(together[i][0]), "Saved");
        EXPECT_FALSE(together[i][0].Encoding.empty());
        EXPECT_EQ(ResultText(together[i][1]), "Saved, cut at 2500");
        EXPECT_EQ(ResultText(together[i][2]), "Failed: Subtitle number 2:");
        EXPECT_EQ(ResultText(together[i][3]), "Not recognized");
        EXPECT_EQ(ResultText(together[i][4]), "MicroDVD already");
        EXPECT_EQ(reports[i].Done.size(), 5u);

        TRecordedReport alone;
        const std::vector<TBatchRow> rows = RunBatchCommand(files[i], rate, replace, alone, Films, GuessedEncodingName);
        ASSERT_EQ(rows.size(), together[i].size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(ResultText(rows[k]), ResultText(together[i][k])) << rows[k].File;
            EXPECT_EQ(rows[k].Rate, together[i][k].Rate) << rows[k].File;
            EXPECT_EQ(rows[k].Subtitles, together[i][k].Subtitles) << rows[k].File;
            EXPECT_EQ(rows[k].Encoding, together[i][k].Encoding) << rows[k].File;
        }
    }
}

TEST(BatchReport, CsvQuotesAndTextSeparatesByTabs)
{
    TBatchRow plain;
    plain.Shown = "a.srt";
    plain.Format = "SubRip";
    plain.Rate = "25.000";
    plain.Subtitles = 2;
    plain.Encoding = "UTF-8";
    plain.Result = TBatchResult::Saved;
    TBatchRow awkward;
    awkward.Shown = "a, \"b\"\tc.srt";
    awkward.Result = TBatchResult::Failed;
    awkward.Message = "line\rtwo";

    EXPECT_EQ(ReportCsv({plain, awkward}),
              "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
              "a.srt,SubRip,25.000,2,UTF-8,Saved,\r\n"
              "\"a, \"\"b\"\"\tc.srt\",,,,,\"Failed: line\rtwo\",\r\n");
    EXPECT_EQ(ReportTabSeparated({plain, awkward}),
              "File\tFormat\tRate\tSubtitles\tEncoding\tResult\tFilm\n"
              "a.srt\tSubRip\t25.000\t2\tUTF-8\tSaved\t\n"
              "a, \"b\" c.srt\t\t\t\t\tFailed: line two\t\n");
    EXPECT_EQ(ReportSummary({}), "nothing converted");
}

TEST(BatchReport, CellsASpreadsheetTakesForFormulasAreText)
{
    std::vector<TBatchRow> rows;
    for (const char* name : {"=1+1.srt", "+a.srt", "-b.srt", "@c.srt", "a=1.srt"}) {
        TBatchRow row;
        row.Shown = name;
        row.Result = TBatchResult::NotRecognized;
        rows.push_back(row);
    }
    const std::string lines = "'=1+1.srt,,,,,Not recognized,\r\n'+a.srt,,,,,Not recognized,\r\n"
                              "'-b.srt,,,,,Not recognized,\r\n'@c.srt,,,,,Not recognized,\r\n"
                              "a=1.srt,,,,,Not recognized,\r\n";
    EXPECT_EQ(ReportCsv(rows), "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n" + lines);
    EXPECT_NE(ReportTabSeparated(rows).find("\n'=1+1.srt\t"), std::string::npos);
}

TEST(SubtitleFiles, NamesMatchTheOpenDialogsPatternsInAnyCase)
{
    const struct {
        const char* Name;
        bool Subtitle;
    } cases[] = {
        {"a.srt", true},     {"A.SRT", true},   {"b.Jss", true},  // *.JS* takes JSS
        {"c.js", true},      {"d.vtt", true},   {"e.mDVD", false},
        {"f.mkv", false},    {"srt", false},    {"g.srt.bak", false},
        {"h.ass", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSubtitleName(c.Name), c.Subtitle) << c.Name;
}

TEST(SubtitleFiles, FolderWalkTakesSubfoldersOnlyWhenAsked)
{
    TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "S01");
    dir.Write("b.srt", "");
    dir.Write("a.txt", "");
    dir.Write("film.mkv", "");
    dir.Write("S01/e1.sub", "");
    const std::string root = dir.Path().string();
    const std::string in = root + PathSeparator;  // names joined as the system writes them

    EXPECT_EQ(SubtitleFilesIn(root, false), (std::vector<std::string>{in + "a.txt", in + "b.srt"}));
    EXPECT_EQ(SubtitleFilesIn(root, true),
              (std::vector<std::string>{in + "a.txt", in + "b.srt", in + "S01" + PathSeparator + "e1.sub"}));
}

}  // namespace
}  // namespace subtrak
