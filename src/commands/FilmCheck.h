// The subtitles held against the film they are for: do they end after it,
// and would a change between the common rates bring them onto it? Made for
// release A and played with release B at another rate, subtitles drift and
// end far from where the film ends; a stray cue at 10:00:00 makes a film
// ten hours long. Subtitles that end inside the film are never questioned:
// credits make a gap before its end normal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/ImportCommand.h"
#include "commands/Retime.h"

namespace subtrak {

// How the subtitles' end stands to the film's.
enum class TFilmFit {
    Unknown,  // the film's length or the subtitles' times are not known: nothing to say
    Inside,   // they end inside the film (or within its tolerance, below)
    After,    // they end after the film
};

struct TFilmCheck {
    TFilmFit Fit = TFilmFit::Unknown;
    double End = 0;                 // the subtitles' last time, microseconds
    std::int64_t FilmEnd = 0;       // the film's length, microseconds
    std::optional<TRateChange> Change;  // After only: the change that fits best
    double ChangedEnd = 0;          // the last time after Change, microseconds
};

// The check of subtitles whose last time (the latest end, or the latest
// start where an entry has no end) is `end` microseconds, against a film of
// `filmLength` microseconds. Unknown when either is missing.
//
// Inside: the end is at most 0.1 % of the film's length past the film's
// end. A container's length and a subtitle's last frame round differently,
// and a last subtitle left up a moment after the picture ends is no drift;
// a drift between common rates is 0.1 % at the least (23.976 against 24)
// and about 4 % in the usual case (23.976 against 25). For a film of
// 1:40:00 (6000 s), an end at 1:40:06.000 (6006 s, 0.1 % after) is inside,
// one at 1:40:06.001 after; for a film of 1:00 an end at 1:00.060 is inside,
// one at 1:00.061 after.
//
// Change: when the subtitles end after, among the changes from one common
// rate to another (CommonRates, each way), the one whose changed end is
// latest while at or before the film's end; a change must bring the end
// fully inside, without the tolerance, or 24 to 25 would be taken for 23.976
// to 25, which differ by just that 0.1 %. (So 23.976 to 24 is never named:
// an end it would bring inside is inside the tolerance already.) Of changes
// that give one factor (23.976 to 29.97 and 24 to 30) the first in
// CommonRates' order is named. None when no change fits (a stray cue at
// 10:00:00).
TFilmCheck CheckAgainstFilm(std::optional<double> end, std::optional<std::int64_t> filmLength);

// The subtitles' last time in `table` at `rate` frames per second, in
// microseconds: the latest end, or start where an entry has no end. Nothing
// where no entry has a time.
std::optional<double> LastTime(const TSubTable& table, double rate);

// The check in a sentence for the status line and the message box; empty
// unless the subtitles end after the film:
//   "The subtitles end 0:04:12 after the film (1:46:22 against 1:42:10)."
//   + " Changed from 23.976 to 25 fps they would end at 1:42:02."
// Times are h:mm:ss, cut (not rounded) to the second; where the end and the
// film's end fall in one second, to the tenth, and where in one tenth, to
// the millisecond, so that for any film of a second or more the difference
// never reads 0:00:00. The difference is that of the two times shown:
//   film 1:42:10.9, end 1:46:28.2: "0:04:18 after (1:46:28 against 1:42:10)"
//   film 0:00:16.0, end 0:00:16.68: "0:00:00.6 after (0:00:16.6 against
//   0:00:16.0)".
std::string FilmCheckText(const TFilmCheck& check);

// The check in the report's Film column: "fits", "ends 0:04:12 after",
// "fits from 23.976 to 25"; empty when Unknown.
std::string FilmCheckColumn(const TFilmCheck& check);

// A film's length as --film-rate prints it, cut to the tenth: "1:42:10.3".
std::string FilmLengthText(std::int64_t microseconds);

// The check of an imported table whose times were turned into frames at
// `rate`, against `film`; a table of frames imported
// without a rate (0) is taken at the film's own. Unknown without the film's
// length.
TFilmCheck CheckTable(const TSubTable& table, double rate, const TFilmReading& film);

// What a run over many files does to fit each file to its film.
struct TRetimePolicy {
    std::optional<TRetimeRequest> Always;  // every file so (subtrak-convert --retime)
    bool WhereSuggested = false;           // each file by the change its check names
    // The film of every file where none was looked for beside it
    // (subtrak-convert --film VIDEO).
    std::optional<TFilmReading> Film;

    // The film an import's table is held against: the one found beside its
    // file, else Film; nothing where neither is.
    const TFilmReading* FilmOf(const TImportResult& import) const;
};

// What fitting one table to its film did, and how the table then stands.
struct TFilmFitting {
    TFilmCheck Check;  // of the table as it stands, after the change if one was made
    std::optional<TRateChange> Retimed;
    bool NoFilmRate = false;  // the change asked for names the film's rate, and it has none
};

// Re-times `table` (its times at `rate`) as `policy` asks for
// the film `film`, then checks it. A change asked for (Always) is made
// whatever the check says; otherwise, with WhereSuggested, the change the
// check names, if any.
TFilmFitting FitToFilm(TSubTable& table, double rate, const TFilmReading& film, const TRetimePolicy& policy);

// The report's Film column for a fitting: FilmCheckColumn's words, or
// "re-timed from 23.976 to 25" (with ", ends 0:00:03 after" where the
// subtitles still end after the film), or "no film rate to re-time to".
std::string FilmFittingColumn(const TFilmFitting& fitting);

}  // namespace subtrak
