// Fuzz target: reading a film's frame rate, on arbitrary bytes held in
// memory and handed to FFmpeg's demuxers through the same custom I/O as a
// file's bytes.
//
// Checked besides "no crash, no undefined behaviour, no hang" (a reading
// ends after 2 s whatever the input):
// - a rate found is a positive fraction of at most 1000 frames per second,
//   and the offered rate's text reads as the number the console takes;
// - no rate comes with one of the reasons, and a rate with none.
//
//   fuzz_film [libFuzzer options] SCRATCH_CORPUS [SEED_DIRS...]
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "commands/Film.h"
#include "convert/TimeCode.h"
#include "film/FilmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace subtrak;
    // No extension: the demuxer is chosen by the bytes alone.
    const TFilmReading film = ReadFilmFromMemory(std::string_view(reinterpret_cast<const char*>(data), size), "film");
    FUZZ_CHECK(film.FilmName == "film", "the film's name changed to " + film.FilmName);
    if (!film.Rate) {
        FUZZ_CHECK(film.Reason == "not a film" || film.Reason == "no video stream" ||
                       film.Reason == "no frame rate" || film.Reason == "took too long",
                   "unknown reason '" + film.Reason + "'");
        return 0;
    }
    const TFilmRate& rate = *film.Rate;
    FUZZ_CHECK(film.Reason.empty(), "a rate with the reason " + film.Reason);
    FUZZ_CHECK(rate.Numerator > 0 && rate.Denominator > 0,
               std::to_string(rate.Numerator) + "/" + std::to_string(rate.Denominator));
    FUZZ_CHECK(rate.Value() > 0 && rate.Value() <= 1000, "rate " + std::to_string(rate.Value()));
    const TOfferedRate offered = OfferedRate(rate);
    FUZZ_CHECK(offered.Thousandths >= 0 && offered.Thousandths <= 1000000, "offered " + offered.Text());
    const TParsedReal read = ParseFrameRate(offered.Text());
    FUZZ_CHECK(read.ErrorPosition == 0 && read.Value == offered.Value(), "offered " + offered.Text() + " reads otherwise");
    return 0;
}
