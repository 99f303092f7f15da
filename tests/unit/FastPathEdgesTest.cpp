// The quick ways that common inputs take must give exactly what the general
// way gives: a short number is read without std::from_chars, a time of the
// form hh:mm:ss,ttt in one pass, a case-blind search scans eight bytes at a
// time. These cases stand at the edges where a
// quick way stops applying or could misread a byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/TimeCode.h"
#include "model/Strings.h"

namespace subtrak {
namespace {

// glibc's strtod rounds correctly, so it is the measure here.
TEST(FastPathEdges, ShortNumbersReadAsCorrectlyRoundedAsLongOnes)
{
    const char* const texts[] = {
        "0", "-0", "-0.000", "1.5", "0.1", "0.3", "59.999", "01.001",
        "123456789012345",       // 15 significant digits: the quick way
        "1234567890123456",      // 16: the general way
        "0.000000000000001",     // leading zeros are not significant
        "999999999999999e22",    // the largest scale the quick way takes
        "999999999999999e23",    // one more
        "1e-22", "1e-23", "4.35e-20",
        "0.1234567890123456789", // more fraction digits than the quick way takes
        "9007199254740993",      // halfway between two doubles
        "-7.8125e-3",
    };
    for (const char* text : texts) {
        const TParsedReal parsed = ParseReal(text);
        ASSERT_EQ(parsed.ErrorPosition, 0) << text;
        const double expected = std::strtod(text, nullptr);
        // Bit for bit: -0 must stay -0.
        EXPECT_EQ(std::memcmp(&parsed.Value, &expected, sizeof expected), 0)
            << text << ": " << parsed.Value << " instead of " << expected;
    }
}

// Each part of a time of the common form is what ParseReal makes of it,
// bit for bit; a text that only nearly has the form fails or is read the
// general way.
TEST(FastPathEdges, CommonTimesSplitIntoWhatParseRealReads)
{
    struct TCase {
        std::string_view Text;
        double Hours, Minutes;
        std::string_view Seconds;  // as ParseReal is given it
    };
    const TCase cases[] = {
        {"00:00:00,000", 0, 0, "00.000"}, {"00:00:00,001", 0, 0, "00.001"},
        {"00:00:59,999", 0, 0, "59.999"}, {"12:34:56.789", 12, 34, "56.789"},
        {"99:99:99,999", 99, 99, "99.999"}, {"23:59:59,995", 23, 59, "59.995"},
        {"  01:02:03,500 ", 1, 2, "03.500"},  // blanks around it
        {"0:00:01,000", 0, 0, "01.000"},      // one digit short: the general way
        {"00:00:01,0001", 0, 0, "01.0001"},   // one digit more: the same
    };
    for (const TCase& c : cases) {
        double hours = -1, minutes = -1, seconds = -1;
        ASSERT_TRUE(SplitTime(c.Text, hours, minutes, seconds)) << c.Text;
        const double expected[] = {c.Hours, c.Minutes, ParseReal(c.Seconds).Value};
        const double parts[] = {hours, minutes, seconds};
        EXPECT_EQ(std::memcmp(parts, expected, sizeof parts), 0)
            << c.Text << ": " << hours << ' ' << minutes << ' ' << seconds << " instead of " << expected[0] << ' '
            << expected[1] << ' ' << expected[2];
    }
    for (const std::string_view text : {"00:00:01;000",    // not a decimal sign
                                        "00:0a:01,000",    // a letter where a digit belongs
                                        "00:00:01, 00",    // a blank inside the seconds
                                        "00:00:01,000x"}) {
        double hours = -1, minutes = -1, seconds = -1;
        EXPECT_FALSE(SplitTime(text, hours, minutes, seconds)) << text;
    }
}

TEST(FastPathEdges, CaseBlindSearchFindsTheFirstPlaceInEveryPosition)
{
    struct TCase {
        std::string_view Piece;
        std::string Text;
        std::size_t Position;
    };
    const TCase cases[] = {
        {"[END]", "[end]", 1},
        {"dialogue:", "xxxxxxxxxxxxDiAlOgUe:", 13},      // found in the second eight bytes
        {"DIALOGUE:", "Dialogue Dialogue: x", 10},        // a first near miss
        {"A", "\xC1\xE1" "a", 3},                          // Windows-1250 letters are no ASCII A
        {"a", "[{@`", 0},                                   // bytes one bit away from A and a
        {"z", "ZZ", 1},
        {"<SYNC", "<sYnC", 1},
        {"<SYNC", "<syn", 0},                              // longer than what is left
        {"MARKED=", std::string(64, 'm') + "marked=", 65},
        {"x", std::string(7, ' ') + "X", 8},              // the last byte of a word
        {"x", std::string(8, ' ') + "x", 9},              // the first byte of the next
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PosNoCase(c.Piece, c.Text), c.Position) << c.Piece << " in " << c.Text;
}

}  // namespace
}  // namespace subtrak
