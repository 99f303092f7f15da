#include "commands/Retime.h"

#include <cmath>
#include <cstdint>
#include <numeric>

#include "convert/TimeCode.h"

namespace subtrak {

namespace {

// Reduces a fraction whose terms are above 0.
void Reduce(std::int64_t& numerator, std::int64_t& denominator)
{
    const std::int64_t divisor = std::gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
}

// numerator / denominator (denominator above 0) rounded to the nearest whole
// number, an exact half to the even one.
std::int64_t DivideToEven(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    // Division truncates towards zero: make the remainder 0 or positive.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    // remainder * 2 compared without overflow: remainder < denominator.
    const std::int64_t rest = denominator - remainder;
    if (remainder > rest || (remainder == rest && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// a * b for factors of 0 or more, or nothing where it does not fit.
std::optional<std::int64_t> Multiply(std::int64_t a, std::int64_t b)
{
    if (a != 0 && b > INT64_MAX / a)
        return std::nullopt;
    return a * b;
}

constexpr std::int64_t MaxRateThousandths = 1000 * 1000;

// Frames from 2^53 on are no longer whole numbers one apart.
constexpr double MaxExactFrame = 9007199254740992.0;

}  // namespace

std::string TRateFraction::Text() const
{
    const double value = static_cast<double>(Numerator) / static_cast<double>(Denominator);
    std::string text = OfferedRate(value).Text();
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::optional<TRateFraction> OfferedFraction(TOfferedRate rate)
{
    if (rate.Thousandths <= 0 || rate.Thousandths > MaxRateThousandths)
        return std::nullopt;
    if (rate.Thousandths == 23976)
        return TRateFraction{24000, 1001};
    if (rate.Thousandths == 29970)
        return TRateFraction{30000, 1001};
    TRateFraction fraction{rate.Thousandths, 1000};
    Reduce(fraction.Numerator, fraction.Denominator);
    return fraction;
}

std::optional<TRateFraction> ParseRateFraction(std::string_view text)
{
    const TParsedReal parsed = ParseFrameRate(text);
    if (parsed.ErrorPosition != 0 || !(parsed.Value > 0) || !std::isfinite(parsed.Value))
        return std::nullopt;
    return OfferedFraction(OfferedRate(parsed.Value));
}

std::optional<TRateChange> TRetimeRequest::For(const TFilmReading& film) const
{
    std::optional<TRateFraction> filmRate;
    if (film.Rate)
        filmRate = OfferedFraction(OfferedRate(*film.Rate));
    const std::optional<TRateFraction> from = From ? From : filmRate;
    const std::optional<TRateFraction> to = To ? To : filmRate;
    if (!from || !to)
        return std::nullopt;
    return TRateChange{*from, *to};
}

std::optional<TRetimeRequest> ParseRetimeRequest(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    TRetimeRequest request;
    const auto read = [](std::string_view rate, std::optional<TRateFraction>& into) {
        if (rate == "film")
            return true;
        into = ParseRateFraction(rate);
        return into.has_value();
    };
    if (!read(text.substr(0, colon), request.From) || !read(text.substr(colon + 1), request.To) ||
        (!request.From && !request.To))
        return std::nullopt;
    return request;
}

TRetime TRetime::Between(TRateFraction from, TRateFraction to)
{
    // A rate's terms are at most 10^6 (OfferedFraction): the products fit.
    TRetime change{from.Numerator * to.Denominator, from.Denominator * to.Numerator};
    Reduce(change.Numerator, change.Denominator);
    return change;
}

std::optional<TRetime> TRetime::Then(TRetime next) const
{
    // Reduced across first, the product of two reduced fractions is reduced.
    const std::int64_t across = std::gcd(Numerator, next.Denominator);
    const std::int64_t down = std::gcd(next.Numerator, Denominator);
    const std::optional<std::int64_t> numerator = Multiply(Numerator / across, next.Numerator / down);
    const std::optional<std::int64_t> denominator = Multiply(Denominator / down, next.Denominator / across);
    if (!numerator || !denominator)
        return std::nullopt;
    return TRetime{*numerator, *denominator};
}

namespace {

// A frame or a time in milliseconds re-timed: value * change, rounded to the
// nearest whole one, an exact half to the even one; exact for whole values
// whose product fits.
double RetimeValue(double frame, TRetime change)
{
    if (change.Identity())
        return frame;
    if (frame == std::trunc(frame) && std::fabs(frame) < MaxExactFrame) {
        const auto whole = static_cast<std::int64_t>(frame);
        const std::optional<std::int64_t> product = Multiply(whole < 0 ? -whole : whole, change.Numerator);
        if (product) {
            const std::int64_t retimed = DivideToEven(whole < 0 ? -*product : *product, change.Denominator);
            return static_cast<double>(retimed);
        }
    }
    // A frame with a fraction, or too far out for its product to fit: the
    // same rounding on the double product.
    return std::nearbyint(frame * static_cast<double>(change.Numerator) / static_cast<double>(change.Denominator));
}

std::optional<double> RetimeMs(std::optional<double> ms, TRetime change)
{
    return ms ? std::optional<double>(RetimeValue(*ms, change)) : std::nullopt;
}

}  // namespace

double RetimeFrame(double frame, TRetime change)
{
    return frame == -1 ? frame : RetimeValue(frame, change);
}

void RetimeLine(TSubLine& line, const TSubLine& imported, TRetime change)
{
    line.FromFrame = RetimeFrame(imported.FromFrame, change);
    line.ToFrame = imported.ToFrame ? std::optional<double>(RetimeValue(*imported.ToFrame, change)) : std::nullopt;
    line.FromMs = RetimeMs(imported.FromMs, change);
    line.ToMs = RetimeMs(imported.ToMs, change);
    line.Text = imported.Text;
}

void RetimeTable(TSubTable& table, const TSubTable& imported, TRetime change)
{
    if (&table != &imported)
        table = imported;
    for (int i = 1; i <= table.Count; ++i)
        RetimeLine(table[i], table[i], change);
}

}  // namespace subtrak
