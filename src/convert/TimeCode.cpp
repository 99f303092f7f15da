#include "convert/TimeCode.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#include "convert/TextCleanup.h"
#include "model/MessageServices.h"

namespace subtrak {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A 0-based index as the 1-based error position. A text longer than an int
// can count still fails: the position saturates rather than wrapping to 0,
// which would read as success.
TParsedReal FailAt(std::size_t index)
{
    const std::size_t position = index + 1;
    return {0, position > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(position)};
}

// Beyond these decimal exponents of the first significant digit a double
// holds only an infinity (the largest double is about 1.8e308) or a zero (the
// smallest is about 4.9e-324, and anything below half of it rounds to 0).
// Between them the exact value is left to std::from_chars.
constexpr std::int64_t OverflowExponent = 309;
constexpr std::int64_t UnderflowExponent = -325;

// Exponent digits beyond this bound cannot change the outcome: the mantissa
// has fewer digits than a string can hold, far fewer than 10^15.
constexpr std::int64_t ExponentCap = 1'000'000'000'000'000;

// The value of the digits (integer part, then fraction) times ten to
// `exponent`, when it can be had exactly with one correctly rounded operation:
// with at most 15 significant digits the digits make an integer that a double
// holds exactly, every power of ten up to 10^22 is exact, and IEEE division
// and multiplication round correctly, so m / 10^k or m * 10^k is the written
// number correctly rounded, as std::from_chars would give it. Nothing when
// the number is longer or its scale larger.
std::optional<double> ShortDecimalValue(std::string_view integerDigits, std::string_view fractionDigits,
                                        std::int64_t exponent)
{
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t MaxPower = 22;
    constexpr int MaxDigits = 15;
    const std::int64_t scale = exponent - static_cast<std::int64_t>(fractionDigits.size());
    if (scale < -MaxPower || scale > MaxPower)
        return std::nullopt;
    std::uint64_t mantissa = 0;
    int significant = 0;
    for (const std::string_view part : {integerDigits, fractionDigits}) {
        for (const char c : part) {
            if (mantissa != 0 || c != '0') {
                if (++significant > MaxDigits)
                    return std::nullopt;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    const double m = static_cast<double>(mantissa);
    return scale < 0 ? m / PowersOfTen[-scale] : m * PowersOfTen[scale];
}

// "hh:mm:ss,ttt" or "hh:mm:ss.ttt", blanks around it, the form of nearly
// every SubRip and SubViewer time, read in one pass into the values the
// general way below gives: ParseReal takes "hh" and "mm" as whole numbers
// and "ss.ttt" as (ss * 1000 + ttt) / 1000, rounded once. False for any
// other text, which then goes the general way.
bool SplitCommonTime(std::string_view t, double& hours, double& minutes, double& seconds)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (t.size() != 12 || t[2] != ':' || t[5] != ':' || (t[8] != ',' && t[8] != '.'))
        return false;
    unsigned value[12];
    bool digits = true;
    for (const std::size_t at : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        value[at] = static_cast<unsigned>(static_cast<unsigned char>(t[at])) - '0';
        digits = digits && value[at] <= 9;
    }
    if (!digits)
        return false;
    hours = value[0] * 10 + value[1];
    minutes = value[3] * 10 + value[4];
    seconds = static_cast<double>((value[6] * 10 + value[7]) * 1000 + value[9] * 100 + value[10] * 10 + value[11]) /
              1000;
    return true;
}

}  // namespace

TParsedReal ParseReal(std::string_view text)
{
    if (text.empty())
        return FailAt(0);
    const std::size_t n = text.size();
    std::size_t at = 0;
    while (at < n && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < n && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == n)
        return FailAt(n);

    const std::size_t integerBegin = at;
    while (at < n && IsDigit(text[at]))
        ++at;
    const std::string_view integerDigits = text.substr(integerBegin, at - integerBegin);
    std::string_view fractionDigits;
    if (at < n && text[at] == '.') {
        const std::size_t fractionBegin = ++at;
        while (at < n && IsDigit(text[at]))
            ++at;
        fractionDigits = text.substr(fractionBegin, at - fractionBegin);
    }

    std::int64_t exponent = 0;
    if (at < n && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool exponentNegative = false;
        if (at < n && (text[at] == '+' || text[at] == '-')) {
            exponentNegative = text[at] == '-';
            ++at;
        }
        if (at == n || !IsDigit(text[at]))
            return FailAt(at);
        while (at < n && IsDigit(text[at])) {
            if (exponent < ExponentCap)
                exponent = exponent * 10 + (text[at] - '0');
            ++at;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (at != n)
        return FailAt(at);

    // The common case, a short number such as a part of a time, takes the
    // quick way; the result is the same.
    if (const std::optional<double> value = ShortDecimalValue(integerDigits, fractionDigits, exponent))
        return {negative ? -*value : *value, 0};

    // The value. The digits, integer part then fraction, without leading
    // zeros; the decimal exponent of the first one follows from where it
    // stands relative to the point.
    const double signedZero = negative ? -0.0 : 0.0;
    const std::size_t leadingZeros = integerDigits.find_first_not_of('0');
    std::string_view significant;
    std::int64_t firstExponent = 0;
    if (leadingZeros != std::string_view::npos) {
        significant = integerDigits.substr(leadingZeros);
        firstExponent = static_cast<std::int64_t>(significant.size()) - 1;
    } else {
        const std::size_t fractionZeros = fractionDigits.find_first_not_of('0');
        if (fractionZeros == std::string_view::npos)
            return {signedZero, 0};  // no digit but zeros, or no digit at all
        firstExponent = -static_cast<std::int64_t>(fractionZeros) - 1;
    }
    firstExponent += exponent;
    if (firstExponent >= OverflowExponent)
        return {negative ? -HUGE_VAL : HUGE_VAL, 0};
    if (firstExponent <= UnderflowExponent)
        return {signedZero, 0};

    // A normalised copy that std::from_chars reads the same way everywhere
    // (it ignores the locale) and rounds correctly: [-]d.ddd...e<exponent>.
    std::string normal;
    normal.reserve(integerDigits.size() + fractionDigits.size() + 16);
    if (negative)
        normal += '-';
    if (!significant.empty()) {
        normal += significant[0];
        normal += '.';
        normal.append(significant.substr(1));
        normal.append(fractionDigits);
    } else {
        const std::string_view rest = fractionDigits.substr(fractionDigits.find_first_not_of('0'));
        normal += rest[0];
        normal += '.';
        normal.append(rest.substr(1));
    }
    normal += 'e';
    normal += std::to_string(firstExponent);

    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Near the ends of the range: past the largest double or below half
        // the smallest one.
        value = firstExponent > 0 ? (negative ? -HUGE_VAL : HUGE_VAL) : signedZero;
    }
    return {value, 0};
}

TParsedReal ParseFrameRate(std::string_view text)
{
    const TParsedReal parsed = ParseReal(text);
    if (parsed.ErrorPosition == 0)
        return parsed;
    // A decimal comma is one comma with no point anywhere; with a point
    // beside it a comma would be a thousands separator, which no rate has.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        text.find('.') != std::string_view::npos)
        return parsed;
    std::string pointed(text);
    pointed[comma] = '.';
    const TParsedReal retried = ParseReal(pointed);
    return retried.ErrorPosition == 0 ? retried : parsed;
}

bool SplitTime(std::string_view text, double& hours, double& minutes, double& seconds, TMessageServices* shown)
{
    if (SplitCommonTime(text, hours, minutes, seconds))
        return true;
    std::string t = TrimSpaces(text);
    if (const std::size_t comma = t.find(','); comma != std::string::npos)
        t[comma] = '.';

    hours = 0;
    minutes = 0;
    seconds = 0;
    // Parts are taken from the right: a text "m:s" or "s" leaves the higher
    // parts at 0, and anything left of a third colon is ignored.
    double* const parts[] = {&seconds, &minutes, &hours};
    std::string_view rest = t;
    for (double* part : parts) {
        if (rest.empty())
            break;
        std::string_view piece = rest;
        if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
            piece = rest.substr(colon + 1);
            rest = rest.substr(0, colon);
        } else {
            rest = {};
        }
        const TParsedReal parsed = ParseReal(piece);
        if (parsed.ErrorPosition != 0) {
            if (shown)
                shown->SetStatusText("Invalid time format (hh:mm:ss,ttt): \"" + std::string(text) + "\"");
            return false;
        }
        *part = parsed.Value;
    }
    return true;
}

bool TimeToFrame(std::string_view text, double& frame, double rate, TMessageServices* shown)
{
    TClockTime time;
    if (!ReadClockTime(text, time, rate, shown))
        return false;
    frame = time.Frame;
    return true;
}

double FrameToMs(double frame, const TFilmRate& rate)
{
    if (rate.Numerator <= 0 || rate.Denominator <= 0 || !std::isfinite(frame))
        return std::nan("");
    const std::int64_t num = rate.Numerator;
    const std::int64_t perFrame = 1000 * static_cast<std::int64_t>(rate.Denominator);
    // |frame * perFrame * 2 + num| stays below 2^62.
    constexpr double Safe = 4.0e18;
    if (frame == std::floor(frame) && std::fabs(frame) * static_cast<double>(perFrame) * 2 < Safe) {
        const std::int64_t twice = 2 * static_cast<std::int64_t>(frame) * perFrame + num;
        const std::int64_t divisor = 2 * num;
        std::int64_t quotient = twice / divisor;
        if (twice % divisor != 0 && twice < 0)
            --quotient;  // the floor, also below 0
        return static_cast<double>(quotient);
    }
    return std::floor(frame * static_cast<double>(perFrame) / static_cast<double>(num) + 0.5);
}

double SecondsToMs(double seconds)
{
    return std::round(seconds * 1000);
}

bool ReadClockTime(std::string_view text, TClockTime& time, double rate, TMessageServices* shown)
{
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    if (!SplitTime(text, hours, minutes, seconds, shown))
        return false;
    // A minus before the whole time negates all of it: '-00:00:06,843' is
    // 6.843 s before the start, as players read it, not -0 hours and 6.843
    // seconds after it.
    const std::size_t first = text.find_first_not_of(' ');
    const bool negative = first != std::string_view::npos && text[first] == '-';
    const double totalSeconds = negative ? -(std::fabs(hours) * 3600 + std::fabs(minutes) * 60 + std::fabs(seconds))
                                         : hours * 3600 + minutes * 60 + seconds;
    const double product = totalSeconds * rate;
    // nearbyint in the default rounding mode takes halves to the even
    // neighbour and keeps an infinity; nothing is converted to an integer
    // type, so no value is out of range.
    time.Frame = std::nearbyint(product);
    time.Ms = SecondsToMs(totalSeconds);
    return true;
}

bool MsToFrame(std::string_view text, double& frame, double rate, TMessageServices* shown)
{
    TClockTime time;
    if (!MsToFrame(text, time, rate, shown))
        return false;
    frame = time.Frame;
    return true;
}

bool MsToFrame(std::string_view text, TClockTime& time, double rate, TMessageServices* shown)
{
    const std::string t = TrimSpaces(text);
    const TParsedReal parsed = ParseReal(t);
    if (parsed.ErrorPosition != 0) {
        if (shown)
            shown->SetStatusText("Invalid time format (milliseconds): \"" + t + "\"");
        return false;
    }
    const double product = parsed.Value / 1000 * rate;
    time.Frame = std::nearbyint(product);
    time.Ms = std::round(parsed.Value);
    return true;
}

}  // namespace subtrak
