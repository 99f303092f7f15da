#include "gui/Display.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>
#include <unordered_map>

#include <wx/grid.h>
#include <wx/hashmap.h>
#include <wx/strconv.h>

#include "commands/SubtitleGrid.h"
#include "model/Utf8.h"

namespace subtrak {

namespace {

// Windows-1250 is a single-byte code page, so a table of its 256 bytes,
// built once with the system's converter, decodes any text in one pass. A
// whole-text conversion would fail on the five bytes the code page leaves
// undefined and show nothing at all.
const std::array<wxUniChar, 256>& Cp1250Table()
{
    static const std::array<wxUniChar, 256> table = [] {
        std::array<wxUniChar, 256> t{};
        wxCSConv conv(wxFONTENCODING_CP1250);
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            wchar_t out[2] = {};
            const bool ok = conv.IsOk() && conv.ToWChar(out, 2, &in, 1) == 1;
            t[static_cast<std::size_t>(byte)] = ok ? wxUniChar(out[0]) : wxUniChar(0xFFFD);
        }
        t[0] = wxUniChar(0);
        return t;
    }();
    return table;
}

int GridRows(const wxGrid& grid)
{
    return grid.GetNumberRows() + 1;
}

wxString RowLabel(const wxGrid& grid, int wxRow)
{
    return grid.GetTable()->GetRowLabelValue(wxRow);
}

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
class TTextWidths {
public:
    int Measure(const wxWindow& window, const wxFont& font, const wxString& text)
    {
        if (text.empty())
            return 0;
        UseFont(font);
        if (const auto found = Widths.find(text); found != Widths.end())
            return found->second;
        if (Widths.size() > 100000)
            Widths.clear();  // keeps memory bounded over a long session
        const int width = RealWidth(window, font, text);
        Widths.emplace(text, width);
        return width;
    }

    int Widest(const wxWindow& window, const wxFont& font, const std::vector<wxString>& texts)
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
        std::sort(unmeasured.begin(), unmeasured.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [estimate, text] : unmeasured) {
            if (estimate + EstimateMargin(*text) < widest)
                break;
            widest = std::max(widest, Measure(window, font, *text));
        }
        return widest;
    }

private:
    // Over some 50000 lines of real subtitle files the real width exceeded
    // the estimate by at most 2.5 pixels plus 0.1 of a pixel per character;
    // the margin leaves room beyond that.
    static double EstimateMargin(const wxString& text) { return 4 + 0.15 * static_cast<double>(text.length()); }

    static int RealWidth(const wxWindow& window, const wxFont& font, const wxString& text)
    {
        int width = 0;
        int height = 0;
        window.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        return width;
    }

    void UseFont(const wxFont& font)
    {
        if (font.IsSameAs(Font))
            return;
        Font = font;
        Widths.clear();
        Advances.clear();
    }

    double Estimate(const wxWindow& window, const wxFont& font, const wxString& text)
    {
        constexpr int Repeats = 16;
        double estimate = 0;
        for (const wxUniChar c : text) {
            const wxUniChar::value_type code = c.GetValue();
            if (code < 0x20 || (code >= 0x7F && code < 0xA0))
                return std::numeric_limits<double>::infinity();
            auto found = Advances.find(code);
            if (found == Advances.end()) {
                const double advance = RealWidth(window, font, wxString(Repeats, c)) / double{Repeats};
                found = Advances.emplace(code, advance).first;
            }
            estimate += found->second;
        }
        return estimate;
    }

    wxFont Font;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> Widths;
    std::unordered_map<wxUniChar::value_type, double> Advances;
};

TTextWidths& LabelWidths()
{
    static TTextWidths widths;
    return widths;
}

TTextWidths& CellWidths()
{
    static TTextWidths widths;
    return widths;
}

void EndGridRefresh(wxGrid& grid)
{
    if (grid.GetBatchCount() > 0)
        grid.EndBatch();
}

int FittedWidth(int widest)
{
    return std::max(widest + 5, 20);
}

// `bytes` decoded as UTF-8 or as Windows-1250, the first `maxChars`
// characters of it and "…" when there are more.
wxString Decode(std::string_view bytes, bool utf8, std::size_t maxChars)
{
    const wxUniChar ellipsis(0x2026);
    if (utf8) {
        const std::size_t shown = Utf8PrefixLength(bytes, maxChars);
        // wx takes no bytes for no text only when they are none at all.
        wxString text = shown > 0 ? wxString::FromUTF8Unchecked(bytes.data(), shown) : wxString();
        if (shown < bytes.size())
            text += ellipsis;
        return text;
    }
    // One byte, one character.
    const std::size_t shown = std::min(bytes.size(), maxChars);
    const auto& table = Cp1250Table();
    wxString text;
    text.reserve(shown + 1);
    for (const char c : bytes.substr(0, shown))
        text += table[static_cast<unsigned char>(c)];
    if (shown < bytes.size())
        text += ellipsis;
    return text;
}

}  // namespace

wxFont WindowFont()
{
    return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
}

wxString DisplayText(std::string_view bytes, std::size_t maxChars)
{
    return Decode(bytes, IsValidUtf8(bytes), maxChars);
}

