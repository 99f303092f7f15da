// End-to-end runs of the built subtrak-convert: command line in, exit status,
// standard output, standard error and written files out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "Version.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::RunProgram;
using testing::TRun;
using testing::TTempDir;

// Two SubRip subtitles, CR LF lines; at 25 fps they are frames 25..62
// (62.5 rounds to even) and 75..100. The 0xE9 byte must pass untouched.
const std::string GoodSrt =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nworld\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xE9\r\n";
const std::string GoodMicroDvd = "{25}{62}Hello|world\r\n{75}{100}Caf\xE9\r\n";
const std::string GoodTable = "# SubRip ok 2\n1\t25\t62\tHello|world\n2\t75\t100\tCaf\xE9\n";

// The second time line cannot be read: the import fails at subtitle 2, and
// reading it again finds no time line to go by (the first has no end).
const std::string BadSrt =
    "1\n00:00:01,000 -->\nok\n\n"
    "2\n00:00:0x,000 --> 00:00:04,000\nbad\n";
const std::string BadMessages =
    "status: Invalid time format (hh:mm:ss,ttt): \"00:00:0x,000 \"\n"
    "Invalid format: Subtitle number 2: \n00:00:0x,000 --> 00:00:04,000\n";

const std::string MicroDvd = "{1}{25}one\n{30}{50}two\n";
const std::string Prose = "Dear diary,\ntoday nothing happened.\nThe end.\n";

const std::string Success25 = "status: Import confirmed and successfully done (25.000 fps).\n";

class ConvertCli : public ::testing::Test {
protected:
    // Runs the program with `args`, standard input empty, and collects what
    // it printed.
    static TRun Run(const std::vector<std::string>& args) { return RunProgram(SUBTRAK_CONVERT_EXE, args); }

    std::string Write(const std::string& name, const std::string& bytes) const { return Files.Write(name, bytes); }
    std::string PathOf(const std::string& name) const { return (Files.Path() / name).string(); }

    std::set<std::string> FileNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Files.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TTempDir Files;
};

TEST_F(ConvertCli, WritesTheMicroDvdFileNextToTheInput)
{
    const std::string input = Write("film.en.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + PathOf("film.en.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("film.en.mDVD")), GoodMicroDvd);
}

// A name outside ASCII reaches the program whole (on Windows through the
// wide command line, not the ANSI code page), in the messages too.
TEST_F(ConvertCli, UnicodeFileNameIsConvertedNextToItself)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::filesystem::path unicode = Files.Path() / u8"Žluťoučký kůň.srt";
    std::filesystem::rename(testing::PathFromName(input), unicode);
    const std::string name = testing::NameOf(unicode);
    const std::string output = testing::NameOf(Files.Path() / u8"Žluťoučký kůň.mDVD");

    const TRun run = Run({"--fps", "25", name});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + output + "\n");
    EXPECT_EQ(ReadFile(output), GoodMicroDvd);

    const TRun detect = Run({"--detect", name});
    EXPECT_EQ(detect.Out, name + ": SubRip\n");
}

TEST_F(ConvertCli, OutputOptionWritesOnlyTheNamedFile)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::string output = PathOf("chosen.txt");
    const TRun run = Run({input, "-o", output, "--fps=25"});  // options after the file too

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + output + "\n");
    EXPECT_EQ(ReadFile(output), GoodMicroDvd);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"film.srt", "chosen.txt"}));
}

TEST_F(ConvertCli, StdoutOptionPrintsTheFileAndWritesNothing)
{
    const std::string input = Write("film.srt", GoodSrt);
    const TRun run = Run({"--stdout", "--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, GoodMicroDvd);
    EXPECT_EQ(run.Err, Success25);
    EXPECT_EQ(FileNames(), std::set<std::string>{"film.srt"});
}

TEST_F(ConvertCli, TablePrintsEntriesOfSuccessfulAndFailedImports)
{
    const std::string good = Write("good.srt", GoodSrt);
    const std::string bad = Write("bad.srt", BadSrt);
    const TRun run = Run({"--table", "--fps", "25", good, bad});

    // The failed import shows the entries so far: entry 2 was opened but
    // its times were never stored.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, GoodTable + "# SubRip failed 2\n1\t25\t-1\tok\n2\t-1\t-1\t\n");
    EXPECT_EQ(run.Err, Success25 + BadMessages);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"good.srt", "bad.srt"}));
}

