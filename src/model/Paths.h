// The parts of a file name: its folder, its name and its extension. Folders
// end where the system ends them (IsPathSeparator in model/FileAccess.h): at
// "/" on POSIX systems; at "\", "/" and a drive's ":" on Windows. On POSIX
// systems "\" and ":" are characters of a name like any other.
//
//   path                 FolderPart   FolderName   NamePart      ExtensionPart
//   '/subs/film.en.srt'  '/subs/'     '/subs'      'film.en.srt' '.srt'
//   'film.srt'           ''           ''           'film.srt'    '.srt'
//   '/my.subs/film'      '/my.subs/'  '/my.subs'   'film'        ''
//   'film.'              ''           ''           'film.'       '.'
//   '/film.srt'          '/'          '/'          'film.srt'    '.srt'
//   '/subs/.hidden'      '/subs/'     '/subs'      '.hidden'     '.hidden'
// and on Windows 'C:film.srt' -> 'C:', 'C:', 'film.srt', '.srt' and
// 'C:\film.srt' -> 'C:\', 'C:\', 'film.srt', '.srt'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace subtrak {

// The path with its final component left out, separator kept: the folder a
// file beside it goes in, "" for a name in the current folder.
std::string_view FolderPart(std::string_view path);

// The folder as a file dialog takes it: FolderPart without its final
// separators, unless they are all there is (the root "/", "C:\").
std::string_view FolderName(std::string_view path);

// The final component: the file's own name, its folder left out.
std::string_view NamePart(std::string_view path);

// The extension of the final component, from its last "." on; "" when the
// name has no ".".
std::string_view ExtensionPart(std::string_view path);

// The path without ExtensionPart: '/subs/film.en.srt' -> '/subs/film.en'.
std::string_view WithoutExtension(std::string_view path);

// `name` in `folder`: the system's separator between them unless the folder
// ends in one already; `name` alone for an empty folder.
std::string JoinPath(const std::string& folder, std::string_view name);

// The length of the folder all the `files` lie in, with its final separator;
// 0 when they have none in common (or are given without folders). Where the
// system takes both "\" and "/", the two are one separator here.
std::size_t CommonFolderLength(const std::vector<std::string>& files);

}  // namespace subtrak
