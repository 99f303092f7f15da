// The film module: on Linux, subtrak-convert reads films through a shared
// object of its own (subtrak-film.so: FilmModule.cpp, FilmReader.cpp and
// FFmpeg), which FilmModuleLoader.cpp loads at the first film the program
// reads. Linked into the program, FFmpeg's tables of pointers had to be
// relocated at every start, a fifth of the time of `subtrak-convert --help`,
// though a conversion at a given rate reads no film.
#pragma once

#include <string>

#include "model/FilmRate.h"

namespace subtrak {

// The name of the module's one exported function, which gives the module's
// film reader (it lives as long as the module).
inline constexpr const char* FilmModuleEntry = "subtrak_film_reader";
using TFilmModuleEntry = TFilmReader* (*)();

// The film reader of subtrak-convert on Linux: the reading is the module's,
// loaded at the first film read and kept until the program ends
// (FilmModuleLoader.cpp). Without the module every film gives the reason
// "films cannot be read: " and what the loader said.
class TFilmModuleReader final : public TFilmReader {
public:
    TFilmReading ReadFilm(const std::string& fileName) override;
};

}  // namespace subtrak