// A SubRip file whose second block lost its number is read again by its
// time lines: the box says so, and the file is converted.
TEST_F(ConvertCli, DamagedSubRipFileIsReadAgainAndConverted)
{
    const std::string input = Write("film.srt",
                                    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nworld\r\n\r\n"
                                    "00:00:03,000 --> 00:00:04,000\r\nCaf\xE9\r\n");
    const TRun run = Run({"--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "Import: Subtitle number 2 breaks the SubRip layout.\n"
                       "Read again by its time lines: 2 subtitles, 0 lines left out.\n" +
                           Success25 + "Successful: Saved as: " + PathOf("film.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("film.mDVD")), GoodMicroDvd);
}

// A file cut at the table's 2500 subtitles is written as the window saves
// it, and the exit status 3 tells a script that its end was lost.
TEST_F(ConvertCli, CappedFileIsWrittenAndExitsWithThree)
{
    std::string srt;
    for (int i = 1; i <= 2501; ++i)
        srt += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nx\n\n";
    const std::string input = Write("long.srt", srt);
    const std::string capped =
        "Import: The file holds more than 2500 subtitles; only the first 2500 were imported.\n"
        "status: Import confirmed and successfully done (25.000 fps); cut at 2500 subtitles.\n";

    const TRun table = Run({"--table", "--fps", "25", input});
    EXPECT_EQ(table.Status, 3);
    EXPECT_EQ(table.Out.substr(0, table.Out.find('\n')), "# SubRip ok 2500");
    EXPECT_EQ(table.Out.substr(table.Out.rfind("\n", table.Out.size() - 2) + 1), "2500\t25\t50\tx\n");
    EXPECT_EQ(table.Err, capped);

    const TRun converted = Run({"--fps", "25", input});
    EXPECT_EQ(converted.Status, 3);
    EXPECT_EQ(converted.Err, capped + "Successful: Saved as: " + PathOf("long.mDVD") + "\n");
    std::string lines = ReadFile(PathOf("long.mDVD"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2500);

    // A run's status is the worst met: 0 < 3 < 1 < 2, whatever the order.
    const std::string good = Write("good.srt", GoodSrt);
    const std::string bad = Write("bad.srt", BadSrt);
    const std::string prose = Write("notes.txt", Prose);
    const struct {
        std::vector<std::string> Files;
        int Status;
    } runs[] = {
        {{good, input}, 3},
        {{input, good}, 3},
        {{input, bad}, 1},
        {{bad, input}, 1},
        {{input, prose, bad}, 2},
    };
    for (const auto& run : runs) {
        std::vector<std::string> args = {"--stdout", "--fps", "25"};
        args.insert(args.end(), run.Files.begin(), run.Files.end());
        EXPECT_EQ(Run(args).Status, run.Status) << ::testing::PrintToString(run.Files);
    }
}

TEST_F(ConvertCli, DetectNamesEachFormatAndWritesNothing)
{
    const std::string srt = Write("a.srt", GoodSrt);
    const std::string sub = Write("b.sub", MicroDvd);
    const std::string txt = Write("c.txt", Prose);
    const std::string missing = PathOf("missing.srt");
    const TRun run = Run({"--detect", srt, sub, txt, missing});

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, srt + ": SubRip\n" + sub + ": mDVD\n" + txt + ": not recognized\n");
    EXPECT_EQ(run.Err, missing + ": No such file or directory\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a.srt", "b.sub", "c.txt"}));
}

TEST_F(ConvertCli, DetectOfKnownFilesSucceeds)
{
    const TRun run = Run({"--detect", Write("a.srt", GoodSrt), Write("b.sub", MicroDvd)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
}

TEST_F(ConvertCli, MicroDvdNeedsNoImportInAnyMode)
{
    const std::string input = Write("film.sub", MicroDvd);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--table"}, {"--stdout"}, {"-o", PathOf("out.sub")}}) {
        std::vector<std::string> args = options;
        args.push_back(input);
        const TRun run = Run(args);  // no rate needed either
        SCOPED_TRACE(::testing::PrintToString(options));
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "status: Import for this format is not necessary.\n");
        EXPECT_EQ(FileNames(), std::set<std::string>{"film.sub"});
    }
}

TEST_F(ConvertCli, UnrecognisedFileExitsWithTwo)
{
    const std::string prose = Write("notes.txt", Prose);
    const TRun run = Run({"--fps", "25", prose});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "Recognition: Format of subtitle file has not been recognized!\nstatus: Conversion unhatched.\n");
    EXPECT_EQ(FileNames(), std::set<std::string>{"notes.txt"});
}

// A file that cannot be read is an I/O failure, not an unknown format: the
// status names the file and the system's reason, and the status is 1.
TEST_F(ConvertCli, UnreadableFilesExitWithOneAndTheirReason)
{
    // (A folder given as FILE stands for its subtitle files; a folder that
    // reaches the import is taken in ImportCommandTest.)
    const struct {
        std::string File;
        std::string Reason;
    } cases[] = {
        {PathOf("missing.srt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const TRun run = Run({"--fps", "25", c.File});
        EXPECT_EQ(run.Status, 1) << c.File;
        EXPECT_EQ(run.Err, "I/O Error: Cannot read " + c.File + ": " + c.Reason + "\n" +
                           "status: Conversion unhatched. (" + c.File + ": " + c.Reason + ")\n");
        const TRun guess = Run({"--encoding-guess", c.File});
        EXPECT_EQ(guess.Status, 1);
        EXPECT_EQ(guess.Out, c.File + ": cannot be read: " + c.Reason + "\n");
    }
    // Worse than a cut or failed file, less bad than an unknown format.
    EXPECT_EQ(Run({"--fps", "25", PathOf("missing.srt"), Write("notes.txt", Prose)}).Status, 2);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"notes.txt"}));
}

