/*
 * Checks how ImportJacoSub turns the text of a script into entries of the subtitle table, with
 * times as frames at 25 per second. Small texts go in through ImportBytes or the shared Expect
 * helpers, and the result is read back from SubLines and SubLineCount, which are global and used
 * again by the next import. Messages to the user are gathered by a TScriptedServices object, so it
 * has to exist before the import runs.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "importers/Formats.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using namespace testing::imports;

TEST(JacoSubImporter, ImportsTheWorkedExample)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportJacoSub, "# two subtitles\n"
                                           "0:00:01.00 0:00:03.40 {D} Hello\n"
                                           "0:00:04.00 0:00:06.00 {D} First line\\nSecond line\n"));
    EXPECT_TRUE(TableIs({{25, 85, "Hello"}, {100, 150, "First line|Second line"}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

// The places of the first brace group and the first colon decide what a subtitle line is. The
// limit shows in two cases: in "1:00 2:00 {D} x" the { is character 11 and the line is passed
// over, while in "0:00:01.00 {D} Hello" it is character 12 and the line is taken.
TEST(JacoSubImporter, TakesOnlySubtitleLinesAndRemovesTheFirstBraceGroup)
{
    ExpectTables(ImportJacoSub, {
        // Which lines are subtitle lines.
        {"the brace group starts before character 12", "1:00 2:00 {D} x\n", {}},
        {"no brace group", "0:00:01.00 0:00:03.40 Hello\n", {}},
        {"the first } before the first {", "0:00:01.00 0:00:03.40 }D{ Hello\n", {}},
        {"a colon at character 1 only", ":0 0.00:03.40 {D} x\n", {}},
        {"the brace group before the first colon", "A line of text {D} 0:00:01.00\n", {}},
        {"headers and comments are read past",
         "#TITLE Example\n#TIMERES 30\n# note: {x}\n\n0:00:01.00 0:00:03.40 {D} Hi\n", {{25, 85, "Hi"}}},
        // How a subtitle line is cut.
        {"an end time followed directly by its brace group", "0:00:01.00 0:00:03.40{D}Hello\n",
         {{25, 85, "Hello"}}},
        {"several blanks between the times", "0:00:01.00    0:00:03.40 {D} Hello\n", {{25, 85, "Hello"}}},
        {"a single time: the end is empty, frame 0", "0:00:01.00 {D} Hello\n", {{25, 0, "Hello"}}},
        {"only the first brace group goes", "0:00:01.00 0:00:03.40 {D} Hello {x} there\n",
         {{25, 85, "Hello {x} there"}}},
        {"nothing after the brace group", "0:00:01.00 0:00:03.40 {D}\n", {{25, 85, ""}}},
        {"markers become |, blanks are trimmed", "0:00:01.00 0:00:03.40 {D}  a\\Nb[br]c  \n",
         {{25, 85, "a|b|c"}}},
        {"the last line needs no line end", "0:00:01.00 0:00:03.40 {D} A\n0:00:04.00 0:00:06.00 {D} B",
         {{25, 85, "A"}, {100, 150, "B"}}},
        {"an empty file", "", {}},
    });
}

TEST(JacoSubImporter, ReportsABadTimeWithTheNumberOfTheSubtitleLine)
{
    const std::string badEnd = "0:00:04.00 0:00:0x.00 {D} B";
    const std::string badStart = "0:0x:01.00 0:00:03.40 {D} A";
    // The failed subtitle still takes a place in the table, but as {-1, -1, ""}: the start of
    // badEnd, which reads as 4 s or frame 100, is not kept. The message counts subtitle lines, so
    // the bad line is number 2 though it is the fourth line of the text. The import stops there,
    // and C never reaches the table.
    const std::vector<TSubtitleErrorCase> cases = {
        {"a bad end after a good start; other lines are not counted",
         "# header\n0:00:01.00 0:00:03.40 {D} A\n# note\n" + badEnd + "\n0:00:07.00 0:00:08.00 {D} C\n",
         {{25, 85, "A"}, {-1, -1, ""}}, "Invalid time format (hh:mm:ss,ttt): \"0:00:0x.00\"",
         "Subtitle number 2: \r" + badEnd},
        {"a bad start on the first subtitle line", badStart + "\n", {{-1, -1, ""}},
         "Invalid time format (hh:mm:ss,ttt): \"0:0x:01.00\"", "Subtitle number 1: \r" + badStart},
    };
    ExpectSubtitleErrors(ImportJacoSub, cases);
}

std::string NumberedLine(int i)
{
    // The times are the same for every i, so only the number in the text tells which line an entry
    // came from.
    return "0:00:01.00 0:00:02.00 {D} Line " + std::to_string(i) + "\n";
}

TEST(JacoSubImporter, Keeps2500SubtitlesAndSaysSoWhenThereAreMore)
{
    ExpectCap(ImportJacoSub, "#TITLE x\n", NumberedLine, {25, 50, "Line 2500"});
}

TEST(JacoSubImporter, ReadsOnAfterThe2500thSubtitleUntilAnotherAppears)
{
    {
        SCOPED_TRACE("only other lines follow: no box");
        TScriptedServices ui;
        // A full table alone is no reason for a message: nothing is lost when only a comment and
        // an empty line follow.
        EXPECT_TRUE(ImportBytes(ImportJacoSub, ManySubtitles("", MaxSubLines, NumberedLine, "# end\n\n")));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        EXPECT_TRUE(ui.Boxes.empty());
    }
    {
        SCOPED_TRACE("a 2501st line with a bad time is not handled, so it cannot fail");
        TScriptedServices ui;
        // The late line has its colon and brace group where a subtitle line needs them, which is
        // enough for the box about the cap. Its times would not read, but they are never tried, so
        // the import succeeds and the status stays empty.
        EXPECT_TRUE(ImportBytes(ImportJacoSub,
                                ManySubtitles("", MaxSubLines, NumberedLine, "# x\nx:yy:zz.00 zz {D} Late\n")));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        // Entries count from 1, so this is the last one filled; the late line has not overwritten
        // it.
        EXPECT_EQ(SubLines[MaxSubLines].Text, "Line 2500");
        EXPECT_EQ(ui.Status, "");
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Caption, "Import");
    }
}

// The corpus has no JACOsub file yet; the advanced Sub Station Alpha scripts
// that the recognizer takes for JACOsub are listed with the other scripts.
TEST(JacoSubImporter, ImportsTheRealFiles)
{
    ExpectCorpus("jacosub", {}, {}, sfJacoSub);
}

}  // namespace
}  // namespace subtrak
