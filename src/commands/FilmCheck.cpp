/*
 * Holds the last time of a subtitle table against the film's length, looks for a rate change that
 * would bring a late end back inside, and words the outcome. CheckTable takes the time from
 * LastTime and passes it to CheckAgainstFilm; the text functions work from the resulting
 * TFilmCheck alone. FitToFilm re-times the table before its final check, so that check describes
 * the table as it is left. Times are in microseconds and are cut to a common step before they are
 * subtracted for display.
 */
#include "commands/FilmCheck.h"

#include <algorithm>
#include <cmath>

namespace subtrak {

namespace {

constexpr std::int64_t Second = 1000 * 1000;

// The end is inside the film when end <= length * 1.001; compared as
// end * 1000 <= length * 1001, exact for lengths below 100 days.
bool WithinTolerance(double end, std::int64_t length)
{
    return end * 1000 <= static_cast<double>(length) * 1001;
}

// "h:mm:ss", with "." and the digits of a step below a second: the time
// `count` steps of `step` microseconds.
std::string ClockText(std::int64_t count, std::int64_t step)
{
    const std::int64_t microseconds = count * step;
    const std::int64_t seconds = microseconds / Second;
    std::string text = std::to_string(seconds / 3600) + ":";
    const auto twoDigits = [&](std::int64_t value) {
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    twoDigits(seconds / 60 % 60);
    text += ':';
    twoDigits(seconds % 60);
    if (step < Second) {
        const std::int64_t fraction = microseconds % Second;
        const int digits = step == Second / 10 ? 1 : 3;
        // The fraction is counted in tenths or milliseconds and padded to one or three digits:
        // 16005000 microseconds leave 5 milliseconds, shown as "0:00:16.005".
        std::string decimals = std::to_string(fraction / (step == Second / 10 ? Second / 10 : 1000));
        text += '.';
        text.append(static_cast<std::size_t>(digits) - decimals.size(), '0');
        text += decimals;
    }
    return text;
}

// Times are shown up to ten million hours: a hostile file's cue at 10^300
// frames reads as that, not as an overflow.
constexpr double LongestShown = 1e7 * 3600 * Second;

// A time of microseconds (0 or more) as a count of whole steps, cut down.
std::int64_t Steps(double microseconds, std::int64_t step)
{
    // The cap is applied before the cast, since converting a double too large for the integer is
    // undefined. The cap itself, 3.6e16 microseconds, fits easily.
    return static_cast<std::int64_t>(std::floor(std::min(microseconds, LongestShown) / static_cast<double>(step)));
}

// The coarsest of a second, a tenth and a millisecond at which the end and
// the film's end read differently.
std::int64_t StepFor(const TFilmCheck& check)
{
    // With a film of 16.0 s and an end at 16.68 s, both read 16 in seconds, but 166 against 160 in
    // tenths, so the tenth is chosen.
    for (const std::int64_t step : {Second, Second / 10})
        if (Steps(check.End, step) > Steps(static_cast<double>(check.FilmEnd), step))
            return step;
    return 1000;
}

}  // namespace

TFilmCheck CheckAgainstFilm(std::optional<double> end, std::optional<std::int64_t> filmLength)
{
    TFilmCheck check;
    // Fit stays Unknown here, which the text functions turn into an empty string.
    if (!end || !filmLength || !std::isfinite(*end))
        return check;
    check.End = *end;
    check.FilmEnd = *filmLength;
    if (WithinTolerance(*end, *filmLength)) {
        check.Fit = TFilmFit::Inside;
        return check;
    }
    check.Fit = TFilmFit::After;
    for (const TRateFraction& from : CommonRates) {
        for (const TRateFraction& to : CommonRates) {
            if (from == to)
                continue;
            const TRateChange change{from, to};
            const TRetime retime = change.Retime();
            const double changed = *end * static_cast<double>(retime.Numerator) / static_cast<double>(retime.Denominator);
            // The limit is the film's bare length: with a film of 6045 s and an end at 6300 s, 24
            // to 25 gives 6048 s and is refused, while 23.976 to 25 gives about 6042 s and passes.
            // Only a strictly later end replaces the choice, so the first of equal results stays.
            if (changed <= static_cast<double>(*filmLength) && (!check.Change || changed > check.ChangedEnd)) {
                check.Change = change;
                check.ChangedEnd = changed;
            }
        }
    }
    return check;
}

std::optional<double> LastTime(const TSubTable& table, double rate)
{
    // Written as a negation so that NaN is refused along with zero and negative rates, before the
    // division below.
    if (!(rate > 0))
        return std::nullopt;
    std::optional<double> last;
    for (int i = 1; i <= table.Count; ++i) {
        const TSubLine& line = table[i];
        const double frame = line.ToFrame ? *line.ToFrame : line.FromFrame;
        // A frame of -1 counts as no time. The whole table is searched because the latest end need
        // not belong to the last entry.
        if (frame != -1 && std::isfinite(frame) && (!last || frame > *last))
            last = frame;
    }
    if (!last)
        return std::nullopt;
    // Frame 150000 at 25 frames per second gives 6000000000 microseconds, or 1:40:00.
    return *last * Second / rate;
}

std::string FilmCheckText(const TFilmCheck& check)
{
    if (check.Fit != TFilmFit::After)
        return {};
    const std::int64_t step = StepFor(check);
    // Both times are cut before subtracting, so the difference shown is exactly that of the two
    // times shown beside it.
    const std::int64_t end = Steps(check.End, step);
    const std::int64_t filmEnd = Steps(static_cast<double>(check.FilmEnd), step);
    std::string text = "The subtitles end " + ClockText(end - filmEnd, step) + " after the film (" +
                       ClockText(end, step) + " against " + ClockText(filmEnd, step) + ").";
    if (check.Change)
        text += " Changed " + check.Change->Text() + " fps they would end at " +
                ClockText(Steps(check.ChangedEnd, step), step) + ".";
    return text;
}

std::string FilmCheckColumn(const TFilmCheck& check)
{
    switch (check.Fit) {
    case TFilmFit::Unknown:
        return {};
    case TFilmFit::Inside:
        return "fits";
    case TFilmFit::After:
        break;
    }
    if (check.Change)
        return "fits " + check.Change->Text();
    const std::int64_t step = StepFor(check);
    const std::int64_t after = Steps(check.End, step) - Steps(static_cast<double>(check.FilmEnd), step);
    return "ends " + ClockText(after, step) + " after";
}

std::string FilmLengthText(std::int64_t microseconds)
{
    return ClockText(microseconds / (Second / 10), Second / 10);
}

TFilmCheck CheckTable(const TSubTable& table, double rate, const TFilmReading& film)
{
    if (!film.Duration)
        return {};
    // The film's rate only fills in for a missing one. If neither is usable, LastTime returns
    // nothing and the check is Unknown.
    if (!(rate > 0) && film.Rate)
        rate = film.Rate->Value();
    return CheckAgainstFilm(LastTime(table, rate), film.Duration);
}

const TFilmReading* TRetimePolicy::FilmOf(const TImportResult& import) const
{
    // The pointer returned leads into `import` or into this policy, so both must outlive its use.
    if (import.FilmLookedFor && !import.Film.FilmName.empty())
        return &import.Film;
    return Film ? &*Film : nullptr;
}

TFilmFitting FitToFilm(TSubTable& table, double rate, const TFilmReading& film, const TRetimePolicy& policy)
{
    TFilmFitting fitting;
    if (policy.Always) {
        // Always takes precedence over WhereSuggested, and when it yields no change the table is
        // left as it was and NoFilmRate records that.
        fitting.Retimed = policy.Always->For(film);
        fitting.NoFilmRate = !fitting.Retimed;
    } else if (policy.WhereSuggested) {
        fitting.Retimed = CheckTable(table, rate, film).Change;
    }
    if (fitting.Retimed)
        RetimeTable(table, table, fitting.Retimed->Retime());
    // This must follow the re-timing. The rate stays the same for both checks because the change
    // is made to the table's own times.
    fitting.Check = CheckTable(table, rate, film);
    return fitting;
}

std::string FilmFittingColumn(const TFilmFitting& fitting)
{
    if (fitting.NoFilmRate)
        return "no film rate to re-time to";
    if (!fitting.Retimed)
        return FilmCheckColumn(fitting.Check);
    std::string column = "re-timed " + fitting.Retimed->Text();
    // Words are added only when the subtitles still end late; a table that now fits shows just the
    // change.
    if (fitting.Check.Fit == TFilmFit::After)
        column += ", " + FilmCheckColumn(fitting.Check);
    return column;
}

}  // namespace subtrak
