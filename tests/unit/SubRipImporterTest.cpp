#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "Utf16Twin.h"
#include "recognize/Recognizer.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "importers/SubRip.h"
#include "model/SubTable.h"
#include "model/TextLines.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using testing::TTempDir;
using namespace testing::imports;

class SubRipImporter : public ::testing::Test {
protected:
    static bool Import(const std::string& bytes) { return ImportBytes(ImportSubRip, bytes); }
    TTempDir Dir;
    TScriptedServices Ui;
};

TEST_F(SubRipImporter, ImportsTheWorkedExample)
{
    ASSERT_TRUE(Import("1\n00:00:01,000 --> 00:00:03,000\nHello there.\nHow are you?\n\n"
                       "2\n00:00:05,000 --> 00:00:07,400\nFine[br]thanks."));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there.|How are you?"}, {125, 185, "Fine|thanks."}}));
    EXPECT_TRUE(Ui.Boxes.empty());
}

// The worked example with a typo in its second time: read again by its time
// lines, the first subtitle is kept and the broken one left out, with its
// text; no status text and no error box of the first reading are seen.
TEST_F(SubRipImporter, ReadsTheWorkedExampleWithABadTimeAgain)
{
    EXPECT_TRUE(Import("1\n00:00:01,000 --> 00:00:03,000\nHello there.\n\n"
                       "2\n00:00:05,000 --> 00:00:0x,400\nFine[br]thanks.\n"));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there."}}));
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Subtitle number 2 breaks the SubRip layout.\r"
                                "Read again by its time lines: 1 subtitles, 2 lines left out.");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Import");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Information);
    EXPECT_TRUE(Ui.StatusTexts.empty());
}

// Where the second reading finds no time line at all, the first reading's
// failure stands as it was: its status text, its box and its table.
TEST_F(SubRipImporter, WithoutTimeLinesABadTimeIsReportedWithTheSubtitleNumber)
{
    // A single time without an arrow is a time line to the reading by
    // blocks, but not to the second reading.
    EXPECT_FALSE(Import("1\n00:00:05\nHello\n\n2\n00:00:0x,000 -- 00:00:07,000\nBye\n"));
    EXPECT_TRUE(TableIs({{125, 125, "Hello"}, {-1, -1, ""}}));
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Subtitle number 2: \r00:00:0x,000 -- 00:00:07,000");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Invalid format");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(Ui.StatusTexts, std::vector<std::string>{"Invalid time format (hh:mm:ss,ttt): \"00:00:0x,000 -- 00:00:07,000\""});

    // Lines holding "-->" that give no times are no time lines either.
    TScriptedServices ui;
    EXPECT_FALSE(Import("1\n00:00:01,000 --> 00:00:0x,000\nHello\n\n2\nx --> 00:00:02,000\nBye\n"));
    EXPECT_TRUE(TableIs({{-1, -1, ""}}));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Subtitle number 1: \r00:00:01,000 --> 00:00:0x,000");
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \" 00:00:0x,000\"");
}

struct TSecondReadingCase {
    const char* Name;
    std::string Bytes;
    int FailedAt;  // the subtitle the reading by blocks stopped at
    std::vector<TEntry> Entries;
    int LeftOut;
};

