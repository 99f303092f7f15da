/*
 * Checks that ImportAqTitle turns "-->> frame" markers and the text lines under them into rows of
 * the shared subtitle table. A marker ends the row before it and starts the next, so the last row
 * keeps the end -1. The error tests check the status, the line reported and the rows left where
 * the import stopped.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

const std::string WorkedExample =
    "-->> 000025\n"
    "Hello there.\n"
    "How are you?\n"
    "\n"
    "-->> 000100\n"
    "\n"
    "-->> 000125\n"
    "Fine[br]thanks.\n";

// Frames come straight from the file: no frame rate is needed, so none is set.
TEST(AqTitleImporter, WorkedExampleNeedsNoFrameRate)
{
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportAqTitle, WorkedExample, 0));
    EXPECT_TRUE(TableIs({{25, 100, "Hello there.|How are you?"}, {100, 125, ""}, {125, -1, "Fine|thanks."}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(AqTitleImporter, BadFrameNumberStopsAtItsLineNumber)
{
    std::string bytes = WorkedExample;
    // Only the third marker holds these digits, so the two before it stay good.
    bytes.replace(bytes.find("000125"), 6, "00012S");
    TScriptedServices ui;
    EXPECT_FALSE(ImportBytes(ImportAqTitle, bytes, 0));
    // The third row is opened before its number is read, so it stands at -1, -1. Row 2 keeps the
    // end -1 because the number that would have closed it failed.
    EXPECT_TRUE(TableIs({{25, 100, "Hello there.|How are you?"}, {100, -1, ""}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid frame number format: \"00012S\"");
    ExpectLineError(ui, 7, "-->> 00012S");
}

TEST(AqTitleImporter, EdgeCases)
{
    // 1e2 is read as 100. In the case of blank text lines, the one before "Hi" adds nothing but
    // the one after it adds a separator, giving "Hi|".
    ExpectTables(ImportAqTitle, {
        {"lines before the first marker are dropped", "Title\nby me\n-->> 5\nHi\n", {{5, -1, "Hi"}}},
        {"a marker may stand anywhere in a line", "-->> 5\nHi\nnow -->> 9\nBye\n", {{5, 9, "Hi"}, {9, -1, "Bye"}}},
        {"a comment holding the marker is no marker", "-->> 5\nHi\n;-->> 9\nBye\n", {{5, -1, "Hi|Bye"}}},
        {"numbers are stored as written", "-->> 12.5\n-->> 1e2\n-->> -3\n-->>+000007\n",
         {{12.5, 100, ""}, {100, -3, ""}, {-3, 7, ""}, {7, -1, ""}}},
        {"frames in any order", "-->> 50\na\n-->> 10\nb\n", {{50, 10, "a"}, {10, -1, "b"}}},
        {"text lines that clean to nothing", "-->> 1\n  \nHi\n  \n", {{1, -1, "Hi|"}}},
        {"no marker at all imports nothing", "Title\n;comment\n\n", {}},
    }, 0);
}

struct TErrorCase {
    const char* Name;
    std::string Bytes;
    int Count;
    int LineNumber;
    std::string Line;
    std::string FrameText;
};

TEST(AqTitleImporter, FormatErrors)
{
    const TErrorCase cases[] = {
        {"nothing after the arrow", "\n;c\n-->>   \n", 1, 3, "-->>   ", ""},
        {"letters in the number", "-->> 1\nHi\n-->> 12a\n", 2, 3, "-->> 12a", "12a"},
        {"a text line holding the marker", "-->> 1\nSee -->> there\n", 2, 2, "See -->> there", "there"},
        {"a blank inside the number", "-->> 1 2\n", 1, 1, "-->> 1 2", "1 2"},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_FALSE(ImportBytes(ImportAqTitle, c.Bytes, 0));
        EXPECT_EQ(SubLineCount, c.Count);
        // Rows start at 1 and Count includes the failing one, so this is the row whose number
        // could not be read.
        EXPECT_EQ(SubLines[c.Count].FromFrame, -1);
        EXPECT_EQ(ui.Status, "Invalid frame number format: \"" + c.FrameText + "\"");
        ExpectLineError(ui, c.LineNumber, c.Line);
    }
}

TEST(AqTitleImporter, TableCap)
{
    // Each block ends in an empty line, which must not add a separator after "Second".
    ExpectCap(ImportAqTitle, "Title\n",
              [](int i) { return "-->> " + std::to_string(i) + "\nLine " + std::to_string(i) + "\nSecond\n\n"; },
              {2500, -1, "Line 2500|Second"});
}

TEST(AqTitleImporter, RealFiles)
{
    // No real AQTitle file has been found yet; the folder may be empty.
    ExpectCorpus("aqtitle", {});
}

}  // namespace
}  // namespace subtrak
