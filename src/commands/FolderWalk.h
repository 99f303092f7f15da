// The subtitle files of a folder: those whose names match a pattern of the
// format table (SubtitlePatterns), the files the Open dialog shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace subtrak {

// Whether a file name matches a subtitle pattern ("*.SRT", "*.JS*"...), in
// any letter case.
bool IsSubtitleName(std::string_view name);

// The subtitle files of `folder` (by IsSubtitleName), and with `subfolders`
// those of every folder below it, sorted by name within each folder, a
// folder's own files before its subfolders'. Nothing the walk meets is
// passed over in silence: a link named like a subtitle file that leads
// nowhere is listed among the files, and a folder that cannot be listed
// (no permission, a name longer than the system takes) is listed itself in
// the place of its files, `folder` too; converting them then fails with
// their reason (ProblemOfName, model/FileAccess.h).
std::vector<std::string> SubtitleFilesIn(const std::string& folder, bool subfolders);

}  // namespace subtrak
