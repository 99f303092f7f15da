/*
 * Runs the QTtext importer over byte strings and a real file and compares what it leaves in the
 * shared subtitle table. A time stamp line opens an entry and gives the entry before it its end,
 * so the last one keeps the end -1. The lines after a stamp become the entry's text, joined by
 * "|". Each TScriptedServices stands before its import, because the test then reads the status
 * text and message boxes from it.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

const std::string WorkedExample =
    "{QTtext} {font:Tahoma} {size:20} {timeScale:25}\n"
    "[00:00:01.00]\n"
    "{justify:center}Hello there.\n"
    "How are you?\n"
    "[00:00:05.00]\n"
    "Fine[br]thanks.\n"
    "[00:00:07.40]\n"
    "[end]\n"
    "[00:00:09.00]\n"
    "Not read.\n";

TEST(QtTextImporter, WorkedExampleStopsAtTheEndMarker)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportQtText, WorkedExample));
    // At 25 frames a second, 5.00 s is frame 125 and 7.40 s is 185. The end marker closes nothing,
    // so the entry opened at 7.40 keeps the end -1.
    EXPECT_TRUE(TableIs({{25, 125, "Hello there.|How are you?"}, {125, 185, "Fine|thanks."}, {185, -1, ""}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(QtTextImporter, BadTimeStampStopsAtItsLineNumber)
{
    std::string bytes = WorkedExample;
    bytes.replace(bytes.find("00:00:05.00"), 11, "00:00:0x.00");
    TScriptedServices ui;
    EXPECT_FALSE(ImportBytes(ImportQtText, bytes));
    // The bad stamp has opened its entry by the time it fails: entry 2 stays with -1 at both ends,
    // and entry 1 gets no end.
    EXPECT_TRUE(TableIs({{25, -1, "Hello there.|How are you?"}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \"00:00:0x.00\"");
    ExpectLineError(ui, 5, "[00:00:0x.00]");
}

TEST(QtTextImporter, EdgeCases)
{
    // The inputs that import something have no header, and a second is still 25 frames. Ends are
    // not held to follow starts: 125 to 25 stays as read.
    ExpectTables(ImportQtText, {
        {"a closing stamp opens an empty entry and ends the one before",
         "[00:00:01.00]\nHi\n\n[00:00:02.00]\n", {{25, 50, "Hi"}, {50, -1, ""}}},
        {"an end marker in any case inside text ends the import and adds nothing",
         "[00:00:01.00]\nHi\nBye [End] now\nNot read\n", {{25, -1, "Hi"}}},
        {"a stamp-like line holding [END] opens nothing",
         "[00:00:01.00]\nHi\n[00:00:02.00][END]\n", {{25, -1, "Hi"}}},
        {"text after the stamp's ] is dropped", "[00:00:01.00] Hello\nHi\n", {{25, -1, "Hi"}}},
        {"directives are removed; a line of directives alone cleans to nothing",
         "[00:00:01.00]\n{italic}Hi{plain}\n{justify:center}\n", {{25, -1, "Hi|"}}},
        {"a comment line is no stamp", "[00:00:01.00]\nHi\n;[00:00:02.00]\nBye\n", {{25, -1, "Hi|Bye"}}},
        {"a stamp needs its [ first", "[00:00:01.00]\nHi [00:00:02.00]\n", {{25, -1, "Hi [00:00:02.00]"}}},
        {"stamps in any order", "[00:00:05.00]\na\n[00:00:01.00]\nb\n", {{125, 25, "a"}, {25, -1, "b"}}},
        {"a header alone imports nothing", "{QTtext} {font:Tahoma}\n{timeScale:25}\n", {}},
    });
}

TEST(QtTextImporter, BracketedSpeakerIsTakenForAStampAndFails)
{
    TScriptedServices ui;
    EXPECT_FALSE(ImportBytes(ImportQtText, "{QTtext}\n\n[00:00:01.00]\nHi\n[Anna]: Hello\n"));
    EXPECT_TRUE(TableIs({{25, -1, "Hi"}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \"Anna\"");
    ExpectLineError(ui, 5, "[Anna]: Hello");
}

// Subtitle i starts at i seconds. The seconds may run past 59, so 0:2500 is 2500 * 25 = frame
// 62500.
std::string Subtitle(int i)
{
    return "[0:" + std::to_string(i) + "]\nLine " + std::to_string(i) + "\nSecond\n";
}

TEST(QtTextImporter, TableCap)
{
    ExpectCap(ImportQtText, "{QTtext}\n", Subtitle, {62500, -1, "Line 2500|Second"});
}

// An end marker after the 2500th subtitle opens nothing, even when it looks
// like a time stamp, so the file is read to its end without a word.
TEST(QtTextImporter, EndMarkerAfterAFullTableIsNoCap)
{
    for (const std::string end : {"[END]\n", "[99:00:00.00] [end]\n"}) {
        SCOPED_TRACE(end);
        TScriptedServices ui;
        EXPECT_TRUE(ImportBytes(ImportQtText, ManySubtitles("{QTtext}\n", MaxSubLines, Subtitle, end)));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        // Entries count from 1, so this index is the last entry, not one past it.
        EXPECT_EQ(SubLines[MaxSubLines].Text, "Line 2500|Second");
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

TEST(QtTextImporter, RealFiles)
{
    const TCorpusCase cases[] = {
        // A stamp followed by an empty line is an entry without text.
        {"mantas_qtext.qt.txt", sfQtText, true, 4, ""},
    };
    ExpectCorpus("qttext", std::vector<TCorpusCase>(std::begin(cases), std::end(cases)),
                 [](const std::string&) {
                     // The entry without text fills the pause: it ends the first subtitle at 3502
                     // and lasts until the next starts at 93503.
                     EXPECT_TRUE(TableIs({{3428, 3502, "Senator, we're making|our final approach into Coruscant."},
                                          {3502, 93503, ""},
                                          {93503, 93553, "Very good, Lieutenant."},
                                          {93553, -1, ""}}));
                 });
}

}  // namespace
}  // namespace subtrak
