/*
 * Turns a frame rate held as a double into a fraction, trying a match over 1001 first, then a
 * whole number for huge rates, and otherwise reduced millionths.
 */
#include "model/FilmRate.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <numeric>

namespace subtrak {

TFilmRate RateFraction(double fps)
{
    // Negating the comparison also catches a NaN, for which fps > 0 is false.
    if (!(fps > 0) || !std::isfinite(fps))
        return {0, 1, false};
    constexpr int NtscNumerators[] = {24000, 30000, 48000, 60000, 120000};
    for (const int numerator : NtscNumerators)
        if (std::fabs(fps - numerator / 1001.0) < 0.0005)
            return {numerator, 1001, false};
    constexpr double Millionths = 1e6;
    // Beyond what an int holds in millionths no film runs: such a rate is
    // taken whole.
    if (fps * Millionths > 2e9)
        return {static_cast<int>(std::min(std::round(fps), 2e9)), 1, false};
    const auto numerator = static_cast<std::int64_t>(std::llround(fps * Millionths));
    if (numerator == 0)
        return {0, 1, false};
    // 23.98 gives 23980000 with divisor 20000, hence 1199/50.
    const std::int64_t divisor = std::gcd(numerator, static_cast<std::int64_t>(Millionths));
    return {static_cast<int>(numerator / divisor), static_cast<int>(1000000 / divisor), false};
}

}  // namespace subtrak
