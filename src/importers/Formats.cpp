/*
 * Holds one constant row per subtitle format and derives from the rows the lookup by code, the
 * Open dialog's patterns and filter, and the About list. A code indexes the table directly, so the
 * row order is fixed and checked while compiling. Patterns are split, sorted and freed of
 * duplicates in one function, which the filter also uses. The About list follows its own place
 * numbers, independent of the row order.
 */
#include "importers/Formats.h"

#include <algorithm>
#include <array>
#include <vector>

namespace subtrak {

namespace {

constexpr std::array FormatTable = {
    TFormatInfo{sfMicroDvd, "mDVD", false, nullptr, "*.SUB;*.TXT", nullptr, 0},
    TFormatInfo{sfAqTitle, "AQTitle", false, ImportAqTitle, "*.AQT", "AQTitle\t\t\t(*.AQT)", 1},
    TFormatInfo{sfSubRip, "SubRip", true, ImportSubRip, "*.SRT", "SubRip, DVDSubRipper\t(*.SRT)", 3},
    // YouTube's captions (.sbv) are SubViewer's subtitle section alone.
    TFormatInfo{sfSubViewer, "SubViewer", true, ImportSubViewer, "*.SUB;*.SBV", "SubViewer, SubMagic\t(*.SUB, *.SBV)", 6},
    TFormatInfo{sfSsa, "Sub Station Alpha", true, ImportSsa, "*.SSA", "Sub Station Alpha\t\t(*.SSA)", 4},
    TFormatInfo{sfSami, "Sami", true, ImportSami, "*.SMI", "Windows Media Player Sami\t(*.SMI)", 8},
    TFormatInfo{sfTmPlayer, "TMPlayer", true, ImportTmPlayer, "*.TXT", "TMPlayer\t\t\t(*.TXT)", 10},
    TFormatInfo{sfQtText, "QTtext", true, ImportQtText, "*.TXT", "QuickTime Player QTtext\t(*.TXT)", 9},
    TFormatInfo{sfRealText, "RealText", true, ImportRealText, "*.RT", "RealPalyer G2 Real Text\t(*.RT)", 7},
    TFormatInfo{sfJacoSub, "JACOsub", true, ImportJacoSub, "*.JS*", "JACOsub\t\t\t(*.JS, *.JSS)", 2},
    TFormatInfo{sfAdvancedSsa, "Advanced Sub Station Alpha", true, ImportAdvancedSsa, "*.ASS",
                "Advanced Sub Station Alpha\t(*.ASS)", 5},
    TFormatInfo{sfWebVtt, "WebVTT", true, ImportWebVtt, "*.VTT", "WebVTT\t\t\t(*.VTT)", 11},
    TFormatInfo{sfMpl2, "MPL2", true, ImportMpl2, "*.TXT;*.MPL2", "MPL2\t\t\t(*.TXT, *.MPL2)", 12},
    TFormatInfo{sfTtml, "TTML", true, ImportTtml, "*.TTML;*.DFXP;*.XML", "TTML / DFXP\t\t(*.TTML, *.DFXP, *.XML)", 13},
    TFormatInfo{sfLrc, "LRC", true, ImportLrc, "*.LRC", "LRC\t\t\t(*.LRC)", 14},
};

constexpr bool CodesArePlaces()
{
    for (std::size_t i = 0; i < FormatTable.size(); ++i)
        if (FormatTable[i].Code != static_cast<TSubFormat>(i))
            return false;
    return true;
}
static_assert(CodesArePlaces(), "each row of the format table must stand at the place of its code");

}  // namespace

std::vector<std::string_view> SubtitlePatterns()
{
    std::vector<std::string_view> patterns;
    for (const TFormatInfo& format : FormatTable) {
        std::string_view list = format.Patterns;
        while (!list.empty()) {
            // `find` gives npos at the last pattern, so both lengths are clamped to the list's
            // size. With "*.SUB;*.TXT", end is 5 and six characters go; then "*.TXT" gives end 5
            // again, five go, and the loop ends.
            const std::size_t end = std::min(list.find(';'), list.size());
            patterns.push_back(list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
    std::sort(patterns.begin(), patterns.end());
    // unique drops equal neighbours only, hence the sort before it: "*.TXT", named by four rows,
    // stays once.
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return patterns;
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
    // The literal is split after \xA1 because a hex escape runs on through hex digits and would
    // take in the "ec" of "echny".
    return "Titulky (" + label + ")|" + match + "|V\xC5\xA1" "echny soubory (*.*)|*.*";
}

}  // namespace

const TFormatInfo* FindFormat(TSubFormat code)
{
    // Catches sfUnrecognized and the other negative codes too, and must come before the cast to an
    // unsigned index.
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
    // Built on the first call and kept, so the returned reference stays valid between calls.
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
    // The separator goes before each line, so no CR follows the last one.
    for (const TFormatInfo* format : listed)
        lines.append(lines.empty() ? "\t" : "\r\t").append(format->AboutLine);
    return lines;
}

}  // namespace subtrak
