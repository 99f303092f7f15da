/*
 * Picks the film that belongs to a subtitle file by comparing names within one folder, has a
 * reader read it, and words the result for the frame-rate dialog. ReadFilmBeside runs the chain:
 * FindFilmBeside gets the folder's names, fresh or from TFolderListings, ChooseFilm picks one, and
 * only that path goes to the reader. A rate passes through OfferedRate, which holds it as whole
 * thousandths, so the text and the number are both derived from one integer.
 */
#include "commands/Film.h"

#include <cmath>
#include <utility>

#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

bool HasFilmExtension(std::string_view name)
{
    const std::string_view extension = ExtensionPart(name);
    if (extension.empty())
        return false;
    // The table holds extensions without their dot and in lower case, so the name's extension is
    // brought to that form first.
    const std::string lower = LowerCase(extension.substr(1));
    for (std::string_view film : FilmExtensions)
        if (lower == film)
            return true;
    return false;
}

}  // namespace

const std::vector<std::string_view> FilmExtensions = {
    "mkv", "mp4", "m4v", "mov", "avi", "divx", "wmv", "asf", "mpg", "mpeg",
    "vob", "ts",  "m2ts", "mts", "webm", "ogm", "ogv", "flv", "3gp",
};

TFilmReading TNoFilmReader::ReadFilm(const std::string& fileName)
{
    TFilmReading reading;
    reading.FilmName = NamePart(fileName);
    reading.Reason = "films cannot be read here";
    return reading;
}

std::string ChooseFilm(std::string_view subtitleName, const std::vector<std::string>& names)
{
    const std::string_view subtitleStem = WithoutExtension(subtitleName);
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    for (const std::string& name : names) {
        // The subtitle file's own name is skipped, because its stem would fit itself if it carried
        // a film extension such as "ts".
        if (name == subtitleName || !HasFilmExtension(name))
            continue;
        const std::string_view stem = WithoutExtension(name);
        // A name that is only an extension (".mkv") is nobody's film.
        if (stem.empty())
            continue;
        // The size test comes first so that the index stem.size() lies inside subtitleStem.
        const bool serves = subtitleStem == stem || (subtitleStem.size() > stem.size() &&
                                                     subtitleStem.starts_with(stem) &&
                                                     subtitleStem[stem.size()] == '.');
        if (!serves)
            continue;
        // The tie rule makes the choice independent of the listing's order: of "Film.mkv" and
        // "Film.avi", both with a stem of four, "Film.avi" wins either way.
        if (!best || stem.size() > bestLength || (stem.size() == bestLength && name < *best)) {
            best = &name;
            bestLength = stem.size();
        }
    }
    return best ? *best : std::string();
}

const std::vector<std::string>& TFolderListings::FilmsIn(const std::string& folder)
{
    // An empty list is stored too, so a folder without films is not listed again. References into
    // a std::map survive later insertions, so a returned list stays valid as long as this object
    // does.
    const auto [at, listed] = Films.try_emplace(folder);
    if (listed) {
        std::vector<std::string> names = ListRegularFiles(folder);
        std::erase_if(names, [](const std::string& name) { return !HasFilmExtension(name); });
        at->second = std::move(names);
    }
    return at->second;
}

std::string FindFilmBeside(const std::string& subtitleFile, TFolderListings* listings)
{
    const std::string folder(FolderPart(subtitleFile));
    const std::string film = listings ? ChooseFilm(NamePart(subtitleFile), listings->FilmsIn(folder))
                                      : ChooseFilm(NamePart(subtitleFile), ListRegularFiles(folder));
    return film.empty() ? film : folder + film;
}

TFilmReading ReadFilmBeside(const std::string& subtitleFile, TFilmReader& reader, TFolderListings* listings)
{
    const std::string film = FindFilmBeside(subtitleFile, listings);
    // Without a film the reader is not called, and the empty reading makes FilmLine say that none
    // was found.
    if (film.empty())
        return {};
    return reader.ReadFilm(film);
}

TOfferedRate OfferedRate(const TFilmRate& rate)
{
    return OfferedRate(rate.Value());
}

TOfferedRate OfferedRate(double value)
{
    // The standard rates lie much further apart than the tolerance, so at most one can match:
    // 24000/1001 is 23.976024 and differs from 23.976 by only 0.000024.
    for (const std::int64_t standard : {23976, 24000, 25000, 29970, 30000})
        if (std::fabs(value - static_cast<double>(standard) / 1000) <= 0.0005)
            return {standard};
    // A rate without a three-decimal form (infinite, or of more than 18
    // digits) offers 0.000: no reader gives one, and a typed one is refused.
    return {RoundFixed(value, 3).value_or(0)};
}

std::string TOfferedRate::Text() const
{
    // The negation is done unsigned because the lowest 64-bit value has no positive counterpart.
    const std::uint64_t magnitude = Thousandths < 0 ? 0 - static_cast<std::uint64_t>(Thousandths)
                                                    : static_cast<std::uint64_t>(Thousandths);
    const std::string decimals = std::to_string(magnitude % 1000);
    std::string text = Thousandths < 0 ? "-" : "";
    text += std::to_string(magnitude / 1000);
    text += '.';
    // Leading zeros are lost in to_string and put back here: 25050 leaves "50", which becomes
    // "25.050".
    text.append(3 - decimals.size(), '0');
    text += decimals;
    return text;
}

double TOfferedRate::Value() const
{
    return static_cast<double>(Thousandths) / 1000;
}

std::string FilmLine(const TFilmReading& film)
{
    if (film.FilmName.empty())
        return "No film found beside the subtitles";
    if (!film.Rate)
        return "Film: " + film.FilmName + ": " + film.Reason;
    std::string line = "Film: " + film.FilmName + ", " + OfferedRate(*film.Rate).Text() + " frames per second";
    if (film.Rate->Variable)
        line += " (variable)";
    return line;
}

}  // namespace subtrak
