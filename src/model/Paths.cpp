/*
 * Splits paths by finding where the final component starts and cutting there. The folder, name and
 * extension functions all rest on that one cut, so they agree on what ends a folder. Those
 * returning a view point into the caller's text, which must outlive the result.
 */
#include "model/Paths.h"

#include "model/FileAccess.h"

namespace subtrak {

namespace {

// Where the final component begins: after the last separator.
std::size_t NameStart(std::string_view path)
{
    // i stays one past the character tested, so the unsigned count ends at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1]))
            return i;
    return 0;
}

}  // namespace

std::string_view FolderPart(std::string_view path)
{
    return path.substr(0, NameStart(path));
}

std::string_view FolderName(std::string_view path)
{
    const std::string_view folder = FolderPart(path);
    // A drive's ":" stays, and so does the separator after it: "C:" is the
    // drive's current folder, "C:\" its root.
    std::size_t end = folder.size();
    // '/subs//' shrinks to '/subs', while end > 1 keeps the lone '/' of the root.
    while (end > 1 && folder[end - 1] != ':' && folder[end - 2] != ':' && IsPathSeparator(folder[end - 1]))
        --end;
    return folder.substr(0, end);
}

std::string_view NamePart(std::string_view path)
{
    return path.substr(NameStart(path));
}

std::string_view ExtensionPart(std::string_view path)
{
    const std::string_view name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view WithoutExtension(std::string_view path)
{
    return path.substr(0, path.size() - ExtensionPart(path).size());
}

std::string JoinPath(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (!IsPathSeparator(path.back()))
        path += PathSeparator;
    path += name;
    return path;
}

std::size_t CommonFolderLength(const std::vector<std::string>& files)
{
    if (files.empty())
        return 0;
    std::string_view common = FolderPart(files.front());
    for (const std::string& file : files) {
        const std::string_view folder = FolderPart(file);
        std::size_t same = 0;
        while (same < common.size() && same < folder.size() &&
               (common[same] == folder[same] || (IsPathSeparator(common[same]) && IsPathSeparator(folder[same]))))
            ++same;
        // The match can stop inside a name: '/a/film1/' and '/a/film2/' share '/a/film', which is
        // cut back to '/a/'.
        common = FolderPart(common.substr(0, same));
    }
    return common.size();
}

}  // namespace subtrak
