#include "commands/SubtitleGrid.h"

#include "model/FormatFixed.h"
#include "model/SubTable.h"
#include "commands/CommandServices.h"

namespace subtrak {

namespace {

// "?" for the not-set frame (exactly -1), else the frame rounded to a whole
// number: 12.5 -> "13", 37.49 -> "37", -0.4 -> "-0".
std::string FrameCellText(double frame)
{
    return frame == -1 ? "?" : FormatFixed(frame, 0);
}

void NumberRows(int rowCount)
{
    TCommandServices& ui = CommandServices();
    for (int row = 1; row < rowCount; ++row)
        ui.GridSetCell(0, row, std::to_string(row));
}

void ShowSubLine(int row)
{
    TCommandServices& ui = CommandServices();
    const TSubLine& entry = SubLines[row];
    ui.GridSetCell(ColFrom, row, FrameCellText(entry.FromFrame));
    ui.GridSetCell(ColTo, row, FrameCellText(entry.ToFrame));
    ui.GridSetCell(ColText, row, entry.Text);
}

}  // namespace

void ShowSubLines()
{
    TCommandServices& ui = CommandServices();
    if (ui.HasGrid()) {
        const int rowCount = SubLineCount + 1;
        ui.GridNewTable();
        ui.GridSetRowCount(rowCount);
        NumberRows(rowCount);
        for (int row = 1; row < rowCount; ++row)
            ShowSubLine(row);
        ui.GridFitColumns();
    }
    ShowStatus("Import confirmed and successfully done" + FpsNote);
    ui.EnableSave(true);
}

}  // namespace subtrak
