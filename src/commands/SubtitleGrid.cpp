/*
 * Writes a subtitle table into the grid row by row and reports a finished import. Grid rows and
 * table entries are both counted from 1 here, so row n shows table[n], and row 0 gets no text.
 */
#include "commands/SubtitleGrid.h"

#include "commands/CommandServices.h"
#include "model/FormatFixed.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

// "?" for the not-set frame (exactly -1), else the frame rounded to a whole
// number: 12.5 -> "13", 37.49 -> "37", -0.4 -> "-0".
std::string FrameCellText(double frame)
{
    return frame == -1 ? "?" : FormatFixed(frame, 0);
}

}  // namespace

void ShowSubLines(TCommandServices& ui, const TSubTable& table)
{
    if (!ui.HasGrid())
        return;
    // With a Count of 3 the grid has rows 0 to 3 and the loops fill 1 to 3; an empty table leaves
    // just row 0.
    const int rowCount = table.Count + 1;
    ui.GridNewTable();
    ui.GridSetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row)
        ui.GridSetCell(0, row, std::to_string(row));
    for (int row = 1; row < rowCount; ++row) {
        const TSubLine& entry = table[row];
        ui.GridSetCell(ColFrom, row, FrameCellText(entry.FromFrame));
        ui.GridSetCell(ColTo, row, FrameCellText(entry.ToFrame));
        ui.GridSetCell(ColText, row, entry.Text);
    }
    ui.GridFitColumns();
}

void ShowImportedTable(TCommandServices& ui, const TSubTable& table, const std::string& rateNote)
{
    ShowSubLines(ui, table);
    ui.SetStatusText("Import confirmed and successfully done" + rateNote);
    ui.EnableSave(true, true);
}

}  // namespace subtrak
