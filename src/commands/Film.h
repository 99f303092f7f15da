// The film beside the subtitles: which file it is, the frame rate read from
// it and the rate the frame-rate dialog offers for it. Finding the film is
// plain C++ over a folder listing; reading a film's rate takes a media
// library, which the programs hand in behind TFilmReader (model/FilmRate.h),
// so that the commands and their tests stay free of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/FilmRate.h"

namespace subtrak {

// Where the frame rate of an import came from.
enum class TRateSource {
    None,      // no rate was used (AQTitle, MicroDVD, not imported)
    Typed,     // typed in the dialog, or given on the command line
    Film,      // the film's, as offered
    Fallback,  // the rate given for files whose film gives none
};

// A reader for a program that reads no films: every film gives the reason
// "films cannot be read here".
class TNoFilmReader final : public TFilmReader {
public:
    TFilmReading ReadFilm(const std::string& fileName) override;
};

// The extensions a film may have, matched in any letter case.
extern const std::vector<std::string_view> FilmExtensions;

// Which of the file names `names` (of one folder) is the film of the
// subtitle file named `subtitleName` (a name without folder): a name whose
// extension is a film extension and whose stem is the subtitle's name
// without its extension, or a prefix of it followed by ".". So
// "Film.2009.720p.mkv" serves "Film.2009.720p.srt", "Film.2009.720p.en.srt"
// and "Film.2009.720p.eng.forced.srt", while "Film.mkv" serves
// "Film.en.srt" but not "Filmy.srt". The longest stem wins; among equal
// stems the first name in byte order. Empty when no name fits.
std::string ChooseFilm(std::string_view subtitleName, const std::vector<std::string>& names);

// The names of each folder that a film may have, listed once: handed to
// FindFilmBeside, so that a run over a season's folder lists it once rather
// than once per file. A film put into a folder after its listing is not
// seen by these listings.
class TFolderListings {
public:
    // The names of `folder`'s regular files that have a film extension.
    const std::vector<std::string>& FilmsIn(const std::string& folder);

private:
    std::map<std::string, std::vector<std::string>> Films;
};

// The film beside the subtitle file `subtitleFile`, found by ChooseFilm
// among the regular files of its folder (from `listings` where given), as a
// path; empty when none. Only the folder is listed: no file in it is opened.
std::string FindFilmBeside(const std::string& subtitleFile, TFolderListings* listings = nullptr);

// FindFilmBeside, and the rate of the film found by `reader`.
TFilmReading ReadFilmBeside(const std::string& subtitleFile, TFilmReader& reader,
                            TFolderListings* listings = nullptr);

// The rate the frame-rate dialog offers for a film's rate: the standard rate
// (23.976, 24.000, 25.000, 29.970, 30.000) within 0.0005 of it, else the
// rate rounded to three decimals as FormatFixed rounds it. 24000/1001
// offers "23.976", 50/1 "50.000", 60000/1001 "59.940"; 25001/2000 (12.5005,
// a double of 12.50049999...) "12.500". The offer is a count of thousandths,
// so that the text the dialog shows and the number the console takes for
// it are one rate.
struct TOfferedRate {
    std::int64_t Thousandths = 0;

    std::string Text() const;  // "23.976"
    // The number Text() reads as (ParseFrameRate): the double nearest to it.
    double Value() const;
};
TOfferedRate OfferedRate(const TFilmRate& rate);
// The same offer for a rate as a number (a rate typed, a rate chosen).
TOfferedRate OfferedRate(double rate);

// The line of the frame-rate dialog that tells where the rate comes from:
//   "Film: Film.2009.720p.mkv, 23.976 frames per second" (+ " (variable)")
//   "Film: Film.mkv: not a film"
//   "No film found beside the subtitles"
std::string FilmLine(const TFilmReading& film);

}  // namespace subtrak