TEST_F(ConvertCli, FormatWithTimesWithoutRateIsAUsageErrorForThatFile)
{
    const std::string srt = Write("film.srt", GoodSrt);
    const std::string sub = Write("film.sub", MicroDvd);
    const TRun run = Run({srt, sub});

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "subtrak-convert: " + srt +
                           ": SubRip gives times: the frame rate is needed (--fps RATE)\n"
                           "status: Import for this format is not necessary.\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"film.srt", "film.sub"}));
}

// AQTitle gives frames: no rate is needed, a given one is ignored, and the
// numbers are kept as written.
TEST_F(ConvertCli, AqTitleNeedsNoRate)
{
    const std::string input = Write("film.aqt", "-->> 000025\nHello\n\n-->> 100.25\nBye\n");

    const TRun converted = Run({input});
    EXPECT_EQ(converted.Status, 0);
    EXPECT_EQ(converted.Err, "status: Import confirmed and successfully done.\nSuccessful: Saved as: " +
                                 PathOf("film.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("film.mDVD")), "{25}{100}Hello\r\n{100}{}Bye\r\n");

    const TRun table = Run({"--fps", "30", "--table", input});
    EXPECT_EQ(table.Status, 0);
    EXPECT_EQ(table.Out, "# AQTitle ok 2\n1\t25\t100.25\tHello\n2\t100.25\t-1\tBye\n");
    EXPECT_EQ(table.Err, "status: Import confirmed and successfully done.\n");
}

TEST_F(ConvertCli, SeveralFilesGoOnPastAFailure)
{
    const std::string first = Write("first.srt", GoodSrt);
    const std::string bad = Write("bad.srt", BadSrt);
    const std::string last = Write("last.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", first, bad, last});

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + PathOf("first.mDVD") + "\n" + BadMessages + Success25 +
                           "Successful: Saved as: " + PathOf("last.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("first.mDVD")), GoodMicroDvd);
    EXPECT_EQ(ReadFile(PathOf("last.mDVD")), GoodMicroDvd);
    EXPECT_FALSE(std::filesystem::exists(PathOf("bad.mDVD")));
}

// One line per file on standard output: the format and the encoding the
// window program shows the texts in, or what stood in the way. Nothing is
// written, and no rate is needed.
TEST_F(ConvertCli, EncodingGuessNamesFormatAndEncodingAndWritesNothing)
{
    const std::string cyrillic = Write(
        "ru.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?\r\n\r\n"
                  "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xDF \xED\xE5 \xE7\xED\xE0\xFE, \xF7\xF2\xEE "
                  "\xF1\xEA\xE0\xE7\xE0\xF2\xFC.\r\n");
    const std::string utf8 = Write("cz.srt", "1\n00:00:01,000 --> 00:00:02,000\nP\xC5\x99\xC3\xADli\xC5\xA1\n");
    const std::string ascii = Write("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    const std::string sub = Write("b.sub", MicroDvd);
    const std::string bad = Write("bad.srt", BadSrt);
    const std::string prose = Write("notes.txt", Prose);
    const TRun run = Run({"--encoding-guess", cyrillic, utf8, ascii, sub, bad, prose});

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, cyrillic + ": SubRip, windows-1251\n" + utf8 + ": SubRip, utf-8\n" + ascii +
                           ": SubRip, windows-1250\n" + sub +
                           ": mDVD, not imported (import for this format is not necessary)\n" + bad +
                           ": SubRip, import failed\n" + prose + ": not recognized\n");
    // Only the errors of the imports: no status text, no other box.
    EXPECT_EQ(run.Err, "Invalid format: Subtitle number 2: \n00:00:0x,000 --> 00:00:04,000\n"
                       "Recognition: Format of subtitle file has not been recognized!\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"ru.srt", "cz.srt", "a.srt", "b.sub", "bad.srt", "notes.txt"}));

    const TRun good = Run({"--encoding-guess", "--fps", "30", ascii});
    EXPECT_EQ(good.Status, 0);
    EXPECT_EQ(good.Out, ascii + ": SubRip, windows-1250\n");
    EXPECT_EQ(good.Err, "");
}

// The corpus's files with letters beyond ASCII, as scripts see them.
TEST_F(ConvertCli, EncodingGuessOnTheCorpus)
{
    const std::string corpus = testing::CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "the shared corpus is absent";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"subrip/alexpoint_jpod_cp1251_mixed_eol.srt", "SubRip, windows-1251"},
        {"subrip/alexpoint_arabic_cp1256.srt", "SubRip, windows-1256"},
        {"subrip/alexpoint_hungarian_cp1250.srt", "SubRip, windows-1250"},
        {"subrip/pysrt_windows1252.srt", "SubRip, windows-1252"},
        {"sami/korean_zero_cp949.smi", "Sami, euc-kr"},
        {"sami/korean_railgun_cp949.smi", "Sami, euc-kr"},
        {"ssa/alexpoint_hellboy2.ssa", "Sub Station Alpha, utf-8"},
        {"microdvd/alexpoint_polish_cp1250", "mDVD, not imported (import for this format is not necessary)"},
        {"subviewer/aeneas_sonnet_ms.sub", "SubViewer, import failed"},
    };
    std::vector<std::string> args = {"--encoding-guess"};
    std::string expected;
    for (const auto& [file, line] : cases) {
        args.push_back(corpus + "/" + file);
        expected += corpus + "/" + file + ": " + line + "\n";
    }
    const TRun run = Run(args);
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Status, 1);  // the failed import
}

