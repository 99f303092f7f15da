#include "gui/SubtitleGridTable.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include <wx/grid.h>
#include <wx/translation.h>

#include "commands/SubtitleGrid.h"
#include "gui/TextDecoding.h"
#include "gui/TextWidths.h"
#include "gui/WindowFont.h"
#include "model/Utf8.h"

namespace subtrak {

namespace {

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
        return CellText(cell->Head, cell->Utf8);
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

constexpr int RowHeight = 16;

// Whether every character of `text` is drawn in the grid's own font: Latin,
// Greek and Cyrillic are; other scripts (Hangul, Han, Thai...) come from
// fallback fonts, which may be taller.
bool InGridFont(const wxString& text)
{
    for (const wxUniChar c : text)
        if (c.GetValue() >= 0x0530)
            return false;
    return true;
}

// Every row as tall as its tallest text as drawn, at least the default: a
// text drawn in a taller fallback font gets the room it takes, with the
// margin the grid's own font has.
void FitGridRows(wxGrid& grid)
{
    const wxFont font = grid.GetDefaultCellFont();
    const int margin = std::max(RowHeight - grid.GetTextExtent("Ag").GetHeight(), 2);
    grid.SetDefaultRowSize(RowHeight, true);
    for (int row = 0; row < grid.GetNumberRows(); ++row) {
        int tallest = 0;
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            const wxString text = grid.GetCellValue(row, col);
            if (InGridFont(text))
                continue;
            wxCoord width = 0;
            wxCoord height = 0;
            grid.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
            tallest = std::max(tallest, static_cast<int>(height));
        }
        if (tallest + margin > RowHeight)
            grid.SetRowSize(row, tallest + margin);
    }
}

}  // namespace

void SetUpGrid(wxGrid& grid)
{
    grid.SetTable(new TByteCells(1, GridColumns - 1), true, wxGrid::wxGridSelectRows);
    grid.SetDefaultCellFont(WindowFont());
    grid.SetLabelFont(WindowFont());
    grid.SetDefaultColSize(55, true);
    grid.SetDefaultRowSize(RowHeight, true);
    grid.SetColLabelSize(18);
    grid.SetRowLabelSize(30);
    grid.SetColSize(ColText - 1, 484);
    grid.SetRowLabelValue(0, "");
    // The headers in the window's language.
    grid.SetCornerLabelValue("#");
    grid.SetColLabelValue(ColFrom - 1, _("From"));
    grid.SetColLabelValue(ColTo - 1, _("To"));
    grid.SetColLabelValue(ColText - 1, _("Subtitle text"));

    // Texts start at the left as in every other cell; a long text is cut at
    // its column's edge rather than drawn over the next one.
    grid.SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetRowLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetCornerLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    grid.SetDefaultCellOverflow(false);
    // A row made taller by a text in a taller fallback font has its numbers
    // in the middle, level with the text and the row's label, not at its top.
    grid.SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);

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
    FitGridRows(grid);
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