wxString BoxText(std::string_view bytes)
{
    // The code page is decided for the whole text, as for any other text.
    const bool utf8 = IsValidUtf8(bytes);
    wxString text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = bytes.find('\r', start);
        text += Decode(bytes.substr(start, cr == std::string_view::npos ? cr : cr - start), utf8, MaxShownChars);
        if (cr == std::string_view::npos)
            return text;
        text += '\n';
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;  // CR LF is one line break
    }
}

std::string FileNameBytes(const wxString& name)
{
#ifdef __WINDOWS__
    return name.utf8_string();
#else
    return std::string(name.fn_str());
#endif
}

wxString FileNameText(const std::string& bytes)
{
#ifdef __WINDOWS__
    return wxString::FromUTF8(bytes);
#else
    return wxString(bytes.c_str(), *wxConvFileName);
#endif
}

void SetUpGrid(wxGrid& grid)
{
    grid.CreateGrid(1, GridColumns - 1, wxGrid::wxGridSelectRows);
    grid.SetDefaultCellFont(WindowFont());
    grid.SetLabelFont(WindowFont());
    grid.SetDefaultColSize(55, true);
    grid.SetDefaultRowSize(16, true);
    grid.SetColLabelSize(18);
    grid.SetRowLabelSize(30);
    grid.SetColSize(ColText - 1, 484);
    grid.SetRowLabelValue(0, "");
    SetGridCell(grid, 0, 0, "#");
    SetGridCell(grid, ColFrom, 0, "From");
    SetGridCell(grid, ColTo, 0, "To");
    SetGridCell(grid, ColText, 0, "Subtitle text");

    // Texts start at the left as in every other cell; a long text is cut at
    // its column's edge rather than drawn over the next one.
    grid.SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetCornerLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetDefaultCellOverflow(false);

    grid.EnableGridLines(true);
    grid.EnableEditing(false);
    grid.EnableDragColSize(true);
    grid.EnableDragColMove(true);
    grid.EnableDragRowSize(false);
    grid.EnableDragGridSize(false);
    grid.DisableDragRowMove();
    // The selection is always a whole row; no single cell is framed.
    grid.SetCellHighlightPenWidth(0);
    grid.SetCellHighlightROPenWidth(0);
}

void SetGridRowCount(wxGrid& grid, int rows)
{
    // A refresh starts here and ends with FitGridColumns; in between, the
    // grid is not redrawn for every cell. Should a refresh stop halfway,
    // the grid is redrawn when the event loop next runs.
    if (grid.GetBatchCount() == 0) {
        grid.BeginBatch();
        grid.CallAfter([&grid] { EndGridRefresh(grid); });
    }
    const int wanted = std::max(rows - 1, 0);
    const int current = grid.GetNumberRows();
    if (wanted > current)
        grid.AppendRows(wanted - current);
    else if (wanted < current)
        grid.DeleteRows(wanted, current - wanted);
}

void SetGridCell(wxGrid& grid, int col, int row, const std::string& text)
{
    if (col < 0 || col >= GridColumns || row < 0 || row >= GridRows(grid))
        return;
    const wxString shown = DisplayText(text);
    if (row == 0 && col == 0)
        grid.SetCornerLabelValue(shown);
    else if (row == 0)
        grid.SetColLabelValue(col - 1, shown);
    else if (col == 0)
        grid.SetRowLabelValue(row - 1, shown);
    else
        grid.SetCellValue(row - 1, col - 1, shown);
}

std::string GridCellShown(const wxGrid& grid, int col, int row)
{
    if (col < 0 || col >= GridColumns || row < 0 || row >= GridRows(grid))
        return {};
    wxString shown;
    if (row == 0 && col == 0)
        shown = grid.GetCornerLabelValue();
    else if (row == 0)
        shown = grid.GetColLabelValue(col - 1);
    else if (col == 0)
        shown = RowLabel(grid, row - 1);
    else
        shown = grid.GetCellValue(row - 1, col - 1);
    return std::string(shown.utf8_str());
}

void FitGridColumns(wxGrid& grid)
{
    const wxFont labelFont = grid.GetLabelFont();
    const wxFont cellFont = grid.GetDefaultCellFont();
    const int rows = grid.GetNumberRows();
    std::vector<wxString> texts(static_cast<std::size_t>(rows));

    for (int row = 0; row < rows; ++row)
        texts[static_cast<std::size_t>(row)] = RowLabel(grid, row);
    int widest = std::max(LabelWidths().Measure(grid, labelFont, grid.GetCornerLabelValue()),
                          LabelWidths().Widest(grid, labelFont, texts));
    grid.SetRowLabelSize(FittedWidth(widest));

    for (int col = 0; col < grid.GetNumberCols(); ++col) {
        for (int row = 0; row < rows; ++row)
            texts[static_cast<std::size_t>(row)] = grid.GetCellValue(row, col);
        widest = std::max(LabelWidths().Measure(grid, labelFont, grid.GetColLabelValue(col)),
                          CellWidths().Widest(grid, cellFont, texts));
        grid.SetColSize(col, FittedWidth(widest));
    }
    EndGridRefresh(grid);
}

int GridColumnWidth(const wxGrid& grid, int col)
{
    if (col == 0)
        return grid.GetRowLabelSize();
    return grid.GetColSize(col - 1);
}

}  // namespace subtrak
