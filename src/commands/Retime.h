// Re-timing: every time of a table multiplied by one exact fraction, as a
// subtitle editor's "change frame rate" does. Subtitles made for a release
// at another rate (a PAL DVD at 25 fps plays a 23.976 film 4 % fast) drift
// through the film; "from 23.976 to 25" multiplies every time by
// 23.976 / 25 and brings them back onto it.
//
// Exactness: rates are kept as fractions (23.976 is 24000/1001), the change
// as one reduced fraction, and a re-timed table is always made from the
// table as imported with the whole change made so far. Re-timing back (25 to
// 23.976 after 23.976 to 25) makes the change 1/1, which gives the imported
// table itself, not one rounded twice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/Film.h"
#include "model/SubTable.h"

namespace subtrak {

// A frame rate as an exact fraction, Numerator / Denominator, both above 0.
struct TRateFraction {
    std::int64_t Numerator = 0;
    std::int64_t Denominator = 1;

    // The rate as the messages write it: three decimals without trailing
    // zeros, "23.976", "25", "29.97".
    std::string Text() const;
    bool operator==(const TRateFraction&) const = default;
};

// The rates films are made at, in the order a check tries them.
inline constexpr std::array<TRateFraction, 5> CommonRates = {
    TRateFraction{24000, 1001}, TRateFraction{24, 1}, TRateFraction{25, 1},
    TRateFraction{30000, 1001}, TRateFraction{30, 1},
};

// The fraction of an offered rate (OfferedRate, commands/Film.h): 23.976 and
// 29.970 are NTSC's 24000/1001 and 30000/1001, any other rate is its count
// of thousandths over 1000, reduced: "25.000" 25/1, "23.977" 23977/1000.
// Nothing for a rate that offers 0.000 or less, or more than 1000 (no film
// runs faster; the film reader refuses such rates too), so that the terms of
// a change between two rates stay below 10^12.
std::optional<TRateFraction> OfferedFraction(TOfferedRate rate);

// A rate as typed (ParseFrameRate's rule: "23.976", "23,976", "25"), by
// the same rule as the frame-rate dialog's offer: within 0.0005 of a common
// rate it is that rate. Nothing for what is not a number above 0.
std::optional<TRateFraction> ParseRateFraction(std::string_view text);

// A change of every time by a reduced fraction above 0.
struct TRetime {
    std::int64_t Numerator = 1;
    std::int64_t Denominator = 1;

    // "From `from` to `to`": times multiplied by from / to. From 23.976 to
    // 25 is (24000/1001) / 25 = 960/1001; from 25 to 24, 25/24.
    static TRetime Between(TRateFraction from, TRateFraction to);
    // This change, then `next`: the product, reduced. Nothing where its
    // terms would no longer fit in 64 bits (changes between odd typed rates
    // made again and again); common rates never come near.
    std::optional<TRetime> Then(TRetime next) const;
    bool Identity() const { return Numerator == Denominator; }
    bool operator==(const TRetime&) const = default;
};

// A change from one rate to another: every time multiplied by From / To.
struct TRateChange {
    TRateFraction From;
    TRateFraction To;

    TRetime Retime() const { return TRetime::Between(From, To); }
    // "from 23.976 to 25"
    std::string Text() const { return "from " + From.Text() + " to " + To.Text(); }
    bool operator==(const TRateChange&) const = default;
};

// A change as subtrak-convert's --retime FROM:TO asks for it: each rate as
// ParseRateFraction takes it, or "film", the film's own rate (its offered
// rate, OfferedRate in commands/Film.h), which each file's film decides.
struct TRetimeRequest {
    std::optional<TRateFraction> From;  // nothing: the film's
    std::optional<TRateFraction> To;    // nothing: the film's

    bool NamesFilm() const { return !From || !To; }
    // The change for a file whose film gave `film`; nothing where the
    // request names the film and the film gave no rate.
    std::optional<TRateChange> For(const TFilmReading& film) const;
};
// "23.976:25", "23,976:film", "film:24"; nothing for anything else
// ("25", "25:", "film:film", "0:25").
std::optional<TRetimeRequest> ParseRetimeRequest(std::string_view text);

// A frame number re-timed: frame * Numerator / Denominator, rounded to the
// nearest whole frame, an exact half to the even one, as the import rounds
// a time to a frame (TimeToFrame). A whole frame is computed exactly, as
// long as frame * Numerator fits in 64 bits (between common rates, every
// frame below 9 * 10^12, eleven thousand years at 25 fps); a frame with a
// fraction or beyond that, by the same rounding of the double product:
//   by 960/1001 (23.976 to 25): 1001 -> 960, 100 -> 96 (95.904),
//     -50 -> -48 (-47.95);
//   by 25/24 (25 to 24): 12 -> 12 (12.5, to even), 36 -> 38 (37.5, to
//     even), 13 -> 14 (13.54).
// -1, "not set", stays -1; the identity gives any frame back unchanged.
double RetimeFrame(double frame, TRetime change);

// One entry of a re-timed table, made from the entry as imported: its
// frames through RetimeFrame, the times the source gave (FromMs, ToMs) by
// the same rule to whole milliseconds (by 960/1001, 1001 ms -> 960 ms;
// by 25/24, 12 ms -> 12 ms, 13 ms -> 14 ms; none stays none), its text as
// it was. Every value an entry
// carries that is a time re-times here, so that a table re-timed and back
// is its import to the byte.
void RetimeLine(TSubLine& line, const TSubLine& imported, TRetime change);

// The entries of `table` made from those of `imported` by RetimeLine (its
// count, file and flags too): the table shown after the change `change`
// made so far. `table` may be `imported` itself, for a change made once.
void RetimeTable(TSubTable& table, const TSubTable& imported, TRetime change);

}  // namespace subtrak