TEST_F(SubRipImporter, ReadsADamagedFileAgainByItsTimeLines)
{
    const std::string t1 = "00:00:01,000 --> 00:00:02,000\n";
    const std::string t2 = "00:00:03,000 --> 00:00:04,000\n";
    const std::string t3 = "00:00:05,000 --> 00:00:06,000\n";
    const TSecondReadingCase cases[] = {
        {"a block that lost its number", "1\n" + t1 + "A\n\n" + t2 + "B\n\n3\n" + t3 + "C\n", 2,
         {{25, 50, "A"}, {75, 100, "B"}, {125, 150, "C"}}, 0},
        {"an empty line inside a cue", "1\n" + t1 + "A\n\nB\nC[br]D\n\n2\n" + t2 + "E\n", 2,
         {{25, 50, "A|B|C|D"}, {75, 100, "E"}}, 0},
        {"coordinates after a blank", "1\n00:00:01,000 --> 00:00:02,000 X1:40 X2:600\n A \n", 1,
         {{25, 50, "A"}}, 0},
        {"blanks and tabs around the times", "1\n\t00:00:01,000 \t-->\t00:00:02,000\tX1:40\nA\n", 1,
         {{25, 50, "A"}}, 0},
        // The broken time line and its text are left out and counted; the
        // number before the next time line is not.
        {"a typo in one time",
         "1\n" + t1 + "A\n\n2\n00:00:0x,000 --> 00:00:04,000\nB\nB2\n\n3\n" + t3 + "C\n", 2,
         {{25, 50, "A"}, {125, 150, "C"}}, 3},
        {"lines before the first time line are left out",
         "Film: title\nby someone\n\n;a comment\n\n 1 \n" + t1 + "A\n", 1, {{25, 50, "A"}}, 2},
        {"an arrow without times before the first time line", "Intro\n--> not a time\nx\n\n" + t1 + "A\n", 1,
         {{25, 50, "A"}}, 3},
        // Digits are a number only right before a line holding "-->".
        {"digits as text", t1 + "42\n\n" + t2 + "B\n7\n;c\n" + t3 + "C\n12", 2,
         {{25, 50, "42"}, {75, 100, "B"}, {125, 150, "C|12"}}, 0},
        {"comment lines are passed over", t1 + ";c\nA\n;c\n", 1, {{25, 50, "A"}}, 0},
        {"an end at frame 0 is no end", "00:00:01,000 --> 00:00:00,000\nA\n", 1, {{25, -1, "A"}}, 0},
        {"a cue without text", t1 + "\n" + t2 + "x\n", 2, {{25, 50, ""}, {75, 100, "x"}}, 0},
    };
    for (const TSecondReadingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_TRUE(Import(c.Bytes));
        EXPECT_TRUE(TableIs(c.Entries));
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, "Subtitle number " + std::to_string(c.FailedAt) +
                                        " breaks the SubRip layout.\rRead again by its time lines: " +
                                        std::to_string(c.Entries.size()) + " subtitles, " +
                                        std::to_string(c.LeftOut) + " lines left out.");
        EXPECT_EQ(ui.Boxes[0].Caption, "Import");
        EXPECT_TRUE(ui.StatusTexts.empty());
        // The reading by blocks alone still fails on it.
        TScriptedServices blocks;
        TTextReader reader;
        reader.OpenMemory(c.Bytes);
        ResetSubLines();
        EXPECT_FALSE(ImportFrom(ImportSubRipBlocks, reader));
    }
}

// Entries the reading by blocks filled beyond those read again are reset:
// the table holds what the second reading found and nothing else.
TEST_F(SubRipImporter, TheSecondReadingReplacesTheFirstTable)
{
    // By blocks: "Hello" opens entry 2 with no time, "2" opens entry 3, and
    // "Bye" fails as its time line.
    EXPECT_TRUE(Import("1\n00:00:01,000 --> 00:00:02,000\nA\n\nHello\n\n2\nBye\n"));
    EXPECT_TRUE(TableIs({{25, 50, "A|Hello|2|Bye"}}));
    for (int i = 2; i <= 3; ++i) {
        EXPECT_EQ(SubLines[i].FromFrame, -1);
        EXPECT_EQ(SubLines[i].ToFrame, -1);
        EXPECT_EQ(SubLines[i].Text, "");
    }
}

