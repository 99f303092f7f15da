// The parts of a path: folder, name and extension, with the system's
// separators.
#include <gtest/gtest.h>

#include <string_view>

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

}  // namespace
}  // namespace subtrak
