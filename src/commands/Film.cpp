#include "commands/Film.h"

#include <cmath>

#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

class TNoFilmReader final : public TFilmReader {
public:
    TFilmReading ReadFilm(const std::string& fileName) override
    {
        TFilmReading reading;
        reading.FilmName = NamePart(fileName);
        reading.Reason = "films cannot be read here";
        return reading;
    }
};

TNoFilmReader NoReader;
TFilmReader* Reader = &NoReader;

bool HasFilmExtension(std::string_view name)
{
    const std::string_view extension = ExtensionPart(name);
    if (extension.empty())
        return false;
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

TFilmReader& FilmReader()
{
    return *Reader;
}

void SetFilmReader(TFilmReader* reader)
{
    Reader = reader ? reader : &NoReader;
}

std::string ChooseFilm(std::string_view subtitleName, const std::vector<std::string>& names)
{
    const std::string_view subtitleStem = WithoutExtension(subtitleName);
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    for (const std::string& name : names) {
        if (name == subtitleName || !HasFilmExtension(name))
            continue;
        const std::string_view stem = WithoutExtension(name);
        // A name that is only an extension (".mkv") is nobody's film.
        if (stem.empty())
            continue;
        const bool serves = subtitleStem == stem || (subtitleStem.size() > stem.size() &&
                                                     subtitleStem.starts_with(stem) &&
                                                     subtitleStem[stem.size()] == '.');
        if (!serves)
            continue;
        if (!best || stem.size() > bestLength || (stem.size() == bestLength && name < *best)) {
            best = &name;
            bestLength = stem.size();
        }
    }
    return best ? *best : std::string();
}

std::string FindFilmBeside(const std::string& subtitleFile)
{
    const std::string folder(FolderPart(subtitleFile));
    const std::string film = ChooseFilm(NamePart(subtitleFile), ListRegularFiles(folder));
    return film.empty() ? film : folder + film;
}

TFilmReading ReadFilmBeside(const std::string& subtitleFile)
{
    const std::string film = FindFilmBeside(subtitleFile);
    if (film.empty())
        return {};
    return FilmReader().ReadFilm(film);
}

std::string OfferedRate(double rate)
{
    for (const double standard : {23.976, 24.0, 25.0, 29.97, 30.0})
        if (std::fabs(rate - standard) <= 0.0005)
            return FormatFixed(standard, 3);
    return FormatFixed(rate, 3);
}

std::string FilmLine(const TFilmReading& film)
{
    if (film.FilmName.empty())
        return "No film found beside the subtitles";
    if (!film.Rate)
        return "Film: " + film.FilmName + ": " + film.Reason;
    std::string line = "Film: " + film.FilmName + ", " + OfferedRate(film.Rate->Value) + " frames per second";
    if (film.Rate->Variable)
        line += " (variable)";
    return line;
}

}  // namespace subtrak
