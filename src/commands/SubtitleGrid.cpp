#include "commands/SubtitleGrid.h"

#include "model/FormatFixed.h"
#include "model/SubTable.h"
#include "commands/CommandServices.h"

namespace subtrak {

namespace {

// "?" for a frame that is not set, else the frame rounded to a whole
// number: 12.5 -> "13", 37.49 -> "37", -0.4 -> "-0".
std::string FrameCellText(std::optional<double> frame)
{
    return frame ? FormatFixed(*frame, 0) : "?";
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
    // A start of -1 is a blank entry's.
    ui.GridSetCell(ColFrom, row, FrameCellText(entry.FromFrame == -1 ? std::nullopt : std::optional(entry.FromFrame)));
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
