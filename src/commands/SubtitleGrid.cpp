#include "commands/SubtitleGrid.h"

#include "commands/CommandServices.h"
#include "model/FormatFixed.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

// "?" for a frame that is not set, else the frame rounded to a whole
// number: 12.5 -> "13", 37.49 -> "37", -0.4 -> "-0".
std::string FrameCellText(std::optional<double> frame)
{
    return frame ? FormatFixed(*frame, 0) : "?";
}

}  // namespace

void ShowSubLines(TCommandServices& ui, const TSubTable& table)
{
    if (!ui.HasGrid())
        return;
    const int rowCount = table.Count + 1;
    ui.GridNewTable();
    ui.GridSetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row)
        ui.GridSetCell(0, row, std::to_string(row));
    for (int row = 1; row < rowCount; ++row) {
        const TSubLine& entry = table[row];
        // A start of -1 is a blank entry's.
        ui.GridSetCell(ColFrom, row,
                       FrameCellText(entry.FromFrame == -1 ? std::nullopt : std::optional(entry.FromFrame)));
        ui.GridSetCell(ColTo, row, FrameCellText(entry.ToFrame));
        ui.GridSetCell(ColText, row, entry.Text);
    }
    ui.GridFitColumns();
}

void ShowImportedTable(TCommandServices& ui, const TSubTable& table, const std::string& rateNote)
{
    ShowSubLines(ui, table);
    // A table cut at its capacity lost the file's end: the status must not
    // read as though all went well.
    std::string note = rateNote;
    if (table.Cut) {
        if (!note.empty() && note.back() == '.')
            note.pop_back();
        note += "; cut at " + std::to_string(MaxSubLines) + " subtitles.";
    }
    ui.SetStatusText("Import confirmed and successfully done" + note);
    ui.EnableSave(true, true);
}

}  // namespace subtrak
