#include "gui/Display.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/grid.h>
#include <wx/hashmap.h>
#include <wx/strconv.h>

#include "commands/SubtitleGrid.h"
#include "model/Utf8.h"

#ifdef __WINDOWS__
#include <windows.h>
#endif

namespace subtrak {

namespace {

#ifdef __WINDOWS__
// GB18030 is the system's code page 54936, which wx's converters do not
// name; this one asks the system for it the way they do for the others.
class TGb18030Conv final : public wxMBConv {
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override
    {
        if (srcLen == wxNO_LEN)
            srcLen = std::strlen(src) + 1;
        if (srcLen == 0 || srcLen > INT_MAX)
            return srcLen == 0 ? 0 : wxCONV_FAILED;
        const int count = ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, src, static_cast<int>(srcLen), dst,
                                                dst ? static_cast<int>(std::min<size_t>(dstLen, INT_MAX)) : 0);
        return count > 0 ? static_cast<size_t>(count) : wxCONV_FAILED;
    }

    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override
    {
        if (srcLen == wxNO_LEN)
            srcLen = std::wcslen(src) + 1;
        if (srcLen == 0 || srcLen > INT_MAX)
            return srcLen == 0 ? 0 : wxCONV_FAILED;
        const int count = ::WideCharToMultiByte(CodePage, 0, src, static_cast<int>(srcLen), dst,
                                                dst ? static_cast<int>(std::min<size_t>(dstLen, INT_MAX)) : 0,
                                                nullptr, nullptr);
        return count > 0 ? static_cast<size_t>(count) : wxCONV_FAILED;
    }

    wxMBConv* Clone() const override { return new TGb18030Conv; }

private:
    static constexpr UINT CodePage = 54936;
};

std::unique_ptr<wxMBConv> MakeGb18030Converter()
{
    return std::make_unique<TGb18030Conv>();
}
#else
std::unique_ptr<wxMBConv> MakeGb18030Converter()
{
    return std::make_unique<wxCSConv>(wxString("GB18030"));
}
#endif

const wxUniChar Replacement(0xFFFD);
const wxUniChar Ellipsis(0x2026);

// The encoding of the file's texts, for everything the window shows of them.
TEncoding Detected = TEncoding::Windows1250;
std::optional<TEncoding> Chosen;

bool IsSingleByte(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
    case TEncoding::ShiftJis:
    case TEncoding::Gb18030:
    case TEncoding::Big5:
    case TEncoding::EucKr:
        return false;
    default:
        return true;
    }
}

// The longest character of the multi-byte encodings, in bytes (UTF-8 and
// GB18030 have four-byte ones).
constexpr std::size_t MaxCharBytes = 4;

// wx's converter for an encoding: iconv on Linux, the system's code pages
// on Windows, so that both show the same letters. Shift_JIS is taken in
// Microsoft's form (CP932), as Windows writes it, and so is EUC-KR (CP949,
// which adds the rest of the Hangul syllables); both keep ASCII's backslash
// and tilde.
std::unique_ptr<wxMBConv> MakeConverter(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
        return std::make_unique<wxMBConvStrictUTF8>();
    case TEncoding::Windows1250:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1250);
    case TEncoding::Windows1251:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1251);
    case TEncoding::Windows1252:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1252);
    case TEncoding::Windows1253:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1253);
    case TEncoding::Windows1254:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1254);
    case TEncoding::Windows1255:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1255);
    case TEncoding::Windows1256:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1256);
    case TEncoding::Windows1257:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1257);
    case TEncoding::Iso8859_2:
        return std::make_unique<wxCSConv>(wxFONTENCODING_ISO8859_2);
    case TEncoding::Iso8859_5:
        return std::make_unique<wxCSConv>(wxFONTENCODING_ISO8859_5);
    case TEncoding::Koi8R:
        return std::make_unique<wxCSConv>(wxFONTENCODING_KOI8);
    case TEncoding::ShiftJis:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP932);
    case TEncoding::Gb18030:
        return MakeGb18030Converter();
    case TEncoding::Big5:
        return std::make_unique<wxCSConv>(wxFONTENCODING_BIG5);
    case TEncoding::EucKr:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP949);
    }
    return std::make_unique<wxCSConv>(wxFONTENCODING_CP1250);
}

const wxMBConv& Converter(TEncoding encoding)
{
    static std::unordered_map<TEncoding, std::unique_ptr<wxMBConv>> converters;
    auto found = converters.find(encoding);
    if (found == converters.end())
        found = converters.emplace(encoding, MakeConverter(encoding)).first;
    return *found->second;
}

// A C1 control character draws as nothing; like a byte that does not
// decode, it shows as U+FFFD.
wxUniChar Visible(wxUniChar c)
{
    const auto code = c.GetValue();
    return code >= 0x80 && code < 0xA0 ? Replacement : c;
}

