// The quick ways that common inputs take must give exactly what the general
// way gives: a short number is read without std::from_chars, a case-blind
// search scans eight bytes at a time. These cases stand at the edges where a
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