// The second reading stops at 2500 subtitles like every reading: its box,
// then the cap's.
TEST_F(SubRipImporter, TheSecondReadingStopsAt2500)
{
    std::string bytes = "1\n00:00:01,000 --> 00:00:02,000\nA\n\n00:00:01,000 --> 00:00:02,000\nB\n\n";
    for (int i = 3; i <= 2501; ++i)
        bytes += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nLine " + std::to_string(i) + "\n\n";
    EXPECT_TRUE(Import(bytes));
    ASSERT_EQ(SubLineCount, 2500);
    EXPECT_EQ(SubLines[2500].Text, "Line 2500");
    ASSERT_EQ(Ui.Boxes.size(), 2u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Subtitle number 2 breaks the SubRip layout.\r"
                                "Read again by its time lines: 2500 subtitles, 0 lines left out.");
    EXPECT_EQ(Ui.Boxes[1].Text, "The file holds more than 2500 subtitles; only the first 2500 were imported.");
    EXPECT_EQ(Ui.Boxes[1].Caption, "Import");
}

// A damaged file in UTF-16 reads again as its UTF-8 twin, from memory as
// from a file.
TEST_F(SubRipImporter, ReadsADamagedUtf16FileAgainAsItsUtf8Twin)
{
    const std::string utf8 = "1\n00:00:01,000 --> 00:00:02,000\nP\xC5\x99\xC3\xADli\xC5\xA1\n\n"
                             "00:00:03,000 --> 00:00:04,000\n\xF0\x9F\x98\x80\n";
    const std::vector<TEntry> table = {{25, 50, "P\xC5\x99\xC3\xADli\xC5\xA1"}, {75, 100, "\xF0\x9F\x98\x80"}};
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "BE" : "LE");
        const std::string twin = testing::Utf16Twin(utf8, bigEndian);
        TScriptedServices ui;
        EXPECT_TRUE(Import(twin));
        EXPECT_TRUE(TableIs(table));
        TTextReader reader;
        reader.OpenMemory(twin);
        ResetSubLines();
        EXPECT_TRUE(ImportFrom(ImportSubRip, reader));
        EXPECT_TRUE(TableIs(table));
        ASSERT_EQ(ui.Boxes.size(), 2u);
        EXPECT_EQ(ui.Boxes[0].Text, ui.Boxes[1].Text);
        EXPECT_TRUE(ui.Boxes[0].Text.starts_with("Subtitle number 2 breaks the SubRip layout.\r"));
    }
}

struct TSubRipCase {
    const char* Name;
    std::string Bytes;
    bool Result;
    std::vector<TEntry> Entries;
};

TEST_F(SubRipImporter, HandlesTheLayoutsFoundInRealFiles)
{
    const TSubRipCase cases[] = {
        {"missing blank line merges the next block",
         "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\n", true,
         {{25, 50, "A|2|00:00:03,000 --> 00:00:04,000|B"}}},
        {"a line of blanks is a text line",
         "1\n00:00:01,000 --> 00:00:02,000\nA\n   \n2\n00:00:03,000 --> 00:00:04,000\nB\n", true,
         {{25, 50, "A||2|00:00:03,000 --> 00:00:04,000|B"}}},
        {"arrow without blanks", "1\n00:00:01,000-->00:00:02,000\nA\n", true, {{25, 50, "A"}}},
        {"coordinates after an arrow without blank are cut",
         "1\n00:00:01,000 -->00:00:02,000 X1:40 X2:600\nA\n", true, {{25, 50, "A"}}},
        {"end time 0 is not set", "1\n00:00:01,000 --> 00:00:00,000\nA\n", true, {{25, -1, "A"}}},
        {"arrow at the end gives no end", "1\n00:00:01,000 -->\nA\n", true, {{25, -1, "A"}}},
        {"single time gives equal frames", "1\n00:00:02,000\nA\n", true, {{50, 50, "A"}}},
        {"comment lines do not end a block", "1\n;c\n00:00:01,000 --> 00:00:02,000\n;c\nA\n", true, {{25, 50, "A"}}},
        {"tags stay, markers become |", "1\n00:00:01,000 --> 00:00:02,000\n <i>A</i>\\nB \n", true,
         {{25, 50, "<i>A</i>|B"}}},
        {"dot as decimal sign; a minus negates the whole time", "1\n-00:00:01.000 --> 00:00:01.5\nA\n", true,
         {{-25, 38, "A"}}},
        {"arrows without blanks", "1\n00:00:01,000-->00:00:02,000\nA\n\n2\n00:00:03,000 -->00:00:04,000\nB\n", true,
         {{25, 50, "A"}, {75, 100, "B"}}},
        {"negative time", "1\n-1:00:00,000 --> 00:00:01,000\nA\n", true, {{-90000, 25, "A"}}},
        {"text lines that clean to nothing", "1\n00:00:01,000 --> 00:00:02,000\n  \nA\n  \n", true,
         {{25, 50, "A|"}}},
        {"a block without text", "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n", true,
         {{25, 50, ""}, {75, 100, "B"}}},
        {"empty file", "", true, {}},
        {"only comments", ";a\n;b\n", true, {}},
        {"nothing after byte 26", "1\n00:00:01,000 --> 00:00:02,000\nA\n\x1a" "2\nxx\n", true, {{25, 50, "A"}}},
    };
    for (const TSubRipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Import(c.Bytes), c.Result);
        EXPECT_TRUE(TableIs(c.Entries));
    }
}

