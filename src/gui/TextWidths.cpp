/*
 * Measures how many pixels texts take in a font, and remembers the results so that repeated fits
 * stay cheap. To find the widest of many texts, it takes known widths first, then estimates the
 * rest from per-character advances and measures them in falling order of estimate until the next
 * falls clearly short. Both caches hold values for one font at a time.
 */
#include "gui/TextWidths.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <wx/window.h>

namespace subtrak {

int TTextWidths::Measure(const wxWindow& window, const wxFont& font, const wxString& text)
{
    if (text.empty())
        return 0;
    UseFont(font);
    if (const auto found = Widths.find(text); found != Widths.end())
        return found->second;
    // Clearing in the middle of Widest costs only repeated measuring: its running maximum and its
    // pointers into `texts` don't depend on this map.
    if (Widths.size() > 100000)
        Widths.clear();  // keeps memory bounded over a long session
    const int width = RealWidth(window, font, text);
    Widths.emplace(text, width);
    return width;
}

int TTextWidths::Widest(const wxWindow& window, const wxFont& font, const std::vector<wxString>& texts)
{
    UseFont(font);
    int widest = 0;
    std::vector<std::pair<double, const wxString*>> unmeasured;
    for (const wxString& text : texts) {
        if (text.empty())
            continue;
        if (const auto found = Widths.find(text); found != Widths.end())
            widest = std::max(widest, found->second);
        else
            unmeasured.emplace_back(Estimate(window, font, text), &text);
    }
    std::sort(unmeasured.begin(), unmeasured.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [estimate, text] : unmeasured) {
        // With 20 characters the margin is 7, so an estimate of 90 ends the search once `widest`
        // is 98 or more.
        if (estimate + EstimateMargin(*text) < widest)
            break;
        widest = std::max(widest, Measure(window, font, *text));
    }
    return widest;
}

// Over some 50000 lines of real subtitle files the real width exceeded the
// estimate by at most 2.5 pixels plus 0.1 of a pixel per character; the
// margin leaves room beyond that.
double TTextWidths::EstimateMargin(const wxString& text)
{
    return 4 + 0.15 * static_cast<double>(text.length());
}

int TTextWidths::RealWidth(const wxWindow& window, const wxFont& font, const wxString& text)
{
    int width = 0;
    int height = 0;
    window.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return width;
}

void TTextWidths::UseFont(const wxFont& font)
{
    if (font.IsSameAs(Font))
        return;
    // Neither cache has the font in its key, so entries from the previous font would be returned
    // as if they were this one's.
    Font = font;
    Widths.clear();
    Advances.clear();
}

double TTextWidths::Estimate(const wxWindow& window, const wxFont& font, const wxString& text)
{
    constexpr int Repeats = 16;
    double estimate = 0;
    for (const wxUniChar c : text) {
        const wxUniChar::value_type code = c.GetValue();
        // An infinite estimate sorts first and never meets the stopping test, so a text with
        // control characters is always really measured.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            return std::numeric_limits<double>::infinity();
        auto found = Advances.find(code);
        if (found == Advances.end()) {
            // Extents are whole pixels; 16 copies measuring 116 give an advance of 7.25.
            const double advance = RealWidth(window, font, wxString(Repeats, c)) / double{Repeats};
            found = Advances.emplace(code, advance).first;
        }
        estimate += found->second;
    }
    return estimate;
}

}  // namespace subtrak
