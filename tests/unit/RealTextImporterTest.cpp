/*
 * Feeds the RealText importer small inputs and checks the entries, errors and table limit that
 * result. A time line opens an entry and ends the one before; its text may start on the same line
 * and go on below, joined by "|". Reading stops after the line that holds the window's end tag.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

TEST(RealTextImporter, WorkedExampleEndsAfterTheWindow)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportRealText,
                            "<window>\n"
                            "<Time begin=\"0:00:01.0\"/>Hello\n"
                            "\n"
                            "<Time begin=\"0:00:03.4\"/><b>First line</b>\n"
                            "Second line\n"
                            "<Time begin=\"0:00:06.0\"/>\n"
                            "</window>\n"
                            "<Time begin=\"0:00:09.0\"/>Not read\n"));
    // 3.4 s is 3.4 * 25 = frame 85. The empty line adds no "|" to Hello, and the window's end adds
    // none to an entry that has no text yet.
    EXPECT_TRUE(TableIs({{25, 85, "Hello"}, {85, 150, "First line|Second line"}, {150, -1, ""}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(RealTextImporter, EdgeCases)
{
    // A start without colons counts as seconds: "1" is frame 25 and "5" is 125.
    ExpectTables(ImportRealText, {
        {"only the first value is read", "<Time begin=\"0:00:01.0\" end=\"0:00:03.0\"/>Hi\n", {{25, -1, "Hi"}}},
        {"an unquoted value ends at the first /", "<time begin=0:00:01.0/>Hi<br>there\n", {{25, -1, "Hi|there"}}},
        {"a time line without > keeps all after the cut as text", "<Time begin=\"0:00:01.0\"\n",
         {{25, -1, "0:00:01.0\""}}},
        {"lines before the first time line are dropped", "<window type=\"generic\">\nTitle\n<TIME begin=\"1\"/>Hi\n",
         {{25, -1, "Hi"}}},
        {"a text line holding the window's end is added first", "<time begin=\"1\"/>\nBye</window>\nNot read\n",
         {{25, -1, "Bye"}}},
        {"a bare window end after text leaves a trailing |", "<time begin=\"1\"/>Hello\n</WINDOW>\n",
         {{25, -1, "Hello|"}}},
        {"the window's end before the first time line ends with an empty table",
         "<window></window>\n<time begin=\"1\"/>Hi\n", {}},
        {"start values in any order", "<time begin=\"5\"/>a\n<time begin=\"1\"/>b\n", {{125, 25, "a"}, {25, -1, "b"}}},
    });
}

TEST(RealTextImporter, FormatErrors)
{
    // Quotes anywhere in the line decide the cut; without them the value runs from the = to the
    // next /. So begin=2 is passed over for the quoted "hi", and the first case reads on into
    // </b>.
    ExpectTimeErrors(ImportRealText, "Invalid time format (hh:mm:ss,ttt): ", {
        {"an unquoted value runs to a / in the text", "<window>\n\n<Time begin=0:00:01.0>Hi</b>\n", 1, 3,
         "<Time begin=0:00:01.0>Hi</b>", "0:00:01.0>Hi<"},
        {"a quote after the tag decides the cut", "<time begin=\"1\"/>a\n<time begin=2/>Say \"hi\"\n", 2, 2,
         "<time begin=2/>Say \"hi\"", "hi"},
    });
}

TEST(RealTextImporter, TableCap)
{
    ExpectCap(ImportRealText, "<window>\n",
              [](int i) {
                  // The start is i seconds, left undivided into minutes: 0:2500 gives 2500 * 25 =
                  // 62500, the start expected of the last entry.
                  return "<time begin=\"0:" + std::to_string(i) + "\"/>Line " + std::to_string(i) + "\nSecond\n";
              },
              {62500, -1, "Line 2500|Second"});
}

}  // namespace
}  // namespace subtrak