TEST_F(ConvertCli, UnrecognisedFileOutweighsAFailedImport)
{
    const TRun run = Run({"--stdout", "--fps", "25", Write("bad.srt", BadSrt), Write("notes.txt", Prose)});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");  // nothing after a failed import
}

// The output never replaces the input: a SubRip file named "film.mDVD", or
// -o naming the input (by any spelling), is refused with exit status 1 and a
// message naming it; nothing is written. Converting next to the input, the
// converter says how to write it elsewhere, in the report too.
TEST_F(ConvertCli, OutputOverTheInputIsRefused)
{
    const std::string named = Write("film.mDVD", GoodSrt);
    const std::string input = Write("film.srt", GoodSrt);
    const std::string refused = " is the subtitle file itself; it would be replaced by its own conversion.\n";
    const std::string advice = ": give -o or --out-dir to write it elsewhere\n";
    const struct {
        std::vector<std::string> Args;
        std::string Target;
        bool Advised;  // converted next to itself, not by -o
    } cases[] = {
        {{"--fps", "25", named}, named, true},
        {{"--fps", "25", "--to", "srt", input}, input, true},
        {{"--fps", "25", "-o", input, input}, input, false},
        {{"--fps", "25", "-o", PathOf("./film.srt"), input}, PathOf("./film.srt"), false},
    };
    for (const auto& c : cases) {
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 1) << c.Target;
        EXPECT_EQ(run.Err, Success25 + "Save: Not saved: " + c.Target + refused +
                               (c.Advised ? "subtrak-convert: " + c.Target + advice : ""));
    }
    const TRun reported = Run({"--fps", "25", "--to", "srt", "--report", "-", input});
    EXPECT_EQ(reported.Status, 1);
    EXPECT_EQ(reported.Out, "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
                            "film.srt,SubRip,25.000,2,Windows-1250,Failed: Not saved: " +
                                input +
                                " is the subtitle file itself; it would be replaced by its own conversion. "
                                "Give -o or --out-dir to write it elsewhere.,\r\n");
    EXPECT_EQ(ReadFile(named), GoodSrt);
    EXPECT_EQ(ReadFile(input), GoodSrt);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"film.mDVD", "film.srt"}));
}

TEST_F(ConvertCli, FailedWriteExitsWithOne)
{
    const std::string input = Write("film.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", "-o", PathOf("no-such-folder/out.mDVD"), input});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, Success25 + "I/O Error: Something has gone wrong!\n" + input + ": cannot write " +
                           PathOf("no-such-folder/out.mDVD") + ": No such file or directory\n");
}

// A rate typed with a decimal comma, as in a comma locale, is the rate
// typed with a point: the same frames, the same messages.
TEST_F(ConvertCli, DecimalCommaRateIsTheRateWithAPoint)
{
    const std::string input = Write("film.srt", GoodSrt);
    const TRun point = Run({"--stdout", "--fps", "23.976", input});
    ASSERT_EQ(point.Status, 0) << point.Err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--stdout", "--fps", "23,976", input}, {"--stdout", "--fps=23,976", input}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun comma = Run(args);
        EXPECT_EQ(comma.Status, 0);
        EXPECT_EQ(comma.Out, point.Out);
        EXPECT_EQ(comma.Err, point.Err);
    }
    EXPECT_NE(point.Err.find("(23.976 fps)"), std::string::npos) << point.Err;
}

