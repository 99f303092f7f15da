// Fixed-point text of a double, the one way the program writes numbers:
// frame numbers with no decimals (grid and MicroDVD file) and the frame rate
// with three (the success message).
//
// The magnitude is first rounded to 18 significant decimal digits; that
// decimal form is then rounded to `decimals` places, an exact half going
// away from zero:
//   FormatFixed(2.5, 0)   == "3"      FormatFixed(0.4, 0)  == "0"
//   FormatFixed(-0.5, 0)  == "-1"     FormatFixed(-0.4, 0) == "-0"  (sign kept)
//   FormatFixed(25, 3)    == "25.000" FormatFixed(29.97, 3) == "29.970"
//   FormatFixed(0.1 + 0.2, 17): 0.30000000000000004440... rounds to the 18
//   digits 0.300000000000000044 first, so the text is "0.30000000000000004".
// A negative value always gets "-", also when it rounds to zero. Integer
// digits beyond the 18th significant one are written as 0. From 2^120 on the
// magnitude is written in exponent form instead: "-" or " ", one digit, ".",
// one digit, "E", the exponent's sign and four digits (" 1.3E+0036").
// Infinities and NaN, which no subtitle time should produce but a hostile
// file can, give "INF", "-INF" and "NAN".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace subtrak {

std::string FormatFixed(double value, int decimals);

// The number FormatFixed writes, as a count of 10^-decimals: the same two
// roundings without the text. RoundFixed(23.9764, 3) == 23976 where
// FormatFixed(23.9764, 3) == "23.976"; RoundFixed(-0.5, 0) == -1. Nothing for
// infinities, NaN and counts of more than 18 digits.
std::optional<std::int64_t> RoundFixed(double value, int decimals);

}  // namespace subtrak
