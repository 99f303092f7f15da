/*
 * Checks ImportSubViewer on small texts held in memory and on real corpus files, by its result,
 * the shared table of entries counted from 1, and the status text and box gathered by
 * TScriptedServices. The cases follow the importer's states: header lines before the first entry,
 * then blocks made of a time line and text lines, closed by an empty line. Errors are reported by
 * line number in the file, not by subtitle number. Expected frames are seconds times 25.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

const std::string WorkedExample =
    "[INFORMATION]\n"
    "[TITLE]Example\n"
    "[END INFORMATION]\n"
    "[SUBTITLE]\n"
    "00:00:01.00,00:00:03.00\n"
    "Hello there.[br]How are you?\n"
    "\n"
    "00:00:05.00,00:00:07.40\n"
    "Fine, thanks.\n"
    "See you.\n";

TEST(SubViewerImporter, WorkedExample)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportSubViewer, WorkedExample));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there.|How are you?"}, {125, 185, "Fine, thanks.|See you."}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(SubViewerImporter, BadTimeStopsAtItsLineNumber)
{
    std::string bytes = WorkedExample;
    // The time and its replacement both have 11 characters, and no line break is touched. The
    // searched time must stay in WorkedExample, as replace throws when find comes back
    // empty-handed.
    bytes.replace(bytes.find("00:00:07.40"), 11, "00:00:07.4x");
    TScriptedServices ui;
    EXPECT_FALSE(ImportBytes(ImportSubViewer, bytes));
    // The first subtitle survives the failure. The second was opened before its times were read,
    // so it remains as an unset entry, without even the good start of frame 125.
    EXPECT_TRUE(TableIs({{25, 75, "Hello there.|How are you?"}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \"00:00:07.4x\"");
    ExpectLineError(ui, 8, "00:00:05.00,00:00:07.4x");
}

TEST(SubViewerImporter, EdgeCases)
{
    // Text lines are joined by |, and [br] adds another, which is why "One" and "[br]Two" give
    // "One||Two". A line of blanks before the first text leaves nothing, but one after it leaves a
    // closing |. Frame 0 means unset only for the end: {0, -1} keeps the start at 0. Only an empty
    // line ends a block, so a time line without one before it becomes text.
    ExpectTables(ImportSubViewer, {
        {"header lines need no empty line after them",
         "[INFORMATION]\n[SUBTITLE]\n00:00:01.00,00:00:02.00\nHi\n", {{25, 50, "Hi"}}},
        {"after the first entry a line beginning with [ is text, [br] included",
         "00:00:01.00,00:00:02.00\nOne\n[br]Two\n[Three]\n", {{25, 50, "One||Two|[Three]"}}},
        {"a missing empty line turns the next time line into text",
         "00:00:01.00,00:00:02.00\nHi\n00:00:05.00,00:00:07.00\nBye\n",
         {{25, 50, "Hi|00:00:05.00,00:00:07.00|Bye"}}},
        {"a time line without a comma gives equal frames", "00:00:02.00\nHi\n", {{50, 50, "Hi"}}},
        {"an end time at frame 0 is not set", "00:00:00.00,00:00:00.00\nHi\n", {{0, -1, "Hi"}}},
        {"a comment line neither ends a block nor opens one",
         ";before\n00:00:01.00,00:00:02.00\n;inside\nHi\n", {{25, 50, "Hi"}}},
        {"a line of blanks takes a place in the block",
         "00:00:01.00,00:00:02.00\n   \nHi\n  \n", {{25, 50, "Hi|"}}},
        {"the last line needs no line break", "00:00:01.00,00:00:02.00\nHi", {{25, 50, "Hi"}}},
        {"a header alone imports nothing", "[INFORMATION]\n[END INFORMATION]\n\n[SUBTITLE]\n", {}},
    });
}

// One input that must fail, with the state and the messages it must leave.
struct TErrorCase {
    const char* Name;
    std::string Bytes;
    // Includes the entry opened for the failing line, so 1 means that no subtitle was completed.
    int Count;
    int LineNumber;
    std::string Line;
    // Quotes only the part that could not be read, whereas Line is the whole line.
    std::string Status;
};

TEST(SubViewerImporter, FormatErrors)
{
    // The time line is split at its first comma. "00:00:01,00,00:00:03,50" therefore gives the
    // start "00:00:01", which is valid, and the end "00,00:00:03,50", which is not and is what the
    // status text quotes.
    const TErrorCase cases[] = {
        {"a decimal comma splits the time line at the wrong place",
         "[SUBTITLE]\n00:00:01,00,00:00:03,50\nHi\n", 1, 2, "00:00:01,00,00:00:03,50",
         "Invalid time format (hh:mm:ss,ttt): \"00,00:00:03,50\""},
        {"a bracketed line after the first entry opens a block and fails",
         "[SUBTITLE]\n\n00:00:01.00,00:00:02.00\nHi\n\n;c\n[END SUBTITLE]\n", 2, 7, "[END SUBTITLE]",
         "Invalid time format (hh:mm:ss,ttt): \"[END SUBTITLE]\""},
        {"a header line without [ is taken as a time line", "Title: x\n00:00:01.00,00:00:02.00\n", 1, 1,
         "Title: x", "Invalid time format (hh:mm:ss,ttt): \"Title: x\""},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_FALSE(ImportBytes(ImportSubViewer, c.Bytes));
        EXPECT_EQ(SubLineCount, c.Count);
        // Count is also the index of the failed entry. Its start is unset even in the first case,
        // where the start alone could be read as frame 25.
        EXPECT_EQ(SubLines[c.Count].FromFrame, -1);
        EXPECT_EQ(ui.Status, c.Status);
        ExpectLineError(ui, c.LineNumber, c.Line);
    }
}

TEST(SubViewerImporter, TableCap)
{
    // A bare number is read as seconds, so block 2500 runs from 2500 to 2501, or frames 62500 to
    // 62525. Each block has its own times and two text lines, so the last entry shows that the
    // right block was kept, and kept whole.
    ExpectCap(ImportSubViewer, "[SUBTITLE]\n",
              [](int i) { return std::to_string(i) + "," + std::to_string(i + 1) + "\nLine " + std::to_string(i) +
                                 "\nSecond\n\n"; },
              {62500, 62525, "Line 2500|Second"});
}

TEST(SubViewerImporter, RealFiles)
{
    // The 16 entries of the two failing files include the one opened for "[END SUBTITLE]", so 15
    // subtitles come before it.
    const TCorpusCase cases[] = {
        // Aeneas closes its files with "[END SUBTITLE]": after the first
        // entry a bracketed line is no header, so it fails as a time line.
        {"aeneas_sonnet_ms.sub", sfSubViewer, false, 16, "At line number 48: \r[END SUBTITLE]"},
        {"aeneas_sonnet_ms_utf8_br.sub", sfSubViewer, false, 16, "At line number 48: \r[END SUBTITLE]"},
        {"alexpoint_battlestar.sub", sfSubViewer, true, 336, ""},
        {"alexpoint_maverick_fr", sfSubViewer, true, 1331, ""},
        {"gaupol_subviewer2.sub", sfSubViewer, true, 10, ""},
        {"mantas_bom_header.sub", sfSubViewer, true, 2, ""},
        // No header: known by its SubViewer time lines.
        {"mantas_no_header.sub", sfSubViewer, true, 2, ""},
        {"subconvert_written.txt", sfSubViewer, true, 2, ""},
    };
    ExpectCorpus("subviewer", std::vector<TCorpusCase>(std::begin(cases), std::end(cases)),
                 [](const std::string& file) {
                     // Files not named here are checked only by their row in the table above.
                     if (file == "aeneas_sonnet_ms_utf8_br.sub") {
                         EXPECT_EQ(SubLines[2].FromFrame, 67);
                         EXPECT_EQ(SubLines[2].ToFrame, 147);
                         EXPECT_EQ(SubLines[2].Text, "From fairest creatures|we desire increase,");
                     } else if (file == "alexpoint_maverick_fr") {
                         // The first entry has no text, followed by two empty lines.
                         EXPECT_EQ(SubLines[1].ToFrame, 2);
                         // The block still takes entry 1 although it has no text, and the second
                         // empty line opens no entry of its own.
                         EXPECT_EQ(SubLines[1].Text, "");
                         EXPECT_EQ(SubLines[1331].Text, "Adaption:|GELULA & CO., INC.");
                     } else if (file == "gaupol_subviewer2.sub") {
                         // A minus before a time negates all of it.
                         EXPECT_EQ(SubLines[1].FromFrame, -171);
                         EXPECT_EQ(SubLines[1].ToFrame, -71);
                     } else if (file == "mantas_bom_header.sub") {
                         EXPECT_EQ(SubLines[1].FromFrame, 3436);
                         EXPECT_EQ(SubLines[1].Text, "Senator, we're making|our final approach into Coruscant.");
                     }
                 });
}

}  // namespace
}  // namespace subtrak