TEST_F(ConvertCli, UsageErrorsPrintOneLineAndExitWithTwo)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", input},                          // unknown option
        {input, "--fps"},                            // rate missing
        {"--fps", "abc", input},                     // not a number
        {"--fps", "0", input},                       // not above 0
        {"--fps", "-25", input},
        {"--fps", "25,0,0", input},                  // two commas
        {"--fps", "1,000.5", input},                 // a comma beside a point
        {"--fps", "1e999", input},                   // infinite
        {"--fps", "25"},                             // no file
        {"--fps", "25", "-o", PathOf("x"), input, input},  // -o with two files
        {"--fps", "25", "--table", "--stdout", input},     // two modes
        {"--encoding-guess", "--detect", input},
        {"--fps", "25", "-o"},
        {"--fps", "25", "--film", input, input},     // two sources of the rate
        {"--film-rate", "--film", input, input},     // --film-rate finds each file's own
        {"--film"},
        // The shell's "--report *.srt": a subtitle file would become the
        // report.
        {"--fps", "25", "--report", input, input},
        {"--fps", "25", "--report=" + PathOf("new.SUB"), input},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("subtrak-convert: ")) << run.Err;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    }
    EXPECT_EQ(FileNames(), std::set<std::string>{"film.srt"});
}

// The shell's "-o *.sub" with a SubViewer or SubRip a.sub: it would become
// b.sub's MicroDVD text.
TEST_F(ConvertCli, MicroDvdOverAnotherSubtitleFileIsAUsageError)
{
    const std::string kept = Write("a.sub", GoodSrt);
    const TRun run = Run({"--fps", "25", "-o", kept, Write("b.srt", GoodSrt)});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "subtrak-convert: -o " + kept + " is a SubRip file, which would be written over (see --help)\n");
    EXPECT_EQ(ReadFile(kept), GoodSrt);
}

// A folder with no subtitle file in it, a folder named like one included,
// is a FILE that gives nothing to convert: a usage error, as for a file not
// recognised, also beside a file that converts.
TEST_F(ConvertCli, FolderWithoutSubtitleFilesExitsWithTwo)
{
    std::filesystem::create_directory(PathOf("empty"));
    std::filesystem::create_directory(PathOf("dir.srt"));
    Write("empty/notes.doc", Prose);
    const std::string input = Write("a.srt", GoodSrt);
    for (const char* folder : {"empty", "dir.srt"}) {
        SCOPED_TRACE(folder);
        const TRun alone = Run({"--fps", "25", PathOf(folder)});
        EXPECT_EQ(alone.Status, 2);
        EXPECT_EQ(alone.Err, "subtrak-convert: " + PathOf(folder) + ": no subtitle files in it\n");
        const TRun beside = Run({"--fps", "25", PathOf(folder), input});
        EXPECT_EQ(beside.Status, 2);
        EXPECT_EQ(ReadFile(PathOf("a.mDVD")), GoodMicroDvd);
    }
}

// A folder of films and subtitles: each file takes the rate of its own film,
// as the window program's dialog would offer it; a file without a film that
// gives a rate fails on its own, and the others go on.
class ConvertCliFilms : public ConvertCli {
protected:
    void SetUp() override
    {
        const std::string films = std::string(SUBTRAK_FIXTURES) + "/films/";
        Write("a.en.srt", GoodSrt);
        Write("a.mkv", ReadFile(films + "r23976.mkv"));
        Write("b.srt", GoodSrt);
        Write("b.avi", ReadFile(films + "r50.avi"));
        Write("b.en.mp4", ReadFile(films + "r25.mp4"));  // the longer name wins
        Write("b.en.srt", GoodSrt);
        Write("c.srt", GoodSrt);  // no film
        Write("d.srt", GoodSrt);
        Write("d.mkv", ReadFile(films + "text.mkv"));
        Write("e.aqt", "-->> 25\nframes\n\n-->> 50\n");  // gives frames: needs no film
    }
    std::vector<std::string> Inputs() const
    {
        std::vector<std::string> names;
        for (const char* name : {"a.en.srt", "b.srt", "b.en.srt", "c.srt", "d.srt", "e.aqt"})
            names.push_back(PathOf(name));
        return names;
    }
    static std::vector<std::string> With(std::vector<std::string> options, const std::vector<std::string>& files)
    {
        options.insert(options.end(), files.begin(), files.end());
        return options;
    }
};