std::string Blocks(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nLine " + std::to_string(i) + "\nsecond\n\n";
    return bytes;
}

TEST_F(SubRipImporter, KeepsTheLastOf2500SubtitlesWhole)
{
    ASSERT_TRUE(Import(Blocks(2500)));
    EXPECT_EQ(SubLineCount, 2500);
    EXPECT_EQ(SubLines[2500].Text, "Line 2500|second");
    EXPECT_EQ(SubLines[2500].ToFrame, 50);
    EXPECT_TRUE(Ui.Boxes.empty());
}

TEST_F(SubRipImporter, SaysSoWhenAFileHoldsMoreThan2500)
{
    ASSERT_TRUE(Import(Blocks(2501) + "broken time line follows\n\n9\nxx\n"));
    EXPECT_EQ(SubLineCount, 2500);
    EXPECT_EQ(SubLines[2500].Text, "Line 2500|second");
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "The file holds more than 2500 subtitles; only the first 2500 were imported.");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Import");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Information);
}

TEST_F(SubRipImporter, MissingFileIsAnIoError)
{
    ResetSubLines();
    EXPECT_FALSE(ImportFile(ImportSubRip, (Dir.Path() / "gone.srt").string()));
    EXPECT_EQ(SubLineCount, 0);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
}

// The real UTF-16 files (LE without, BE with a final line end) are read as
// their UTF-8 twin with a UTF-8 mark, table for table.
TEST(SubRipImporterCorpus, ReadsUtf16FilesAsTheirUtf8Twin)
{
    const std::string corpus = testing::CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    TScriptedServices ui;
    const auto import = [&](const std::string& name) {
        const std::string path = corpus + "/subrip/" + name;
        EXPECT_EQ(RecognizeFormat(path), sfSubRip);
        ResetSubLines();
        Fps = 25;
        EXPECT_TRUE(ImportFile(ImportSubRip, path));
    };
    import("pysrt_bom_utf8.srt");
    std::vector<TEntry> twin;
    for (int i = 1; i <= SubLineCount; ++i)
        twin.push_back({SubLines[i].FromFrame, SubLines[i].ToFrame, SubLines[i].Text});
    ASSERT_EQ(twin.size(), 7u);
    EXPECT_EQ(twin[0].Text, "About 2 months ago I found myself on|the comment section of YouTube");
    for (const char* name : {"pysrt_bom_utf16le.srt", "pysrt_bom_utf16be.srt"}) {
        SCOPED_TRACE(name);
        import(name);
        EXPECT_TRUE(TableIs(twin));
    }
    EXPECT_TRUE(ui.Boxes.empty());
}

}  // namespace
}  // namespace subtrak
