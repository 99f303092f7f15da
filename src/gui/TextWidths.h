// Widths of texts in one font, as the window system measures them.
//
// A refresh of a full table measures up to 10000 texts, and the window
// system takes tens of microseconds for each (shaping every character), so
// two things keep a refresh short. Equal texts are measured once and
// remembered: row numbers, "?" and frame numbers repeat between refreshes.
// And of a column's texts only those that can be the widest are measured:
// each text is first estimated as the sum of the advances of its
// characters (each character measured once, repeated to get fractions of a
// pixel), and texts are measured in order of falling estimate until the
// next estimate, with room for kerning, ligatures and rounding, falls short
// of the widest real width found. The result is always a real measurement.
// Texts with control characters (a tab's width depends on where it stands)
// are always measured.
#pragma once

#include <unordered_map>
#include <vector>

#include <wx/font.h>
#include <wx/hashmap.h>
#include <wx/string.h>

class wxWindow;

namespace subtrak {

class TTextWidths {
public:
    // The width of `text` drawn in `font` on `window`; 0 for no text.
    int Measure(const wxWindow& window, const wxFont& font, const wxString& text);
    // The width of the widest of `texts`.
    int Widest(const wxWindow& window, const wxFont& font, const std::vector<wxString>& texts);

private:
    static double EstimateMargin(const wxString& text);
    static int RealWidth(const wxWindow& window, const wxFont& font, const wxString& text);
    void UseFont(const wxFont& font);
    double Estimate(const wxWindow& window, const wxFont& font, const wxString& text);

    wxFont Font;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> Widths;
    std::unordered_map<wxUniChar::value_type, double> Advances;
};

}  // namespace subtrak