TEST_F(ConvertCliFilms, FpsFilmTakesEachFilesOwnFilm)
{
    const TRun run = Run(With({"--fps", "film"}, Inputs()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    // The films last a second, the subtitles four: each gets the check's
    // warning, and no change between common rates fits them.
    const auto saved = [&](const char* rate, const char* name) {
        const std::string subtitles = std::string(name).substr(0, std::string(name).find(".mDVD")) + ".srt";
        return "status: Import confirmed and successfully done (" + std::string(rate) +
               " fps).\nSuccessful: Saved as: " + PathOf(name) + "\nwarning: " + PathOf(subtitles) +
               ": The subtitles end 0:00:03 after the film (0:00:04 against 0:00:01).\n";
    };
    EXPECT_EQ(run.Err, saved("23.976", "a.en.mDVD") + saved("50.000", "b.mDVD") + saved("25.000", "b.en.mDVD") +
                           PathOf("c.srt") + ": no film found beside it; give --fps RATE or --film VIDEO\n" +
                           PathOf("d.srt") + ": d.mkv: not a film; give --fps RATE or --film VIDEO\n" +
                           "status: Import confirmed and successfully done.\nSuccessful: Saved as: " +
                           PathOf("e.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("a.en.mDVD")), "{24}{60}Hello|world\r\n{72}{96}Caf\xE9\r\n");
    EXPECT_EQ(ReadFile(PathOf("b.mDVD")), "{50}{125}Hello|world\r\n{150}{200}Caf\xE9\r\n");
    EXPECT_EQ(ReadFile(PathOf("b.en.mDVD")), GoodMicroDvd);
    EXPECT_EQ(FileNames().count("c.mDVD") + FileNames().count("d.mDVD"), 0u);
}

// A film whose rate varies gives its average, offered as the dialog offers
// it, with a warning line: under --fps film for each file, under --film once.
TEST_F(ConvertCliFilms, VariableRateIsUsedWithAWarning)
{
    Write("v.srt", GoodSrt);
    Write("v.mp4", ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/variable.mp4"));
    const std::string warning = ": the frame rate varies; converted at 38.736 fps\n";
    const std::string success = "status: Import confirmed and successfully done (38.736 fps).\n";
    const auto after = [&](const char* name) {
        return "warning: " + PathOf(name) + ": The subtitles end 0:00:04 after the film (0:00:04 against 0:00:00).\n";
    };

    const TRun own = Run({"--fps", "film", "--stdout", PathOf("v.srt")});
    EXPECT_EQ(own.Status, 0);
    EXPECT_EQ(own.Err, "warning: " + PathOf("v.srt") + ": v.mp4" + warning + success + after("v.srt"));
    EXPECT_EQ(own.Out, "{39}{97}Hello|world\r\n{116}{155}Caf\xE9\r\n");

    const TRun given = Run({"--film", PathOf("v.mp4"), "--stdout", PathOf("v.srt"), PathOf("c.srt")});
    EXPECT_EQ(given.Status, 0);
    EXPECT_EQ(given.Err, "warning: --film " + PathOf("v.mp4") + warning + success + after("v.srt") + success +
                             after("c.srt"));

    // Only finding the film flags it in the same words.
    const TRun found = Run({"--film-rate", PathOf("v.srt")});
    EXPECT_EQ(found.Status, 0);
    EXPECT_EQ(found.Out, PathOf("v.srt") + ": v.mp4 38.736 0:00:00.9\n");
    EXPECT_EQ(found.Err, "warning: " + PathOf("v.srt") + ": v.mp4" + warning);
}

TEST_F(ConvertCliFilms, FilmRatePrintsEachFilesFilm)
{
    const TRun run = Run(With({"--film-rate"}, Inputs()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, PathOf("a.en.srt") + ": a.mkv 23.976 0:00:01.0\n" + PathOf("b.srt") + ": b.avi 50.000 0:00:01.0\n" +
                           PathOf("b.en.srt") + ": b.en.mp4 25.000 0:00:01.0\n" + PathOf("c.srt") + ": no film\n" +
                           PathOf("d.srt") + ": d.mkv: not a film\n" + PathOf("e.aqt") + ": no film\n");
    EXPECT_EQ(run.Err, "");

    const TRun found = Run({"--film-rate", PathOf("a.en.srt")});
    EXPECT_EQ(found.Status, 0);
}

// Subtitles made for a 23.976 release beside a film of 16 s at 25
// (r25-16s.mkv): they end 0.68 s after it, and 23.976 to 25 brings them in.
// The film at 23.976 (r23976-16s.mkv) beside subtitles made for 25 ends
// after them: nothing is said.
TEST_F(ConvertCliFilms, SubtitlesAreHeldAgainstTheFilmsLengthAndReTimed)
{
    const std::string drift = "1\r\n00:00:01,000 --> 00:00:04,000\r\nFirst\r\n\r\n"
                              "2\r\n00:00:15,000 --> 00:00:16,680\r\nLast\r\n";
    Write("Film.en.srt", drift);
    Write("Film.mkv", ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/r25-16s.mkv"));
    Write("Other.en.srt", "1\r\n00:00:14,000 --> 00:00:15,300\r\nLast\r\n");
    Write("Other.mkv", ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/r23976-16s.mkv"));
    const std::string warning =
        "warning: " + PathOf("Film.en.srt") +
        ": The subtitles end 0:00:00.6 after the film (0:00:16.6 against 0:00:16.0). Changed from 23.976 to 25 fps "
        "they would end at 0:00:15.9.\n";

    const TRun film = Run({"--film-rate", PathOf("Film.en.srt"), PathOf("Other.en.srt")});
    EXPECT_EQ(film.Out, PathOf("Film.en.srt") + ": Film.mkv 25.000 0:00:16.0\n" + PathOf("Other.en.srt") +
                            ": Other.mkv 23.976 0:00:16.0\n");

    // A warning, not a failure: the file is written as it is.
    const TRun checked = Run({"--fps", "film", "--table", PathOf("Film.en.srt"), PathOf("Other.en.srt")});
    EXPECT_EQ(checked.Status, 0);
    EXPECT_EQ(checked.Out, "# SubRip ok 2\n1\t25\t100\tFirst\n2\t375\t417\tLast\n"
                           "# SubRip ok 1\n1\t336\t367\tLast\n");
    EXPECT_EQ(checked.Err, "status: Import confirmed and successfully done (25.000 fps).\n" + warning +
                               "status: Import confirmed and successfully done (23.976 fps).\n");

    // Re-timed to the film's own rate: every frame by 960/1001, no warning.
    const TRun retimed = Run({"--fps", "film", "--retime", "23.976:film", "--table", PathOf("Film.en.srt")});
    EXPECT_EQ(retimed.Status, 0);
    EXPECT_EQ(retimed.Out, "# SubRip ok 2\n1\t24\t96\tFirst\n2\t360\t400\tLast\n");
    EXPECT_EQ(retimed.Err, "status: Import confirmed and successfully done (25.000 fps).\n");

    // The report's Film column, converting next to the files.
    const TRun report = Run({"--fps", "film", "--report", "-", PathOf("Film.en.srt"), PathOf("Other.en.srt")});
    EXPECT_EQ(report.Status, 0);
    EXPECT_EQ(report.Out, "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
                          "Film.en.srt,SubRip,25.000 film,2,Windows-1250,Saved,fits from 23.976 to 25\r\n"
                          "Other.en.srt,SubRip,23.976 film,1,Windows-1250,Saved,fits\r\n");
    const TRun done = Run({"--fps", "film", "--retime=23,976:film", "--report", "-", PathOf("Film.en.srt")});
    EXPECT_EQ(done.Out, "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
                        "Film.en.srt,SubRip,25.000 film,2,Windows-1250,Saved,re-timed from 23.976 to 25\r\n");
    EXPECT_EQ(ReadFile(PathOf("Film.en.mDVD")), "{24}{96}First\r\n{360}{400}Last\r\n");
    // Written as SubRip, the times read are re-timed too, to the millisecond
    // (15000 * 960 / 1001 = 14385.6).
    const TRun srt = Run({"--fps", "film", "--retime", "23.976:film", "--to", "srt", "--stdout", PathOf("Film.en.srt")});
    EXPECT_EQ(srt.Status, 0);
    EXPECT_NE(srt.Out.find("00:00:00,959 --> 00:00:03,836\r\nFirst\r\n\r\n2\r\n00:00:14,386 --> 00:00:15,997\r\nLast"),
              std::string::npos)
        << srt.Out;

    // --film gives its film to every file, the check included.
    const TRun given = Run({"--film", PathOf("Film.mkv"), "--stdout", PathOf("Film.en.srt")});
    EXPECT_EQ(given.Status, 0);
    EXPECT_NE(given.Err.find(warning), std::string::npos) << given.Err;
}

TEST_F(ConvertCliFilms, RetimeNamingTheFilmNeedsOne)
{
    // Without a film for "film": a usage error, before any file is read.
    for (const std::vector<std::string> args : {std::vector<std::string>{"--fps", "25", "--retime", "25:film"},
                                               {"--fps", "25", "--retime", "25"},
                                               {"--fps", "25", "--retime", "0:25"},
                                               {"--detect", "--retime", "25:24"},
                                               {"--fps", "25", "--retime"}}) {
        const TRun run = Run(With(args, {PathOf("a.en.srt")}));
        EXPECT_EQ(run.Status, 2) << args[2];
        EXPECT_NE(run.Err.find("--retime"), std::string::npos) << run.Err;
    }
    // A film without a rate for "film": that file fails, nothing written.
    const TRun run = Run({"--fps", "film", "--retime", "23.976:film", PathOf("e.aqt"), PathOf("a.en.srt")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(FileNames().count("e.mDVD"), 0u);
    EXPECT_EQ(FileNames().count("a.en.mDVD"), 1u);
}

TEST_F(ConvertCliFilms, FilmGivesItsRateToEveryFile)
{
    const TRun run = Run({"--film", PathOf("b.en.mp4"), "--table", PathOf("a.en.srt"), PathOf("c.srt")});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, GoodTable + GoodTable);

    const TRun notAFilm = Run({"--film", PathOf("d.mkv"), PathOf("a.en.srt")});
    EXPECT_EQ(notAFilm.Status, 2);
    EXPECT_EQ(notAFilm.Err, "subtrak-convert: --film " + PathOf("d.mkv") + ": not a film (see --help)\n");
    const TRun missing = Run({"--film=" + PathOf("none.mkv"), PathOf("a.en.srt")});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Err, "subtrak-convert: --film " + PathOf("none.mkv") + ": cannot be opened (see --help)\n");
    EXPECT_EQ(FileNames().count("a.en.mDVD"), 0u);
}

TEST_F(ConvertCli, HelpAndVersion)
{
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: subtrak-convert [--fps RATE | --fps film | --film VIDEO]")) << help.Out;
    EXPECT_NE(help.Out.find("\n  --version "), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("\n  --encoding-guess\n"), std::string::npos) << help.Out;
    EXPECT_EQ(help.Err, "");
    // Every line fits a terminal of 80 columns (the text is ASCII).
    for (std::size_t start = 0, end = 0; start < help.Out.size(); start = end + 1) {
        end = help.Out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the last line has no end";
        EXPECT_LE(end - start, 80u) << help.Out.substr(start, end - start);
    }

    // Whatever else stands on the line, as with --help.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"--version", "x.srt"}}) {
        const TRun version = Run(args);
        EXPECT_EQ(version.Status, 0);
        EXPECT_EQ(version.Out, std::string("subtrak-convert ") + Version + "\n");
        EXPECT_EQ(version.Err, "");
    }
    EXPECT_TRUE(std::regex_match(Version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << Version;
}

// The most asked conversion: an old MicroDVD file to SubRip at the rate its
// "{1}{1}" line names, its style codes left out; and the same without that
// line at the rate given, into another folder.
TEST_F(ConvertCli, MicroDvdBecomesSubRipAtItsOwnRate)
{
    const std::string sub = Write("film.sub", "{1}{1}23.976\r\n{1}{24}{y:i}Hello|world\r\n{86314}{}Bye\r\n");
    TRun run = Run({"--to", "srt", "--no-bom", sub});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(PathOf("film.srt")), "1\r\n00:00:00,042 --> 00:00:01,001\r\nHello\r\nworld\r\n\r\n"
                                            "2\r\n01:00:00,013 --> 01:00:05,013\r\nBye\r\n\r\n");

    const std::string bare = Write("bare.sub", "{25}{50}a\r\n{75}{100}b\r\n");
    std::filesystem::create_directory(PathOf("out"));
    run = Run({"--to", "vtt", "--fps", "25", "--out-dir", PathOf("out"), bare});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(PathOf("out/bare.vtt")),
              "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\na\n\n00:00:03.000 --> 00:00:04.000\nb\n\n");
    // Without --to a MicroDVD file is left alone, as it always was.
    run = Run({"--fps", "25", "--stdout", bare});
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "status: Import for this format is not necessary.\n");
}

// AQTitle keeps frames: written as times it needs the rate they count at,
// given as for every other format; MicroDVD keeps the frames as they are.
TEST_F(ConvertCli, AqTitleFramesBecomeTimesAtTheRateGiven)
{
    const std::string aqt = Write("a.aqt", "-->> 000025\r\nHello\r\n\r\n-->> 000050\r\n\r\n");
    TRun run = Run({"--fps", "25", "--to", "srt", "--no-bom", "--stdout", aqt});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n");
    run = Run({"--fps", "25", "--stdout", aqt});
    EXPECT_EQ(run.Out, "{25}{50}Hello\r\n");
}

TEST_F(ConvertCli, TextsAreWrittenInUtf8FromTheEncodingNamed)
{
    const std::string cz = Write("cz.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nP\xF8\xEDli\x9A \x81\r\n\r\n");
    TRun run = Run({"--fps", "25", "--to", "vtt", "--encoding", "windows-1250", "--stdout", cz});
    EXPECT_EQ(run.Out, "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nPříliš \xEF\xBF\xBD\n\n");
    EXPECT_EQ(run.Err, Success25 + "Successful: 1 byte could not be read as Windows-1250.\n");
    run = Run({"--fps", "25", "--fill-ends", "--utf8", "--encoding", "windows-1250", "--stdout", cz});
    EXPECT_EQ(run.Out, "{25}{50}Příliš \xEF\xBF\xBD\r\n");

    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--to", "ass", cz},
                                                  std::vector<std::string>{"--encoding", "latin2", cz},
                                                  std::vector<std::string>{"--out-dir", "x", "--stdout", cz}})
        EXPECT_EQ(Run(wrong).Status, 2) << wrong[0];
}

}  // namespace
}  // namespace subtrak