// A single-byte code page is a table of its 256 bytes, built once with
// wx's converter, which then decodes any text in one pass: a whole-text
// conversion would fail on a byte the code page leaves undefined and show
// nothing at all.
const std::array<wxUniChar, 256>& ByteTable(TEncoding encoding)
{
    static std::unordered_map<TEncoding, std::array<wxUniChar, 256>> tables;
    auto found = tables.find(encoding);
    if (found != tables.end())
        return found->second;
    std::array<wxUniChar, 256> table{};
    const wxMBConv& conv = Converter(encoding);
    for (int byte = 1; byte < 256; ++byte) {
        // Each byte with a NUL after it: iconv's Windows-1255 holds a letter
        // back until it knows that no vowel point follows to combine with,
        // and would hand it out with the next byte's conversion.
        const char in[2] = {static_cast<char>(byte), '\0'};
        wchar_t out[3] = {};
        const bool ok = conv.ToWChar(out, 3, in, 2) == 2 && out[1] == 0;
        table[static_cast<std::size_t>(byte)] = ok ? Visible(wxUniChar(out[0])) : Replacement;
    }
    table[0] = wxUniChar(0);
    return tables.emplace(encoding, table).first->second;
}

// Decodes `bytes` with a multi-byte converter. The whole text in one call
// when it decodes; otherwise character by character, each the shortest run
// of bytes that decodes, a byte that starts none showing as U+FFFD. ASCII
// stands for itself in every multi-byte encoding offered.
wxString DecodeMultiByte(std::string_view bytes, const wxMBConv& conv)
{
    if (bytes.empty())
        return {};
    const std::size_t length = conv.ToWChar(nullptr, 0, bytes.data(), bytes.size());
    if (length != wxCONV_FAILED) {
        std::wstring out(length, L'\0');
        conv.ToWChar(out.data(), length, bytes.data(), bytes.size());
        wxString text;
        text.reserve(length);
        for (const wchar_t c : out)
            text += Visible(wxUniChar(c));
        return text;
    }
    wxString text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += wxUniChar(byte);
            ++i;
            continue;
        }
        std::size_t taken = 0;
        for (std::size_t size = 1; size <= MaxCharBytes && i + size <= bytes.size() && taken == 0; ++size) {
            wchar_t out[4] = {};
            const std::size_t count = conv.ToWChar(out, 4, bytes.data() + i, size);
            if (count == wxCONV_FAILED || count == 0)
                continue;
            for (std::size_t k = 0; k < count; ++k)
                text += Visible(wxUniChar(out[k]));
            taken = size;
        }
        if (taken == 0) {
            text += Replacement;
            taken = 1;
        }
        i += taken;
    }
    return text;
}

// `bytes` as UTF-8 that is known to be valid (but may be cut off where a
// cell stopped keeping them), its first `maxChars` characters.
wxString DecodeValidUtf8(std::string_view bytes, std::size_t maxChars)
{
    const std::size_t shown = Utf8PrefixLength(bytes, maxChars);
    // wx takes no bytes for no text only when they are none at all.
    wxString text = shown > 0 ? wxString::FromUTF8Unchecked(bytes.data(), shown) : wxString();
    if (shown < bytes.size())
        text += Ellipsis;
    return text;
}

// `bytes` in `encoding` (in UTF-8 when `utf8` says they are valid UTF-8),
// the first `maxChars` characters of it and "…" when there are more.
wxString Decode(std::string_view bytes, bool utf8, TEncoding encoding, std::size_t maxChars)
{
    if (utf8)
        return DecodeValidUtf8(bytes, maxChars);
    if (IsSingleByte(encoding)) {
        const std::size_t shown = std::min(bytes.size(), maxChars);
        const auto& table = ByteTable(encoding);
        wxString text;
        text.reserve(shown + 1);
        for (const char c : bytes.substr(0, shown))
            text += table[static_cast<unsigned char>(c)];
        if (shown < bytes.size())
            text += Ellipsis;
        return text;
    }
    // No character is longer than MaxCharBytes, so these bytes hold the
    // first maxChars characters and tell whether more follow.
    const std::string_view head = bytes.substr(0, maxChars * MaxCharBytes + 1);
    wxString text = DecodeMultiByte(head, Converter(encoding));
    if (text.length() > maxChars) {
        text.Truncate(maxChars);
        text += Ellipsis;
    }
    return text;
}

// What a grid cell keeps of its text: enough bytes for every character
// that can be shown and for the sign that more follow, and whether the
// whole text was valid UTF-8.
struct TCellBytes {
    std::string Head;
    bool Utf8 = true;
};

constexpr std::size_t CellHeadBytes = MaxShownChars * MaxCharBytes + 1;

// The grid's table: wx's own for rows and labels, with the data cells kept
// as bytes and decoded whenever the grid reads them.
class TByteCells final : public wxGridStringTable {
public:
    TByteCells(int rows, int cols) : wxGridStringTable(rows, cols), Cols(static_cast<std::size_t>(cols))
    {
        Cells.resize(static_cast<std::size_t>(rows) * Cols);
    }

