// Filling the subtitle grid from a table. The grid itself belongs to the
// window system (TCommandServices); what goes into which cell is decided here.
#pragma once

#include <string>

namespace subtrak {

class TCommandServices;
class TSubTable;

// Column numbers of the grid; column 0 holds the row numbers.
inline constexpr int ColFrom = 1;
inline constexpr int ColTo = 2;
inline constexpr int ColText = 3;
inline constexpr int GridColumns = 4;

// Refills the grid of `ui` from `table` (Count + 1 rows) and fits the
// columns; nothing where the services have no grid.
void ShowSubLines(TCommandServices& ui, const TSubTable& table);

// The end of an import that succeeded: the grid shows `table`, the status
// "Import confirmed and successfully done" and `rateNote` (" (25.000 fps)."
// or "."), and "&Save" and "Save as" are enabled.
void ShowImportedTable(TCommandServices& ui, const TSubTable& table, const std::string& rateNote);

}  // namespace subtrak
