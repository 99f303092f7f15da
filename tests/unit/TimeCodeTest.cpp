#include "convert/TimeCode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <string_view>

#include "TestSupport.h"

namespace subtrak {
namespace {

// Installs a recorder of status texts for each test and removes it after.
class TimeCodeTest : public ::testing::Test {
protected:
    testing::TScriptedServices Recorder;
};

constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(ParseReal, ReadsTheOneNumberSyntaxAndNamesWhereItFails)
{
    struct TCase {
        std::string_view Text;
        double Value;  // checked only when ErrorPosition is 0
        int ErrorPosition;
    };
    const TCase cases[] = {
        {"", 0, 1},
        {"12", 12, 0},
        {" 12", 12, 0},
        {"12 ", 0, 3},     // trailing blank
        {"-1.5e2", -150, 0},
        {"+.5", 0.5, 0},
        {".", 0, 0},       // a mantissa without digits is 0
        {"-.", 0, 0},
        {"E5", 0, 0},
        {"1.", 1, 0},
        {"1,5", 0, 2},     // only "." is a decimal point
        {"-", 0, 2},       // nothing after the sign: length + 1
        {"   ", 0, 4},
        {"  +", 0, 4},
        {"1e", 0, 3},
        {"1e+", 0, 4},
        {"1e-x", 0, 4},    // the digit should stand where the "x" is
        {"12a", 0, 3},
        {"1..2", 0, 3},    // second "."
        {"+-1", 0, 2},     // second sign
        {"1e5e5", 0, 4},
        {"\t1", 0, 1},     // only code 32 is skipped
        {"1 2", 0, 2},
        {"0x10", 0, 2},    // no hexadecimal
        {"inf", 0, 1},     // no spelled-out values
        {"nan", 0, 1},
        {"1E+05", 1e5, 0},
        {"000123.4500e-2", 1.2345, 0},
        {"0.00001e5", 1, 0},
    };
    for (const TCase& c : cases) {
        const TParsedReal parsed = ParseReal(c.Text);
        EXPECT_EQ(parsed.ErrorPosition, c.ErrorPosition) << '"' << c.Text << '"';
        if (c.ErrorPosition == 0 && parsed.ErrorPosition == 0) {
            EXPECT_EQ(parsed.Value, c.Value) << '"' << c.Text << '"';
        }
    }
}

// A typed frame rate: what ParseReal reads keeps its value; of what it
// fails on, only a single decimal comma is read, as a point.
TEST(ParseFrameRate, TakesADecimalCommaWhereParseRealFails)
{
    struct TCase {
        std::string_view Text;
        double Value;  // checked only when ErrorPosition is 0
        int ErrorPosition;
    };
    const TCase cases[] = {
        {"23.976", 23.976, 0},
        {"23,976", 23.976, 0},  // a comma locale's 23.976
        {"25,000", 25, 0},
        {" 29,97", 29.97, 0},
        {"25,", 25, 0},
        {",5", 0.5, 0},
        {"2,5e1", 25, 0},
        {"1,000.5", 0, 2},      // a point beside it: not a decimal comma
        {"2,9,97", 0, 2},       // two commas
        {"25,0x", 0, 3},        // not a number with a point either: ParseReal's own position
        {"abc", 0, 1},
        {"", 0, 1},
        {",", 0, 0},            // zero, as "." alone: no rate, the dialog asks again
    };
    for (const TCase& c : cases) {
        const TParsedReal parsed = ParseFrameRate(c.Text);
        EXPECT_EQ(parsed.ErrorPosition, c.ErrorPosition) << '"' << c.Text << '"';
        if (c.ErrorPosition == 0 && parsed.ErrorPosition == 0) {
            EXPECT_EQ(parsed.Value, c.Value) << '"' << c.Text << '"';
        }
    }
}

TEST(ParseReal, RoundsCorrectlyToTheNearestDouble)
{
    struct TCase {
        std::string Text;
        double Value;
    };
    const TCase cases[] = {
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // halfway: to the even one
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1.7976931348623157e308", DBL_MAX},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        // Just above and just below half the smallest double.
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", 0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        // Many digits on either side of the point.
        {"1" + std::string(400, '0') + "e-400", 1},
        {"0." + std::string(400, '0') + "25e401", 2.5},
        {"-0." + std::string(5000, '0') + "1e5001", -1},
    };
    for (const TCase& c : cases) {
        const TParsedReal parsed = ParseReal(c.Text);
        ASSERT_EQ(parsed.ErrorPosition, 0) << c.Text;
        EXPECT_EQ(parsed.Value, c.Value) << c.Text;
    }
}

TEST(ParseReal, NumbersBeyondTheRangeBecomeInfinityOrZero)
{
    struct TCase {
        std::string_view Text;
        double Value;
    };
    const TCase cases[] = {
        {"1e400", Inf},
        {"-1e400", -Inf},
        {"1.7976931348623159e308", Inf},  // rounds past the largest double
        {"1e-400", 0},
        {"-1e-400", 0},
        {"1e999999999999999999999", Inf},
        {"-1e999999999999999999999", -Inf},
        {"1e-999999999999999999999", 0},
        {"0e999999999999999999999", 0},
        {"1e+99999999999999999999999999999999999999999999999999", Inf},
    };
    for (const TCase& c : cases) {
        const TParsedReal parsed = ParseReal(c.Text);
        ASSERT_EQ(parsed.ErrorPosition, 0) << c.Text;
        EXPECT_EQ(parsed.Value, c.Value) << c.Text;
    }
}

TEST_F(TimeCodeTest, SplitTimeTakesPartsFromTheRight)
{
    struct TCase {
        std::string_view Text;
        double Hours, Minutes, Seconds;
    };
    const TCase cases[] = {
        {"01:02:03,5", 1, 2, 3.5},
        {"1:30", 0, 1, 30},
        {"90", 0, 0, 90},
        {"1:2:3:4", 2, 3, 4},           // left of the third colon is ignored
        {" 0:00:05.25 ", 0, 0, 5.25},
        {"1: 05", 0, 1, 5},             // a blank may start a part
        {"-0:00:02", -0.0, 0, 2},       // the sign is the hours' own
        {"1.5:0:75", 1.5, 0, 75},       // no ranges
        {"", 0, 0, 0},
        {"   ", 0, 0, 0},
    };
    for (const TCase& c : cases) {
        double hours = -1, minutes = -1, seconds = -1;
        ASSERT_TRUE(SplitTime(c.Text, hours, minutes, seconds, &Recorder)) << '"' << c.Text << '"';
        EXPECT_EQ(hours, c.Hours) << '"' << c.Text << '"';
        EXPECT_EQ(minutes, c.Minutes) << '"' << c.Text << '"';
        EXPECT_EQ(seconds, c.Seconds) << '"' << c.Text << '"';
    }
    EXPECT_TRUE(Recorder.StatusTexts.empty());
}

TEST_F(TimeCodeTest, TimeToFrameRoundsHalvesToEven)
{
    struct TCase {
        std::string_view Text;
        double Rate;
        double Frame;
    };
    const TCase cases[] = {
        {"00:00:00,500", 25, 12},     // 12.5
        {"00:00:01,500", 25, 38},     // 37.5
        {"00:00:02,500", 25, 62},     // 62.5
        {"01:02:03,5", 25, 93088},    // 93087.5
        {"00:01:00,000", 23.976, 1439},  // 1438.56
        {"1:30", 25, 2250},
        {"90", 25, 2250},
        {"1:2:3:4", 25, 184600},
        {" 0:00:05.25 ", 25, 131},    // 131.25
        {"-1:00:00", 25, -90000},
        {"-0:00:02", 25, -50},        // the minus negates the whole time
        {"-00:00:06,843", 23.976, -164},  // -164.07
        {" -00:00:02,850", 23.976, -68},  // -68.33, after a blank
        {"-1:-30", 25, -2250},        // parts' own signs are taken as magnitudes
        {"0:-1:00", 25, -1500},       // a minus inside belongs to its part
        {"", 25, 0},
        {"   ", 25, 0},
        {"1e400", 25, Inf},           // an infinity stays one
        {"-1e400:0", 25, -Inf},
    };
    for (const TCase& c : cases) {
        double frame = -7;
        ASSERT_TRUE(TimeToFrame(c.Text, frame, c.Rate, &Recorder)) << '"' << c.Text << '"';
        EXPECT_EQ(frame, c.Frame) << '"' << c.Text << '"';
    }
    EXPECT_TRUE(Recorder.StatusTexts.empty());
}

TEST_F(TimeCodeTest, UnreadableClockTimeQuotesTheCallersTextAndKeepsTheFrame)
{
    const std::string_view texts[] = {
        " 12:aa ",        // quoted with its blanks
        "0:00:05 .25",    // a blank inside a part
        "\t0:00:05",      // a tab is not trimmed
        "1::05",          // an empty part between colons
        "1:05:",          // an empty part after the last colon
        "00:00:01,5,0",   // only the first comma is a decimal point; quoted unchanged
        "12:aa:00:00",
    };
    for (const std::string_view text : texts) {
        Recorder.StatusTexts.clear();
        double frame = 77;
        EXPECT_FALSE(TimeToFrame(text, frame, 25, &Recorder)) << '"' << text << '"';
        EXPECT_EQ(frame, 77) << '"' << text << '"';
        ASSERT_EQ(Recorder.StatusTexts.size(), 1U) << '"' << text << '"';
        EXPECT_EQ(Recorder.StatusTexts[0], "Invalid time format (hh:mm:ss,ttt): \"" + std::string(text) + "\"");
    }
}

TEST_F(TimeCodeTest, MsToFrameScalesMillisecondsAndRoundsHalvesToEven)
{
    struct TCase {
        std::string_view Text;
        double Frame;
    };
    const TCase cases[] = {
        {" 500 ", 12},    // 12.5
        {"1500", 38},     // 37.5
        {"2500", 62},     // 62.5
        {"1.5e3", 38},
        {"-500", -12},    // -12.5
        {"1e400", Inf},
    };
    for (const TCase& c : cases) {
        double frame = -7;
        ASSERT_TRUE(MsToFrame(c.Text, frame, 25, &Recorder)) << '"' << c.Text << '"';
        EXPECT_EQ(frame, c.Frame) << '"' << c.Text << '"';
    }
    EXPECT_TRUE(Recorder.StatusTexts.empty());
}

TEST_F(TimeCodeTest, UnreadableMillisecondsQuoteTheTrimmedTextAndKeepTheFrame)
{
    struct TCase {
        std::string_view Text;
        std::string_view Quoted;
    };
    const TCase cases[] = {
        {" 5x ", "5x"},
        {"", ""},       // the empty text is no number
        {"   ", ""},
        {"1:00", "1:00"},
        {"5,5", "5,5"},
    };
    for (const TCase& c : cases) {
        Recorder.StatusTexts.clear();
        double frame = 77;
        EXPECT_FALSE(MsToFrame(c.Text, frame, 25, &Recorder)) << '"' << c.Text << '"';
        EXPECT_EQ(frame, 77) << '"' << c.Text << '"';
        ASSERT_EQ(Recorder.StatusTexts.size(), 1U) << '"' << c.Text << '"';
        EXPECT_EQ(Recorder.StatusTexts[0], "Invalid time format (milliseconds): \"" + std::string(c.Quoted) + "\"");
    }
}

}  // namespace
}  // namespace subtrak
