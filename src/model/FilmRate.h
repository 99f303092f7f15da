// A film's frame rate and the interface of whatever reads it. Reading a
// film takes a media library; the programs hand an implementation to the
// commands (SetFilmReader in commands/Film.h), so that neither the commands
// nor their tests depend on one, and the reader depends on nothing above
// the model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace subtrak {

// A film's frame rate as its container tells it: a fraction, kept as one
// up to where a rate is offered (OfferedRate in commands/Film.h), 24000/1001
// for NTSC film. A reader gives only rates above 0.
struct TFilmRate {
    int Numerator = 0;
    int Denominator = 1;
    // The stream's frame rate is not constant: its average and its base
    // rate differ by more than 0.1 %. The fraction is then the average.
    bool Variable = false;

    // Frames per second: Numerator / Denominator, as FFmpeg's av_q2d
    // computes it.
    double Value() const { return Numerator / static_cast<double>(Denominator); }
};

// The exact fraction of a rate the table holds as a number (typed, offered
// or read from a film), for turning frames into times without drift:
// - within 0.0005 of an NTSC rate (24000/1001, 30000/1001, 48000/1001,
//   60000/1001, 120000/1001), that fraction: the offered "23.976" and a
//   typed "23.976" or "23,976" give 24000/1001, whose frame lasts exactly
//   1001/24 ms, so that frame 258,941, three hours in, is 02:59:59,998
//   and not 03:00:00,008 as 23.976 itself would give; "29.97" gives
//   30000/1001;
// - any other rate to the millionth, reduced: 25 -> 25/1, 23.98 ->
//   1199/50, 12.5005 -> 25001/2000;
// - a rate that is no positive number (0, a NaN) gives 0/1, for which
//   frames have no time.
TFilmRate RateFraction(double fps);

// What looking for a film gave.
struct TFilmReading {
    std::string FilmName;  // the film's file name, folder left out; empty: no film
    std::optional<TFilmRate> Rate;
    // The film's length in microseconds, as its header tells it (the
    // container's, else its video stream's); none where it tells none, or
    // where only the file's size could give a guess. Read with the rate, so
    // it costs no further reading.
    std::optional<std::int64_t> Duration;
    std::string Reason;  // why a film gave no rate: "not a film", "took too long"...
};

// Reads the frame rate of a film.
class TFilmReader {
public:
    virtual ~TFilmReader() = default;
    // The rate of the film `fileName`, or the reason there is none, with
    // NamePart(fileName) (model/Paths.h) as FilmName. Never opens any other
    // file.
    virtual TFilmReading ReadFilm(const std::string& fileName) = 0;
};

}  // namespace subtrak
