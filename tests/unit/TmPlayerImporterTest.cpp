/*
 * Runs ImportTmPlayer on short texts and sample files and checks its result, the subtitle table
 * and what the user would be told. The table is global state, SubLines counted from 1 with its
 * length in SubLineCount, and each import is checked before the next one runs. Tests that look at
 * the status or the boxes create a TScriptedServices before the import, as it records both. Times
 * become frames at 25 per second, so one second is frame 25.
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

// A table entry is start frame, end frame and text, where -1 stands for a frame that is not set.
// The format gives start times only, so the end is -1 throughout. The title line and the comment
// leave no entry.
TEST(TmPlayerImporter, ImportsTheWorkedExample)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportTmPlayer, "00:00:00:\n"
                                            "00:00:01:Hello there.|How are you?\n"
                                            ";a comment\n"
                                            "0:00:05:Time: 10:30 it is.\n"));
    EXPECT_TRUE(TableIs({{25, -1, "Hello there.|How are you?"}, {125, -1, "Time: 10:30 it is."}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(TmPlayerImporter, ReportsABadTimeWithTheSubtitleNumber)
{
    TScriptedServices ui;
    EXPECT_FALSE(ImportBytes(ImportTmPlayer, "00:00:00:\n"
                                             "00:00:01:Hello there.|How are you?\n"
                                             ";a comment\n"
                                             "0:00:0x:Oops\n"
                                             "0:00:09:Never read\n"));
    // The entry is added before its time is read, so the failed subtitle stays in the table with
    // no frames and no text. The import stops there, and the line after it adds nothing.
    EXPECT_TRUE(TableIs({{25, -1, "Hello there.|How are you?"}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \"0:00:0x\"");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The number counts subtitles, not lines: the bad line is the fourth of the file but the
    // second subtitle.
    EXPECT_EQ(ui.Boxes[0].Text, "Subtitle number 2: \r0:00:0x:Oops");
    EXPECT_EQ(ui.Boxes[0].Caption, "Invalid format");
    EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Error);
}

// Result also decides the number of boxes: a failed import must show exactly one and a good one
// none.
struct TTmPlayerCase {
    const char* Name;
    std::string Bytes;
    bool Result;
    std::vector<TEntry> Entries;
};

// The colon that ends the time is expected at position 8 or 9, counted from 1: "0:00:05:" has it
// at 8 and "00:00:05:" at 9, so later colons belong to the text. If neither place has one, the
// last colon counts, and "1:2:3 said" is then tried as a time and fails. With no colon at all the
// whole line is both time and text: "90" is 90 seconds, frame 2250, with the text "90".
TEST(TmPlayerImporter, FindsTheColonAfterTheTimeAndSkipsOnlyTheTitleLineAtZero)
{
    // The lines at 10:00:00 and 20:00:00 and the text about the clock all contain the characters
    // 0:00:00. They would be lost if the title line were found by searching for those characters
    // anywhere in a line.
    const TTmPlayerCase cases[] = {
        // Only a line at time zero with no text is the empty title line;
        // with a text it is the first subtitle.
        {"the empty title line, one-digit hours", "0:00:00:\n0:00:01:A\n", true, {{25, -1, "A"}}},
        {"the empty title line with blanks and tabs", "00:00:00: \t\n0:00:01:A\n", true, {{25, -1, "A"}}},
        {"a subtitle at zero, two-digit hours", "00:00:00:First\n00:00:01:A\n", true,
         {{0, -1, "First"}, {25, -1, "A"}}},
        {"a subtitle at zero, one-digit hours", "0:00:00:First\n0:00:01:A\n", true,
         {{0, -1, "First"}, {25, -1, "A"}}},
        {"a negative time", "-0:00:02:Before\n", true, {{-50, -1, "Before"}}},
        {"a subtitle at 10:00:00 is kept", "10:00:00:Ten hours\n", true, {{900000, -1, "Ten hours"}}},
        {"a subtitle at 20:00:00 is kept", "20:00:00:Late\n", true, {{1800000, -1, "Late"}}},
        {"a text that holds 0:00:00 is kept", "00:00:05:The clock reads 0:00:00\n", true,
         {{125, -1, "The clock reads 0:00:00"}}},
        {"a blank before the zero time is no title line", " 00:00:00:x\n", true, {{0, -1, "x"}}},
        // The colon after the time.
        {"colons in the text, two-digit hours", "00:00:05:Time: 10:30\n", true, {{125, -1, "Time: 10:30"}}},
        {"colons in the text, one-digit hours", "0:00:05:Time: 10:30\n", true, {{125, -1, "Time: 10:30"}}},
        {"nothing after the colon", "00:00:05:\n", true, {{125, -1, ""}}},
        {"a line without a colon that reads as seconds", "90\n", true, {{2250, -1, "90"}}},
        {"a line without a colon", "Hello\n", false, {{-1, -1, ""}}},
        {"the last colon when none stands at 8 or 9", "1:2:3 said: hello\n", false, {{-1, -1, ""}}},
        // Lines and texts.
        {"comment and empty lines are skipped", "\n;00:00:01:c\n\n00:00:02:B\n\n", true, {{50, -1, "B"}}},
        {"markers become |, blanks are trimmed", "00:00:01: A[br]B|C \n", true, {{25, -1, "A|B|C"}}},
        {"a minus sign negates the whole time", "-0:00:07:x\n", true, {{-175, -1, "x"}}},
        {"the last line needs no line end", "00:00:01:A\n00:00:02:B", true, {{25, -1, "A"}, {50, -1, "B"}}},
        {"an empty file", "", true, {}},
    };
    for (const TTmPlayerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case, so that the count of boxes below belongs to this import alone.
        TScriptedServices ui;
        EXPECT_EQ(ImportBytes(ImportTmPlayer, c.Bytes), c.Result);
        EXPECT_TRUE(TableIs(c.Entries));
        EXPECT_EQ(ui.Boxes.size(), c.Result ? 0u : 1u);
    }
}

// The number in the text shows which subtitle was kept last. All lines share one time, because the
// cap counts subtitles and not times.
std::string NumberedLine(int i)
{
    return "00:00:01:Line " + std::to_string(i) + "\n";
}

TEST(TmPlayerImporter, Keeps2500SubtitlesAndSaysSoWhenThereAreMore)
{
    ExpectCap(ImportTmPlayer, "00:00:00:\n", NumberedLine, {25, -1, "Line 2500"});
}

TEST(TmPlayerImporter, ReadsOnAfterThe2500thSubtitleUntilAnotherAppears)
{
    {
        SCOPED_TRACE("only skipped lines follow: no box");
        TScriptedServices ui;
        // The table is full, but an empty line and a comment are not subtitles, so nothing is lost
        // and nothing is reported.
        EXPECT_TRUE(ImportBytes(ImportTmPlayer, ManySubtitles("", MaxSubLines, NumberedLine, "\n;end\n")));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        EXPECT_TRUE(ui.Boxes.empty());
    }
    {
        SCOPED_TRACE("a 2501st line with a bad time is not handled, so it cannot fail");
        TScriptedServices ui;
        // The cap is tested before the time is read. Hence the import succeeds, the status stays
        // empty, and the one box has the caption "Import" and not "Invalid format".
        EXPECT_TRUE(ImportBytes(ImportTmPlayer, ManySubtitles("", MaxSubLines, NumberedLine, "\nxx:yy:zz:Late\n")));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        EXPECT_EQ(SubLines[MaxSubLines].Text, "Line 2500");
        EXPECT_EQ(ui.Status, "");
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Caption, "Import");
    }
}

TEST(TmPlayerImporter, ImportsTheRealFiles)
{
    // A row gives the file, the format the recognizer should find, the result of the import, the
    // number of subtitles and the error text. The function after the rows looks at the table once
    // a file is imported.
    ExpectCorpus("tmplayer",
        {
            // Its first line '-00:00:07:...' has its colons at 4, 7 and 10,
            // so the recognizer does not see a TMPlayer time; no other line
            // passes a test. Imported all the same, the minus sign belongs to
            // the hours, so -00:00:07 is 7 seconds.
            {"gaupol_tmplayer.txt", sfUnrecognized, true, 10, ""},
            // '-0:00:07:' puts the colons at 3, 6 and 9.
            {"gaupol_tmplayer_1digit.txt", sfTmPlayer, true, 10, ""},
            // The title line at 00:00:00 is skipped, and so are the empty
            // lines; a text full of colons is cut after the time.
            {"subconvert_blank_lines.tmp", sfTmPlayer, true, 9, ""},
            // Times that go backwards are taken as they stand.
            {"subconvert_out_of_order.tmp", sfTmPlayer, true, 10, ""},
        },
        [](const std::string& file) {
            // Both files hold the same subtitles and differ in the digits of the hours, so one set
            // of checks serves both.
            if (file == "gaupol_tmplayer.txt" || file == "gaupol_tmplayer_1digit.txt") {
                EXPECT_EQ(SubLines[1].FromFrame, -175);  // -0:00:07: all of it before the start
                EXPECT_EQ(SubLines[1].Text, "I always wanted to leave my country|and go somewhere else.");
                EXPECT_EQ(SubLines[2].FromFrame, -25);
                // 33 seconds: 33 * 25 = 825.
                EXPECT_EQ(SubLines[10].FromFrame, 825);
                EXPECT_FALSE(SubLines[10].ToFrame);
            } else if (file == "subconvert_blank_lines.tmp") {
                // The first subtitle stands at zero.
                EXPECT_EQ(SubLines[1].FromFrame, 0);
                EXPECT_EQ(SubLines[1].Text, "This is first subtitle.");
                EXPECT_EQ(SubLines[2].FromFrame, 25);
                EXPECT_EQ(SubLines[2].Text, "This is a simple MicroDVD file");
                EXPECT_EQ(SubLines[7].Text, "Some special characters: ~`!@#$%^&*()_-+=<>?/:;\"'{}[]");
                // 80 seconds: 80 * 25 = 2000.
                EXPECT_EQ(SubLines[9].FromFrame, 2000);
            } else if (file == "subconvert_out_of_order.tmp") {
                EXPECT_EQ(SubLines[6].FromFrame, 1000);  // 00:00:40
                // Earlier than the subtitle before it: the import keeps the order of the file and
                // does not sort.
                EXPECT_EQ(SubLines[7].FromFrame, 900);   // 00:00:36
            }
        }, sfTmPlayer);
}

}  // namespace
}  // namespace subtrak
