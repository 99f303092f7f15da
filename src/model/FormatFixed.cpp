#include "model/FormatFixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace subtrak {

namespace {

constexpr int SignificantDigits = 18;

// The decimal digits of |value| (value finite and not 0) rounded to 18
// significant digits, halves away from zero, as digits d0..d17 and the
// decimal exponent of d0.
struct TDecimal {
    std::string Digits;  // exactly 18 digits, the first not 0
    int Exponent = 0;    // |value| ~ d0.d1d2... * 10^Exponent
};

TDecimal RoundTo18Digits(double magnitude)
{
    // Rounding half away from zero at the 19th digit needs only to know
    // whether the exact 19th digit is 5 or more. "%.40e" shows it exactly
    // unless a carry from the rounding at the 41st digit ran up to it, which
    // leaves only zeros after it; then the exact expansion (never more than
    // 767 significant digits) decides.
    char shortBuffer[64];
    std::snprintf(shortBuffer, sizeof shortBuffer, "%.40e", magnitude);
    std::string_view text = shortBuffer;
    std::string exact;
    constexpr std::size_t AfterNineteenth = 2 + SignificantDigits;  // "d." then d1..d18
    if (text.substr(AfterNineteenth, 40 - SignificantDigits).find_first_not_of('0') == std::string_view::npos) {
        exact.resize(1024);
        const int length = std::snprintf(exact.data(), exact.size(), "%.780e", magnitude);
        exact.resize(static_cast<std::size_t>(length));
        text = exact;
    }
    // text: d.ddddd...e[+-]xx
    const std::size_t ePos = text.find('e');
    std::string mantissa;
    mantissa.reserve(ePos);
    mantissa += text[0];
    mantissa.append(text.substr(2, ePos - 2));
    int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

    TDecimal result;
    result.Digits = mantissa.substr(0, SignificantDigits);
    if (mantissa[SignificantDigits] >= '5') {
        int i = SignificantDigits - 1;
        while (i >= 0 && result.Digits[static_cast<std::size_t>(i)] == '9')
            result.Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++result.Digits[static_cast<std::size_t>(i)];
        } else {
            result.Digits.insert(result.Digits.begin(), '1');
            result.Digits.pop_back();
            ++exponent;
        }
    }
    result.Exponent = exponent;
    return result;
}

// Adds one unit to the last digit of a decimal digit string.
void Increment(std::string& digits)
{
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
}

std::string ExponentForm(bool negative, double magnitude)
{
    TDecimal decimal = RoundTo18Digits(magnitude);
    std::string two = decimal.Digits.substr(0, 2);
    if (decimal.Digits[2] >= '5') {
        Increment(two);
        if (two.size() > 2) {
            two.pop_back();
            ++decimal.Exponent;
        }
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "%c%04d", decimal.Exponent < 0 ? '-' : '+',
                  std::abs(decimal.Exponent));
    std::string result(1, negative ? '-' : ' ');
    result += two[0];
    result += '.';
    result += two[1];
    result += 'E';
    result += exponentText;
    return result;
}

// The digits of `magnitude` (finite, not negative, below 2^120) rounded to
// 18 significant digits, then to `decimals` places with halves away from
// zero, times 10^decimals and without leading zeros: "" when that is 0.
std::string ScaledDigits(double magnitude, int decimals)
{
    std::string scaled;
    if (magnitude != 0) {
        const TDecimal decimal = RoundTo18Digits(magnitude);
        // |value| = Digits * 10^(Exponent - 17); shift to 10^-decimals.
        const int shift = decimal.Exponent - (SignificantDigits - 1) + decimals;
        if (shift >= 0) {
            scaled = decimal.Digits + std::string(static_cast<std::size_t>(shift), '0');
        } else {
            const std::size_t dropped = static_cast<std::size_t>(-shift);
            if (dropped <= decimal.Digits.size()) {
                scaled = decimal.Digits.substr(0, decimal.Digits.size() - dropped);
                if (decimal.Digits[decimal.Digits.size() - dropped] >= '5')
                    Increment(scaled);
            }
            // More digits dropped than there are: the first dropped digit is
            // a leading 0, so the value rounds to 0.
        }
    }
    const std::size_t firstNonZero = scaled.find_first_not_of('0');
    scaled = firstNonZero == std::string::npos ? std::string() : scaled.substr(firstNonZero);
    return scaled;
}

}  // namespace

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (decimals < 0)
        decimals = 0;

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    if (magnitude >= 0x1p120)
        return ExponentForm(negative, magnitude);

    // Whole numbers below 10^18 have at most 18 digits, so neither rounding
    // changes them: the common case of frame numbers takes this short way.
    if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
        char digits[24];
        char* end = digits;
        if (negative)
            *end++ = '-';
        end = std::to_chars(end, digits + sizeof digits, static_cast<std::uint64_t>(magnitude)).ptr;
        std::string result(digits, end);
        if (decimals > 0) {
            result += '.';
            result.append(static_cast<std::size_t>(decimals), '0');
        }
        return result;
    }

    std::string result = negative ? "-" : "";
    std::string scaled = ScaledDigits(magnitude, decimals);

    const std::size_t places = static_cast<std::size_t>(decimals);
    if (scaled.size() <= places)
        scaled.insert(scaled.begin(), places + 1 - scaled.size(), '0');
    result.append(scaled, 0, scaled.size() - places);
    if (decimals > 0) {
        result += '.';
        result.append(scaled, scaled.size() - places, places);
    }
    return result;
}

std::optional<std::int64_t> RoundFixed(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 0x1p120)
        return std::nullopt;
    const std::string scaled = ScaledDigits(std::fabs(value), std::max(decimals, 0));
    if (scaled.size() > static_cast<std::size_t>(SignificantDigits))
        return std::nullopt;
    std::int64_t units = 0;
    std::from_chars(scaled.data(), scaled.data() + scaled.size(), units);
    return value < 0 ? -units : units;
}

}  // namespace subtrak
