// subtrak-convert's conversion of FILEs next to them: folders expanded to
// their subtitle files, the files run through the batch command, each
// file's messages and status as it is done, and the report asked for.
#pragma once

#include <string>
#include <vector>

#include "cli/ConsoleServices.h"
#include "cli/ConvertOptions.h"
#include "model/FilmRate.h"

namespace subtrak {

// Each FILE that is a folder stands for its subtitle files (with -r those
// of its subfolders too); other FILEs stay as given.
std::vector<std::string> ExpandFolders(const TOptions& options);

// Converts the FILEs next to them and writes the report asked for; the
// run's exit status.
int ConvertFiles(const TOptions& options, TConsoleServices& console, TFilmReader& films);

}  // namespace subtrak
