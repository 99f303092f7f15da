/*
 * Checks the SAMI importer on inline documents first and then on real files, by the entries it
 * leaves in the shared subtitle table. A SYNC line opens an entry at its start value in
 * milliseconds, which also becomes the end of the entry before, so the last entry keeps the end
 * -1. Text comes from the rest of that line and the lines below it, joined by "|", until the line
 * with the body's end tag.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

TEST(SamiImporter, WorkedExampleEndsAfterTheBody)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportSami,
                            "<SAMI>\n"
                            "<BODY>\n"
                            "<SYNC Start=1000><P>\n"
                            "Hello\n"
                            "\n"
                            "<SYNC Start=\"3400\"><P>\n"
                            "First line<br>Second line\n"
                            "<SYNC Start=6000><P>&nbsp;\n"
                            "</BODY>\n"
                            "<SYNC Start=9000><P>Not read\n"));
    // Milliseconds become frames at 25 a second: 3400 * 25 / 1000 = 85. The &nbsp; leaves the
    // third entry without text, but the entry is still needed, as its start ends the second one at
    // 150.
    EXPECT_TRUE(TableIs({{25, 85, "Hello"}, {85, 150, "First line|Second line"}, {150, -1, ""}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(SamiImporter, EdgeCases)
{
    // The end tag of the body leaves a "|" only where the entry already has text: here "Hello"
    // becomes "Hello|", while in the worked example the entry cleared by &nbsp; stays empty. As
    // the starts may come in any order, an entry can end before it begins, as 125 to 25 does.
    ExpectTables(ImportSami, {
        {"text on the SYNC line is the entry's first line",
         "<SYNC Start=1000><P Class=ENCC>Hello<br>there\nagain\n", {{25, -1, "Hello|there|again"}}},
        {"a clearing &nbsp; on the SYNC line leaves no text",
         "<SYNC Start=1000><P Class=ENCC>Hi</P></SYNC>\n<SYNC Start=2000><P Class=ENCC>&nbsp;</P></SYNC>\n",
         {{25, 50, "Hi"}, {50, -1, ""}}},
        {"quoted values in lower case", "<sync start=\"1000\"><p class=\"en\">Hi\n", {{25, -1, "Hi"}}},
        {"a SYNC line without closing character", "<SYNC Start=1000\nHi\n", {{25, -1, "Hi"}}},
        {"the head before the first SYNC line is dropped",
         "<SAMI><HEAD><STYLE>\n<!--\nP { margin: 1pt; }\n-->\n</STYLE></HEAD><BODY>\n<SYNC Start=1000><P>Hi\n",
         {{25, -1, "Hi"}}},
        {"a text line holding the body's end is added first", "<SYNC Start=1000><P>\nBye</BODY>\nNot read\n",
         {{25, -1, "Bye"}}},
        {"a bare body end after text leaves a trailing |", "<SYNC Start=1000><P>\nHello\n</BODY>\n",
         {{25, -1, "Hello|"}}},
        {"the body's end before the first SYNC line ends with an empty table",
         "<BODY></BODY>\n<SYNC Start=1000><P>Hi\n", {}},
        // The value is cut from the SYNC tag alone: quotes in later tags
        // do not count.
        {"a quote in a later tag", "<SYNC Start=1000><P Class=\"en\">Hi\n", {{25, -1, "Hi"}}},
        {"the Korean layout", "<SYNC Start=7000><P Class=KRCC><font color=\"#FF8040\">text\n", {{175, -1, "text"}}},
        {"a quoted start before a quoted class", "<SYNC Start=\"7000\"><P Class=\"KR\">text\n", {{175, -1, "text"}}},
        {"a tag never closed is cut at its quotes", "<SYNC Start=\"1000\" ID=\"x\"\nHi\n", {{25, -1, "Hi"}}},
        {"start values in any order", "<SYNC Start=5000><P>a\n<SYNC Start=1000><P>b\n", {{125, 25, "a"}, {25, -1, "b"}}},
    });
}

TEST(SamiImporter, FormatErrors)
{
    // An unquoted value runs from the = to the end of the SYNC tag, so ID=x stays in it and the
    // time is refused. In the first case the SYNC tag has no = at all; the cut then takes in the
    // whole line and finds the quoted class "en".
    ExpectTimeErrors(ImportSami, "Invalid time format (milliseconds): ", {
        {"without an = in the SYNC tag the line is cut as a whole", "<SAMI>\n\n<SYNC Start><P Class=\"en\">Hi\n", 1,
         3, "<SYNC Start><P Class=\"en\">Hi", "en"},
        {"a second unquoted attribute stays in the value", "<SYNC Start=500><P>a\n<SYNC Start=1000 ID=x>\n", 2,
         2, "<SYNC Start=1000 ID=x>", "1000 ID=x"},
    });
}

TEST(SamiImporter, TableCap)
{
    ExpectCap(ImportSami, "<SAMI><BODY>\n",
              [](int i) {
                  // Subtitle i starts at i seconds, written in milliseconds: number 2500 has
                  // 2500000, which is 2500000 * 25 / 1000 = frame 62500.
                  return "<SYNC Start=" + std::to_string(i * 1000) + "><P>Line " + std::to_string(i) + "\nSecond\n";
              },
              {62500, -1, "Line 2500|Second"});
}

TEST(SamiImporter, RealFiles)
{
    // The number in each row is the count of entries, and those without text count too: the 4 of
    // mantas_closed_tags.smi are the four rows compared below, one of them empty between two
    // subtitles. The largest count, 2186, stays under the limit of 2500 that TableCap tests.
    const TCorpusCase cases[] = {
        {"bilingual_friends_ko_en.smi", sfSami, true, 1666, ""},
        {"korean_railgun24_utf8bom.smi", sfSami, true, 433, ""},
        // '<font color="#FF8040">' on the first SYNC line: the quote decides
        // the cut, so the value read is #FF8040.
        {"korean_railgun_cp949.smi", sfSami, true, 114, ""},  // its colours stand in later tags
        {"korean_zero_cp949.smi", sfSami, true, 420, ""},
        {"mantas_closed_tags.smi", sfSami, true, 4, ""},
        {"mantas_nova_multiline.smi", sfSami, true, 4, ""},
        {"mantas_unclosed.smi", sfSami, true, 4, ""},
        {"pycaption_nova_full.smi", sfSami, true, 2186, ""},
        {"subsrt_korean.smi", sfSami, true, 11, ""},
        {"tabbed_multilang_crlf.smi", sfSami, true, 56, ""},
    };
    // The callback looks into six of the ten files; for the others it checks nothing. It picks
    // them by name, so a file renamed in the table must be renamed here as well: a name that
    // matches no branch fails nothing and just loses its checks.
    ExpectCorpus("sami", std::vector<TCorpusCase>(std::begin(cases), std::end(cases)), [](const std::string& file) {
        if (file == "mantas_closed_tags.smi" || file == "mantas_unclosed.smi") {
            // Each subtitle stands on its SYNC line; '&#039;' is no entity decoded.
            const std::string apostrophe = file == "mantas_unclosed.smi" ? "'" : "&#039;";
            // Both files hold the same subtitles at the same times and differ only in how the
            // apostrophe is written, so one expected table serves for both.
            EXPECT_TRUE(TableIs({{3435, 3510, "Senator, we" + apostrophe + "re making|our final approach into Coruscant."},
                                 {3510, 93512, ""},
                                 {93512, 93562, "Very good, Lieutenant."},
                                 {93562, -1, ""}}));
        } else if (file == "bilingual_friends_ko_en.smi") {
            // '<BODY><SYNC Start=54888><P Class=KRCC>' is one line, the text on the next.
            EXPECT_EQ(SubLines[1].FromFrame, 1372);
            // The start of 54888 ms is 54888 * 25 / 1000 = 1372.2, kept as the whole frame 1372.
            // The end is the start of the next SYNC line.
            EXPECT_EQ(SubLines[1].ToFrame, 1496);
            EXPECT_EQ(SubLines[1].Text, "\xEB\xAC\xB4\xEC\x8A\xA8 \xEC\x86\x8C\xEB\xA6\xAC");
        } else if (file == "korean_railgun24_utf8bom.smi") {
            EXPECT_EQ(SubLines[1].FromFrame, 96);
            EXPECT_EQ(SubLines[1].Text, "\xEB\xA0\x88\xEB\xB2\xA8 6?");  // on the SYNC line
            // A cleared entry keeps its place in the table, so the index counts SYNC lines, not
            // visible subtitles.
            EXPECT_EQ(SubLines[4].Text, "");                              // &nbsp;
        } else if (file == "mantas_nova_multiline.smi") {
            // Text on lines of its own; '<br/>' is a tag, not a line break,
            // and each '</P></SYNC>' line adds an empty line.
            EXPECT_TRUE(TableIs({{230, 308, "( clock ticking )|"},
                                 {308, 371, ""},
                                 {371, 434, "MAN:|When we think|of E equals m c-squared,|"},
                                 {434, -1, "we have this vision of Einstein||"}}));
        } else if (file == "tabbed_multilang_crlf.smi") {
            // Only blanks are trimmed: the tabs of the layout stay.
            EXPECT_EQ(SubLines[1].FromFrame, 62);
            // A line of tabs alone is not taken as empty: it adds its own "|" and the two tabs
            // after it.
            EXPECT_EQ(SubLines[1].Text, "\t\t\t[2.5s] Start|\t\t");
        }
    });
}

}  // namespace
}  // namespace subtrak
