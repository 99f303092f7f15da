// Filling the subtitle grid from the table. The grid itself belongs to the
// window system (TCommandServices); what goes into which cell is decided here.
#pragma once

#include <string>

namespace subtrak {

// Column numbers of the grid; column 0 holds the row numbers.
inline constexpr int ColFrom = 1;
inline constexpr int ColTo = 2;
inline constexpr int ColText = 3;
inline constexpr int GridColumns = 4;

// Refills the grid from the table (SubLineCount + 1 rows), fits the columns,
// shows "Import confirmed and successfully done" + FpsNote and enables
// "&Save".
void ShowSubLines();

}  // namespace subtrak
