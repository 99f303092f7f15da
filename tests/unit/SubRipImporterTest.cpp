#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "importers/Importers.h"
#include "model/SubTable.h"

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

TEST_F(SubRipImporter, ReportsABadTimeWithTheSubtitleNumber)
{
    EXPECT_FALSE(Import("1\n00:00:01,000 --> 00:00:03,000\nHello there.\n\n"
                        "2\n00:00:05,000 --> 00:00:0x,400\nFine[br]thanks.\n"));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there."}, {-1, -1, ""}}));
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Text, "Subtitle number 2: \r00:00:05,000 --> 00:00:0x,400");
    EXPECT_EQ(Ui.Boxes[0].Caption, "Invalid format");
    EXPECT_EQ(Ui.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(Ui.Status, "Invalid time format (hh:mm:ss,ttt): \" 00:00:0x,400\"");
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
        {"missing counter line shifts the block", "00:00:01,000 --> 00:00:02,000\nHello\n", false, {{-1, -1, ""}}},
        {"arrow without blanks", "1\n00:00:01,000-->00:00:02,000\nA\n", true, {{25, 50, "A"}}},
        {"coordinates after an arrow without blank are cut",
         "1\n00:00:01,000 -->00:00:02,000 X1:40 X2:600\nA\n", true, {{25, 50, "A"}}},
        {"coordinates after a blank stay and fail", "1\n00:00:01,000 --> 00:00:02,000 X1:40\nA\n", false,
         {{-1, -1, ""}}},
        {"end time 0 is not set", "1\n00:00:01,000 --> 00:00:00,000\nA\n", true, {{25, -1, "A"}}},
        {"arrow at the end gives no end", "1\n00:00:01,000 -->\nA\n", true, {{25, -1, "A"}}},
        {"single time gives equal frames", "1\n00:00:02,000\nA\n", true, {{50, 50, "A"}}},
        {"comment lines do not end a block", "1\n;c\n00:00:01,000 --> 00:00:02,000\n;c\nA\n", true, {{25, 50, "A"}}},
        {"tags stay, markers become |", "1\n00:00:01,000 --> 00:00:02,000\n <i>A</i>\\nB \n", true,
         {{25, 50, "<i>A</i>|B"}}},
        {"dot as decimal sign; a minus belongs to the hours only", "1\n-00:00:01.000 --> 00:00:01.5\nA\n", true,
         {{25, 38, "A"}}},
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
    EXPECT_FALSE(ImportSubRip((Dir.Path() / "gone.srt").string()));
    EXPECT_EQ(SubLineCount, 0);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
}

}  // namespace
}  // namespace subtrak
