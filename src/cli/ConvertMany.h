// subtrak-convert's conversion of FILEs next to them: folders expanded to
// their subtitle files, the files run through the batch command, each
// file's messages and status as it is done, and the report asked for.
#pragma once

#include <string>
#include <vector>

#include "cli/ConsolePlatform.h"
#include "cli/ConsoleServices.h"
#include "cli/ConvertOptions.h"
#include "model/FilmRate.h"

namespace subtrak {

// Each FILE that is a folder stands for its subtitle files (with -r those
// of its subfolders too), and for what could not be read there (broken
// links, folders that cannot be listed: SubtitleFilesIn); other FILEs stay
// as given. A folder that holds none is reported and makes `status` a usage
// error's, as a FILE not recognised does.
std::vector<std::string> ExpandFolders(const TOptions& options, int& status);

// Converts the FILEs next to them and writes the report asked for; the
// run's exit status. An interrupt stops the run after the file at hand: the
// files not reached are reported as cancelled, and the report of the run is
// written all the same. The saves (outputs and the report) tell
// `interrupts` of their temporary files.
int ConvertFiles(const TOptions& options, TConsoleServices& console, TFilmReader& films,
                 TInterruptCleanup& interrupts);

}  // namespace subtrak
