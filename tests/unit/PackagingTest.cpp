// The lists of formats that the packaging keeps outside the program (the
// menu entry's media types and keywords, the AppStream data's media types,
// the Windows installer's extensions, the manual's folder patterns and the
// media types we add to the system's database) are the format table's: a
// format added to the table fails here until "Open with" knows it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {
namespace {

std::string SourceFile(const std::string& name)
{
    return testing::ReadFile(std::string(SUBTRAK_SOURCE_DIR) + "/" + name);
}

// Every first group of `pattern` in `text`, sorted.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator();
         ++match)
        found.push_back((*match)[1]);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> Split(const std::string& list, const std::string& separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t at = list.find(separator); at != std::string::npos; at = list.find(separator, start)) {
        items.push_back(list.substr(start, at - start));
        start = at + separator.size();
    }
    items.push_back(list.substr(start));
    std::erase(items, "");
    std::sort(items.begin(), items.end());
    return items;
}

TEST(Packaging, MenuEntryNamesEveryMediaTypeAndFormat)
{
    const std::string entry = SourceFile("data/org.example.subtrak.desktop");
    const std::vector<std::string> types = Matches(entry, "\nMimeType=([^\n]*)");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(Split(types[0], ";"), SubtitleMimeTypes());

    const std::vector<std::string> keywords = Matches(entry, "\nKeywords=([^\n]*)");
    ASSERT_EQ(keywords.size(), 1u);
    const std::string lower = ";" + LowerCase(keywords[0]);
    for (const TFormatInfo& format : AllFormats())
        EXPECT_TRUE(Holds(lower, ";" + LowerCase(format.Name) + ";")) << format.Name;
}

TEST(Packaging, AppStreamDataNamesEveryMediaType)
{
    EXPECT_EQ(Matches(SourceFile("data/org.example.subtrak.metainfo.xml.in"), "<mediatype>([^<]*)</mediatype>"),
              SubtitleMimeTypes());
}

TEST(Packaging, InstallerRegistersEveryExtension)
{
    EXPECT_EQ(Matches(SourceFile("data/windows/subtrak.nsi.in"), "\n  !insertmacro \\$\\{MACRO\\} (\\.[a-z0-9]+)"),
              SubtitleExtensions());
}

TEST(Packaging, ManualNamesTheFolderPatterns)
{
    std::string page = SourceFile("docs/man/subtrak-convert.1.in");
    std::replace(page.begin(), page.end(), '\n', ' ');
    const std::vector<std::string> lists = Matches(page, "Open dialog \\(([^)]*), in any letter case\\)");
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> patterns;
    for (const std::string_view pattern : SubtitlePatterns())
        patterns.push_back(LowerCase(pattern));
    EXPECT_EQ(Split(lists[0], ", "), patterns);
}

// What we add to the system's database is the table's: its types and
// extensions. (Installed, the database gives each extension the system
// lacks a type of the menu entry: tests/install/check-install.sh.)
TEST(Packaging, OurMediaTypesAreTheTables)
{
    const std::string info = SourceFile("data/org.example.subtrak.mime.xml");
    const std::vector<std::string> types = SubtitleMimeTypes();
    for (const std::string& type : Matches(info, "<mime-type type=\"([^\"]*)\""))
        EXPECT_TRUE(std::binary_search(types.begin(), types.end(), type)) << type;
    const std::vector<std::string> extensions = SubtitleExtensions();
    const std::vector<std::string> globs = Matches(info, "<glob pattern=\"\\*(\\.[^\"]*)\"");
    EXPECT_FALSE(globs.empty());
    for (const std::string& glob : globs)
        EXPECT_TRUE(std::binary_search(extensions.begin(), extensions.end(), glob)) << glob;
}

TEST(Packaging, ExtensionsComeFromThePatterns)
{
    const std::vector<std::string> extensions = SubtitleExtensions();
    for (const char* extension : {".srt", ".js", ".jss", ".lrc", ".ttml", ".dfxp", ".sbv", ".mpl2", ".xml"})
        EXPECT_TRUE(std::binary_search(extensions.begin(), extensions.end(), extension)) << extension;
    EXPECT_FALSE(std::binary_search(extensions.begin(), extensions.end(), ".js*"));
}

}  // namespace
}  // namespace subtrak
