// subtrak-convert's modes that take one FILE at a time, each giving the
// FILE's exit status: --detect, --film-rate, and the import whose table
// goes elsewhere than next to the FILE (-o, --stdout, --table,
// --encoding-guess).
#pragma once

#include <string>

#include "cli/ConsoleServices.h"
#include "cli/ConvertOptions.h"
#include "model/FilmRate.h"

namespace subtrak {

// "FILE: name shown" for a recognised file, "FILE: not recognized" else.
int DetectFile(const std::string& fileName, TConsoleServices& console);

// "FILE: FILM RATE" when the film beside FILE gives a rate, "FILE: no film"
// or "FILE: FILM: REASON" else.
int PrintFilmRate(const std::string& fileName, TFilmReader& films);

// Imports FILE into a table of its own, as the "&Import" button would, and
// sends the table where the mode says.
int ConvertOne(const TOptions& options, const std::string& fileName, TConsoleServices& console,
               TFilmReader& films);

}  // namespace subtrak
