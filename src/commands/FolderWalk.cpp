/*
 * Collects the subtitle files of a folder, and on request of the folders below it, by matching
 * names against the format table's wildcards. SubtitleFilesIn starts with an empty list, and
 * CollectSubtitleFiles appends to it as it descends. Patterns and names are both put in upper case
 * before Matches compares them, since it compares characters exactly.
 */
#include "commands/FolderWalk.h"

#include <algorithm>

#include "importers/Formats.h"
#include "model/FileAccess.h"
#include "model/Paths.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

// A wildcard match: "*" any run of characters, "?" any one; `name` in upper
// case. Backtracks to the last "*" only, so it takes linear time per star.
bool Matches(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            // The last star takes one more character and matching restarts after it. For "*.SRT"
            // and "A.B.SRT", the first dot fails at "B", and the star grows until it covers "A.B".
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    // Stars left over may match nothing, so "*.JS*" accepts "A.JS".
    return p == pattern.size();
}

// The format table's patterns, in upper case as names are compared.
std::vector<std::string> UpperPatterns()
{
    std::vector<std::string> patterns;
    for (const std::string_view pattern : SubtitlePatterns())
        patterns.push_back(UpperCase(pattern));
    return patterns;
}

void CollectSubtitleFiles(const std::string& folder, bool subfolders, std::vector<std::string>& into)
{
    TFolderEntries entries = ListFolderEntries(folder);
    if (!entries.Failure.empty()) {
        into.push_back(folder);
        return;
    }
    std::vector<std::string>& names = entries.Files;
    // Broken links join the files before sorting, so they appear in their place by name.
    names.insert(names.end(), entries.BrokenLinks.begin(), entries.BrokenLinks.end());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (IsSubtitleName(name))
            into.push_back(JoinPath(folder, name));
    if (!subfolders)
        return;
    std::sort(entries.Folders.begin(), entries.Folders.end());
    for (const std::string& name : entries.Folders)
        CollectSubtitleFiles(JoinPath(folder, name), true, into);
}

}  // namespace

bool IsSubtitleName(std::string_view name)
{
    // Built on the first call and kept, so a long walk converts the patterns once.
    static const std::vector<std::string> Patterns = UpperPatterns();
    const std::string upper = UpperCase(name);
    return std::any_of(Patterns.begin(), Patterns.end(),
                       [&](const std::string& pattern) { return Matches(pattern, upper); });
}

std::vector<std::string> SubtitleFilesIn(const std::string& folder, bool subfolders)
{
    std::vector<std::string> files;
    CollectSubtitleFiles(folder, subfolders, files);
    return files;
}

}  // namespace subtrak
