// The parts of a file name: its folder, its name and its extension. Folders
// end where the system ends them (IsPathSeparator): at "/" on POSIX systems,
// at "\", "/" and a drive's ":" on Windows.
#pragma once

#include <string_view>

namespace subtrak {

// The name with its final component left out, separator kept: the folder a
// file beside it goes in, "" for a name in the current folder.
// '/subs/film.srt' -> '/subs/', 'film.srt' -> ''.
std::string_view FolderPart(std::string_view path);

}  // namespace subtrak
