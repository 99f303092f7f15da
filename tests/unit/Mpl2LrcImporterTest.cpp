/*
 * Checks two importers that turn times into frames at 25 per second, rounding halves to even.
 * ImportMpl2 reads a start and an end in tenths of a second from each line. ImportLrc has only
 * starts: it makes one subtitle of each stamp, puts them in time order and ends each at the start
 * of the next. In the expected tables an end of -1 stands for an open one.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

TEST(Mpl2Importer, TenthsToFramesAndTextAsWritten)
{
    // The order of the calculation shows in the first case: multiplying first would give 13091 *
    // 25 / 10, exactly 32727.5, which rounds to 32728 and not 32727.
    ExpectTables(ImportMpl2, {
        {"the division by 10 comes first: 1309.1 * 25 is 32727.4999...", "[13091][13100]A\n",
         {{32727, 32750, "A"}}},
        {"halves to even", "[5][7]a\n[1][3]b\n", {{12, 18, "a"}, {2, 8, "b"}}},  // 12.5, 17.5; 2.5, 7.5
        {"an empty end is open; [0][0] stays 0", "[12][]a\n[0][0]b\n", {{30, -1, "a"}, {0, 0, "b"}}},
        {"negative times, an end before its start", "[-68][-28]a\n[50][10]b\n",
         {{-170, -70, "a"}, {125, 25, "b"}}},
        {"MicroDVD's own codes are kept byte for byte", "[1][2] /\\no way|{y:i}_x_ \n", {{2, 5, "/\\no way|{y:i}_x_"}}},
        {"lines of other shapes are read past",
         "# comment\n [1][2]indented\n[1]no end\n[a][2]x\n{1}{2}micro\n[-][2]x\n[1][-]x\n[10][20]kept\n",
         {{25, 50, "kept"}}},
    });
}

TEST(Mpl2Importer, TableCap)
{
    // Line i starts at i seconds, written as i * 10 tenths. The last one kept is number 2500, at
    // 2500 * 25 = frame 62500.
    ExpectCap(ImportMpl2, "", [](int i) { return "[" + std::to_string(i * 10) + "][]Line\n"; }, {62500, -1, "Line"});
}

TEST(LrcImporter, StampsInTimeOrderEachEndingAtTheNext)
{
    // In the first case the stamp at 1:00 has no text, but it still makes an entry, and its start
    // ends the second chorus at frame 1500. With equal starts the first entry gets no length: A
    // runs from 25 to 25, and B goes on to the next stamp.
    ExpectTables(ImportLrc, {
        {"a chorus at two times; ID tags and stampless text read past",
         "[ar:Artist]\n[ti:Title]\nno stamp\n[00:10.00][00:50.00]Chorus\n[00:20.00]Verse\n[01:00.00]\n",
         {{250, 500, "Chorus"}, {500, 1250, "Verse"}, {1250, 1500, "Chorus"}, {1500, -1, ""}}},
        {"equal starts keep file order; blanks between stamps", " \t[0:01] [0:01.5]\tA\n[0:01]B\n",
         {{25, 25, "A"}, {25, 38, "B"}, {38, -1, "A"}}},  // 37.5 to even
        {"a negative stamp is before the start", "[-00:06.84]Before\n[00:01]After\n",
         {{-171, 25, "Before"}, {25, -1, "After"}}},
        {"word times are dropped", "[00:12.00]<00:12.00>Hello <00:12.50>there<1:2>\n", {{300, -1, "Hello there"}}},
        {"a word time between blanks leaves one blank; other blanks stay",
         "[00:12.00] <00:12.00> Hello <00:12.50> big  <00:13.00>  world <00:14.00>\n",
         {{300, -1, "Hello big  world"}}},
    });
}

// Lines that begin as a stamp but do not read (a negative part, three
// parts) are left out, and the user is told how many and shown the first;
// ID tags, stampless text and stamps after text are no such lines and are
// read past without a word.
TEST(LrcImporter, SaysHowManyLinesWithDamagedStampsWereLeftOut)
{
    TScriptedServices ui;
    ASSERT_TRUE(ImportBytes(ImportLrc, "[ar:A]\n[00:00.00]a\n[00:-03.00]b\n text\n [-00:x]c\n[00:00:01.00]d\nx[00:02.00]e\n"
                                      "[00:02.00]f\n"));
    // The lines left out set no end either: "a" lasts until "f" at 2 s, frame 50.
    EXPECT_TRUE(TableIs({{0, 50, "a"}, {50, -1, "f"}}));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The damaged lines are 3, 5 and 6. The number shown counts all lines of the file, tags and
    // plain text included.
    EXPECT_EQ(ui.Boxes[0].Text, "3 lines left out: the time stamps do not read.\rThe first, at line 3: [00:-03.00]b");
    EXPECT_EQ(ui.Boxes[0].Caption, "Import");
    EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Information);

    // The same ui serves both imports, so the first box has to go before the second is counted.
    ui.Boxes.clear();
    ASSERT_TRUE(ImportBytes(ImportLrc, "[00:01.00]a\n[00:-1.00]b\n"));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "1 line left out: the time stamps do not read.\rThe first, at line 2: [00:-1.00]b");
}

TEST(LrcImporter, OffsetsMoveTheStampsAfterTheirTag)
{
    // A positive offset, in milliseconds, makes stamps earlier: 10 s less 500 ms is 9.5 s, 237.5
    // frames, rounded to 238. So "b" comes before "a", which stands ahead of the tag and stays at
    // 250. The second tag replaces the first and does not add to it, and "soon" leaves -250 in
    // force: 30.25 s gives 756.
    ExpectTables(ImportLrc, {
        {"before and after a tag, replaced, unreadable",
         "[00:10.00]a\n[offset:+500]\n[00:10.00]b\n[OFFSET: -250 ]\n[00:20.00]c\n[offset:soon]\n[00:30.00]d\n",
         {{238, 250, "b"}, {250, 506, "a"}, {506, 756, "c"}, {756, -1, "d"}}},  // 9.5 s, 20.25 s, 30.25 s
    });
}

TEST(LrcImporter, TheCapCountsStampsWithinALine)
{
    TScriptedServices ui;
    std::string bytes;
    for (int i = 1; i <= 2499; ++i)
        bytes += "[" + std::to_string(i) + ":00]L\n";
    // With 2499 entries in the table, only the first of these three stamps finds room; the other
    // two bring up the box.
    bytes += "[3000:00][3001:00][3002:00]Last\n";
    EXPECT_TRUE(ImportBytes(ImportLrc, bytes));
    ASSERT_EQ(SubLineCount, 2500);
    EXPECT_EQ(SubLines[2500].FromFrame, 3000 * 60 * 25);
    // The stamp at 3001:00 was dropped, so it does not end the last entry, which stays open.
    EXPECT_FALSE(SubLines[2500].ToFrame);
    EXPECT_EQ(SubLines[2499].ToFrame, 3000 * 60 * 25);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, "Import");
}

TEST(LrcImporter, RealFiles)
{
    // The expected message of the last file stops before the quoted line, so only the count and
    // the line number are given here.
    ExpectCorpus("lrc", {
        {"audiosample_zh_offset.lrc", sfLrc, true, 357, ""},
        {"golyricslrc_offset_enhanced.lrc", sfLrc, true, 9, ""},
        {"liblyric_enhanced.lrc", sfLrc, true, 2, ""},
        {"lrcf_zh_negative_times.lrc", sfLrc, true, 17, "2 lines left out: the time stamps do not read.\rThe first, at line 5: "},
    });
}

}  // namespace
}  // namespace subtrak
