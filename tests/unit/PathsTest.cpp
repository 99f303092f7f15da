// The parts of a path: folder, name and extension, with the system's
// separators.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/FileAccess.h"
#include "model/Paths.h"

namespace subtrak {
namespace {

TEST(Paths, SplitsFolderNameAndExtensionAtTheSystemsSeparators)
{
    const struct {
        std::string_view Path;
        std::string_view Folder;      // FolderPart
        std::string_view FolderName;  // FolderName
        std::string_view Name;        // NamePart
        std::string_view Extension;   // ExtensionPart
    } cases[] = {
        {"/subs/film.en.srt", "/subs/", "/subs", "film.en.srt", ".srt"},
        // No folder: the name is all of it, and the folder is the current one.
        {"film.srt", "", "", "film.srt", ".srt"},
        {"", "", "", "", ""},
        // No extension, also when a folder has a dot: the extension is the
        // name's own.
        {"/subs/film", "/subs/", "/subs", "film", ""},
        {"/my.subs/film", "/my.subs/", "/my.subs", "film", ""},
        {"my.subs/", "my.subs/", "my.subs", "", ""},
        // A trailing dot is an empty extension, a leading one a whole one.
        {"film.", "", "", "film.", "."},
        {"/subs/.hidden", "/subs/", "/subs", ".hidden", ".hidden"},
        {"a.b.", "", "", "a.b.", "."},
        // The root keeps its separator; doubled separators go as one.
        {"/film.srt", "/", "/", "film.srt", ".srt"},
        {"/subs//film.srt", "/subs//", "/subs", "film.srt", ".srt"},
        {"//film", "//", "/", "film", ""},
#ifdef _WIN32
        // Windows ends a folder at "\", "/" and a drive's ":".
        {"a\\b.c", "a\\", "a", "b.c", ".c"},
        {"C:name", "C:", "C:", "name", ""},
        {"C:\\subs\\film.srt", "C:\\subs\\", "C:\\subs", "film.srt", ".srt"},
        {"C:\\film.srt", "C:\\", "C:\\", "film.srt", ".srt"},
        {"D.2:film", "D.2:", "D.2:", "film", ""},
        {"\\\\server\\sub.s/film", "\\\\server\\sub.s/", "\\\\server\\sub.s", "film", ""},
#else
        // A backslash or a colon is a character of a POSIX name.
        {"a\\b.c", "", "", "a\\b.c", ".c"},
        {"C:name", "", "", "C:name", ""},
        {"/subs/my.subs\\film", "/subs/", "/subs", "my.subs\\film", ".subs\\film"},
        {"/subs/C:\\", "/subs/", "/subs", "C:\\", ""},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FolderPart(c.Path), c.Folder);
        EXPECT_EQ(FolderName(c.Path), c.FolderName);
        EXPECT_EQ(NamePart(c.Path), c.Name);
        EXPECT_EQ(ExtensionPart(c.Path), c.Extension);
        // The parts make up the path again.
        EXPECT_EQ(std::string(FolderPart(c.Path)) + std::string(NamePart(c.Path)), c.Path);
        EXPECT_EQ(std::string(WithoutExtension(c.Path)) + std::string(ExtensionPart(c.Path)), c.Path);
    }
}

// A name in a folder, and the folder files have in common (with its
// separator): what a run over many files shows and writes by.
TEST(Paths, JoinsNamesAndFindsTheCommonFolder)
{
    EXPECT_EQ(JoinPath("", "a.srt"), "a.srt");
    EXPECT_EQ(JoinPath("/subs/", "a.srt"), "/subs/a.srt");
    EXPECT_EQ(JoinPath("/subs", "a.srt"), std::string("/subs") + PathSeparator + "a.srt");

    const struct {
        std::vector<std::string> Files;
        std::size_t Common;
    } cases[] = {
        {{}, 0},
        {{"a.srt", "b.srt"}, 0},
        {{"/s/one/a.srt"}, 7},
        {{"/s/one/a.srt", "/s/one/b.srt"}, 7},
        {{"/s/one/a.srt", "/s/two/b.srt"}, 3},
        {{"/s/one/a.srt", "/s/onex/b.srt"}, 3},  // a common start of a name is no folder
        {{"/s/a.srt", "t/b.srt"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonFolderLength(c.Files), c.Common) << (c.Files.empty() ? "" : c.Files.front());
}

}  // namespace
}  // namespace subtrak