    void SetBytes(int row, int col, std::string_view bytes)
    {
        if (TCellBytes* cell = At(row, col)) {
            cell->Head.assign(bytes.substr(0, CellHeadBytes));
            cell->Utf8 = IsValidUtf8(bytes);
        }
    }

    wxString GetValue(int row, int col) override
    {
        const TCellBytes* cell = At(row, col);
        if (!cell || cell->Head.empty())
            return {};
        const bool utf8 = cell->Utf8 && (!Chosen || *Chosen == TEncoding::Utf8);
        return Decode(cell->Head, utf8, Chosen.value_or(Detected), MaxShownChars);
    }

    void SetValue(int row, int col, const wxString& value) override { SetBytes(row, col, value.utf8_string()); }
    bool IsEmptyCell(int row, int col) override
    {
        const TCellBytes* cell = At(row, col);
        return !cell || cell->Head.empty();
    }

    bool InsertRows(size_t pos, size_t numRows) override
    {
        if (pos >= Rows())
            return AppendRows(numRows);  // as wx's own table does
        Cells.insert(Cells.begin() + static_cast<std::ptrdiff_t>(pos * Cols), numRows * Cols, TCellBytes{});
        return wxGridStringTable::InsertRows(pos, numRows);
    }

    void Clear() override
    {
        for (TCellBytes& cell : Cells)
            cell = TCellBytes{};
        wxGridStringTable::Clear();
    }

    bool AppendRows(size_t numRows) override
    {
        Cells.resize(Cells.size() + numRows * Cols);
        return wxGridStringTable::AppendRows(numRows);
    }

    bool DeleteRows(size_t pos, size_t numRows) override
    {
        if (pos < Rows()) {
            const std::size_t count = std::min(numRows, Rows() - pos);
            const auto first = Cells.begin() + static_cast<std::ptrdiff_t>(pos * Cols);
            Cells.erase(first, first + static_cast<std::ptrdiff_t>(count * Cols));
        }
        return wxGridStringTable::DeleteRows(pos, numRows);
    }

private:
    std::size_t Rows() const { return Cells.size() / Cols; }

    TCellBytes* At(int row, int col)
    {
        if (row < 0 || col < 0 || static_cast<std::size_t>(col) >= Cols || static_cast<std::size_t>(row) >= Rows())
            return nullptr;
        return &Cells[static_cast<std::size_t>(row) * Cols + static_cast<std::size_t>(col)];
    }

    std::size_t Cols;
    std::vector<TCellBytes> Cells;
};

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

}  // namespace

wxFont WindowFont()
{
    return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
}

void SetDetectedEncoding(TEncoding detected)
{
    Detected = detected;
    Chosen.reset();
}

void ChooseEncoding(std::optional<TEncoding> chosen)
{
    Chosen = chosen;
}

TEncoding DetectedEncoding()
{
    return Detected;
}

std::optional<TEncoding> ChosenEncoding()
{
    return Chosen;
}

wxString DecodeText(std::string_view bytes, TEncoding encoding, std::size_t maxChars)
{
    return Decode(bytes, encoding == TEncoding::Utf8 && IsValidUtf8(bytes), encoding, maxChars);
}

wxString DisplayText(std::string_view bytes, std::size_t maxChars)
{
    return Decode(bytes, IsValidUtf8(bytes), Chosen.value_or(Detected), maxChars);
}

wxString BoxText(std::string_view bytes)
{
    // The code page is decided for the whole text, as for any other text.
    const bool utf8 = IsValidUtf8(bytes);
    const TEncoding encoding = Chosen.value_or(Detected);
    wxString text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = bytes.find('\r', start);
        text += Decode(bytes.substr(start, cr == std::string_view::npos ? cr : cr - start), utf8, encoding,
                       MaxShownChars);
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
    grid.SetTable(new TByteCells(1, GridColumns - 1), true, wxGrid::wxGridSelectRows);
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
    // Headers and row numbers are the program's own texts.
    if (row == 0 && col == 0)
        grid.SetCornerLabelValue(DisplayText(text));
    else if (row == 0)
        grid.SetColLabelValue(col - 1, DisplayText(text));
    else if (col == 0)
        grid.SetRowLabelValue(row - 1, DisplayText(text));
    else if (auto* cells = dynamic_cast<TByteCells*>(grid.GetTable())) {
        cells->SetBytes(row - 1, col - 1, text);
        if (grid.GetBatchCount() == 0)
            grid.RefreshBlock(row - 1, col - 1, row - 1, col - 1);
    }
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

void RedrawGrid(wxGrid& grid)
{
    grid.BeginBatch();
    FitGridColumns(grid);  // ends the batch
    grid.ForceRefresh();
}

}  // namespace subtrak
