#include "importers/Formats.h"

#include <algorithm>
#include <array>
#include <vector>

namespace subtrak {

namespace {

constexpr std::array FormatTable = {
    TFormatInfo{sfMicroDvd, "mDVD", false, nullptr, "*.SUB;*.TXT", nullptr, 0, "text/x-microdvd"},
    TFormatInfo{sfAqTitle, "AQTitle", false, ImportAqTitle, "*.AQT", "AQTitle\t\t\t(*.AQT)", 1, "text/x-aqtitle"},
    TFormatInfo{sfSubRip, "SubRip", true, ImportSubRip, "*.SRT", "SubRip, DVDSubRipper\t(*.SRT)", 3, "application/x-subrip"},
    // YouTube's captions (.sbv) are SubViewer's subtitle section alone.
    TFormatInfo{sfSubViewer, "SubViewer", true, ImportSubViewer, "*.SUB;*.SBV", "SubViewer, SubMagic\t(*.SUB, *.SBV)", 6, "text/x-subviewer;text/x-sbv"},
    TFormatInfo{sfSsa, "Sub Station Alpha", true, ImportSsa, "*.SSA", "Sub Station Alpha\t\t(*.SSA)", 4, "text/x-ssa"},
    TFormatInfo{sfSami, "Sami", true, ImportSami, "*.SMI", "Windows Media Player Sami\t(*.SMI)", 8, "application/x-sami"},
    TFormatInfo{sfTmPlayer, "TMPlayer", true, ImportTmPlayer, "*.TXT", "TMPlayer\t\t\t(*.TXT)", 10, ""},
    TFormatInfo{sfQtText, "QTtext", true, ImportQtText, "*.TXT", "QuickTime Player QTtext\t(*.TXT)", 9, ""},
    TFormatInfo{sfRealText, "RealText", true, ImportRealText, "*.RT", "RealPalyer G2 Real Text\t(*.RT)", 7, "text/vnd.rn-realtext"},
    TFormatInfo{sfJacoSub, "JACOsub", true, ImportJacoSub, "*.JS*", "JACOsub\t\t\t(*.JS, *.JSS)", 2, "text/x-jacosub"},
    TFormatInfo{sfAdvancedSsa, "Advanced Sub Station Alpha", true, ImportAdvancedSsa, "*.ASS",
                "Advanced Sub Station Alpha\t(*.ASS)", 5, "text/x-ssa"},
    TFormatInfo{sfWebVtt, "WebVTT", true, ImportWebVtt, "*.VTT", "WebVTT\t\t\t(*.VTT)", 11, "text/vtt"},
    TFormatInfo{sfMpl2, "MPL2", true, ImportMpl2, "*.TXT;*.MPL2", "MPL2\t\t\t(*.TXT, *.MPL2)", 12, "text/x-mpl2"},
    TFormatInfo{sfTtml, "TTML", true, ImportTtml, "*.TTML;*.DFXP;*.XML", "TTML / DFXP\t\t(*.TTML, *.DFXP, *.XML)", 13, "application/ttml+xml"},
    TFormatInfo{sfLrc, "LRC", true, ImportLrc, "*.LRC", "LRC\t\t\t(*.LRC)", 14, "text/x-lrc"},
};

constexpr bool CodesArePlaces()
{
    for (std::size_t i = 0; i < FormatTable.size(); ++i)
        if (FormatTable[i].Code != static_cast<TSubFormat>(i))
            return false;
    return true;
}
static_assert(CodesArePlaces(), "each row of the format table must stand at the place of its code");

// The items of a list with `separator` between them.
std::vector<std::string_view> Items(std::string_view list, char separator)
{
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(separator), list.size());
        items.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return items;
}

template <class T>
void SortUnique(std::vector<T>& items)
{
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

// The items of one list of every row (`list`: Patterns, MimeTypes), each
// once, in alphabetical order.
template <class T>
std::vector<T> TableItems(const char* TFormatInfo::*list)
{
    std::vector<T> items;
    for (const TFormatInfo& format : FormatTable)
        for (const std::string_view item : Items(format.*list, ';'))
            items.emplace_back(item);
    SortUnique(items);
    return items;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

std::vector<std::string_view> SubtitlePatterns()
{
    return TableItems<std::string_view>(&TFormatInfo::Patterns);
}

std::vector<std::string> SubtitleExtensions()
{
    std::vector<std::string> extensions;
    for (const TFormatInfo& format : FormatTable) {
        for (std::string_view pattern : Items(format.Patterns, ';')) {
            pattern.remove_prefix(1);  // "*"
            if (!pattern.ends_with('*')) {
                extensions.push_back(LowerAscii(pattern));
                continue;
            }
            // "*.JS*": the extensions "(*.JS, *.JSS)" of the About line
            // that it takes.
            const std::string_view stem = pattern.substr(0, pattern.size() - 1);
            std::string_view about = format.AboutLine ? format.AboutLine : "";
            for (std::size_t at = about.find("*."); at != std::string_view::npos; at = about.find("*.", at + 1)) {
                const std::size_t end = about.find_first_of(",)", at);
                const std::string_view named = about.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
                if (named.starts_with(stem))
                    extensions.push_back(LowerAscii(named));
            }
        }
    }
    SortUnique(extensions);
    return extensions;
}

std::vector<std::string> SubtitleMimeTypes()
{
    return TableItems<std::string>(&TFormatInfo::MimeTypes);
}

namespace {

std::string BuildSubtitleFilter()
{
    std::string label;
    std::string match;
    for (const std::string_view pattern : SubtitlePatterns()) {
        const char* separator = match.empty() ? "" : ";";
        label.append(separator).append(pattern.ends_with('*') ? pattern.substr(0, pattern.size() - 1) : pattern);
        match.append(separator).append(pattern);
    }
    return "Titulky (" + label + ")|" + match + "|V\xC5\xA1" "echny soubory (*.*)|*.*";
}

}  // namespace

const TFormatInfo* FindFormat(TSubFormat code)
{
    if (code < 0 || code >= static_cast<TSubFormat>(FormatTable.size()))
        return nullptr;
    return &FormatTable[static_cast<std::size_t>(code)];
}

std::span<const TFormatInfo> AllFormats()
{
    return FormatTable;
}

const std::string& SubtitleFilter()
{
    static const std::string filter = BuildSubtitleFilter();
    return filter;
}

std::string AboutFormatLines()
{
    std::vector<const TFormatInfo*> listed;
    for (const TFormatInfo& format : FormatTable)
        if (format.AboutLine)
            listed.push_back(&format);
    std::sort(listed.begin(), listed.end(),
              [](const TFormatInfo* a, const TFormatInfo* b) { return a->AboutPlace < b->AboutPlace; });
    std::string lines;
    for (const TFormatInfo* format : listed)
        lines.append(lines.empty() ? "\t" : "\r\t").append(format->AboutLine);
    return lines;
}

}  // namespace subtrak
