/*
 * Pins down how a double is turned into text with a fixed number of decimals, and into an integer
 * counting units of the last decimal. The expected values fit a rounding in two steps: first to 18
 * significant digits, then to the decimals asked for, with halves going away from zero. Tables
 * drive both main tests, and the second one runs each row through both functions, so a change to
 * one rounding alone shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/FormatFixed.h"

namespace subtrak {
namespace {

struct TFixedCase {
    double Value;
    int Decimals;
    const char* Text;
};

TEST(FormatFixed, RoundsHalvesAwayFromZeroAndKeepsTheSign)
{
    // The row 1.0005 fixes the digit count: with 17 significant digits instead of 18 it would
    // become 1.0005 exactly and then round up to 1.001.
    const TFixedCase cases[] = {
        {2.5, 0, "3"},
        {0.4, 0, "0"},
        {-0.5, 0, "-1"},
        {-0.4, 0, "-0"},  // negative values keep their "-" even at zero
        {25, 3, "25.000"},
        {29.97, 3, "29.970"},
        {23.976, 3, "23.976"},
        {0.0001, 3, "0.000"},
        {0, 0, "0"},
        {-1, 0, "-1"},
        {99.5, 0, "100"},
        {100.4999, 0, "100"},
        {62.5, 0, "63"},
        {12.5, 0, "13"},
        {37.49, 0, "37"},
        {150.49, 0, "150"},
        {-2.5, 0, "-3"},
        {0.0005, 3, "0.001"},   // 0.000500000000000000010 rounds up either way
        {1.0005, 3, "1.000"},   // binary 1.00049999999999998934...: 18 digits give 1.00049999999999999
        {0.5, 0, "1"},
        {1e17 + 16, 0, "100000000000000016"},
        {1e18, 0, "1000000000000000000"},
        {1.2345678901234567e20, 0, "123456789012345668000"},  // digits past the 18th are 0
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {7, 2, "7.00"},
    };
    for (const TFixedCase& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), c.Text);
    }
}

TEST(FormatFixed, UsesExponentFormFromTwoToThe120)
{
    EXPECT_EQ(FormatFixed(0x1p120, 0), " 1.3E+0036");
    // The exponent form has one decimal whatever Decimals says, and a space stands where a
    // negative number has its sign.
    EXPECT_EQ(FormatFixed(-0x1p120, 3), "-1.3E+0036");
    // The mantissa 9.96 rounds to 10.0, so the carry must move into the exponent.
    EXPECT_EQ(FormatFixed(9.96e36, 0), " 1.0E+0037");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 0), " 1.8E+0308");
    // Just below the limit the fixed form still holds, with 18 digits.
    EXPECT_EQ(FormatFixed(std::nextafter(0x1p120, 0), 0), "1329227995784915730000000000000000000");
}

TEST(FormatFixed, WritesInfinitiesAndNan)
{
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 0), "INF");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 3), "-INF");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 0), "NAN");
}

// RoundFixed is the number FormatFixed writes: the same roundings, the
// point left out.
TEST(RoundFixed, GivesTheNumberFormatFixedWrites)
{
    const struct {
        double Value;
        int Decimals;
        long long Units;
    } cases[] = {
        {2.5, 0, 3},
        {-0.5, 0, -1},
        {-0.4, 0, 0},
        {23.9764, 3, 23976},
        {23.9765, 3, 23977},
        {12.5015, 3, 12502},  // 12.50150000000000005... as a double
        {12.5025, 3, 12502},  // 12.50249999999999950...
        {0.0004999, 3, 0},
        {1000, 3, 1000000},
        {0.1 + 0.2, 17, 30000000000000004},
        {999999999999999.875, 3, 999999999999999875},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        std::string written = FormatFixed(c.Value, c.Decimals);
        // Without its point "23.976" reads as 23976, and "-0" reads as 0, which is why -0.4 has 0
        // units.
        written.erase(std::remove(written.begin(), written.end(), '.'), written.end());
        EXPECT_EQ(std::stoll(written), c.Units);  // the table holds what FormatFixed writes
        EXPECT_EQ(RoundFixed(c.Value, c.Decimals), c.Units);
    }
    // More than 18 digits, no digits at all.
    EXPECT_EQ(RoundFixed(1e18, 0), std::nullopt);
    // Three decimals make this 10^19, beyond a 64-bit integer; 1e18 above would fit one, but its
    // nineteen digits are refused too.
    EXPECT_EQ(RoundFixed(1e16, 3), std::nullopt);
    EXPECT_EQ(RoundFixed(std::numeric_limits<double>::infinity(), 3), std::nullopt);
    EXPECT_EQ(RoundFixed(std::numeric_limits<double>::quiet_NaN(), 3), std::nullopt);
}

}  // namespace
}  // namespace subtrak
