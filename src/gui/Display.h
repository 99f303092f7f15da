// How the table's bytes reach the screen. The table, the files and the
// messages keep their bytes untouched; only what is drawn is decoded, here.
// The subtitle grid is set up and written through these functions too, so
// that the main window's set-up and the command services share one idea of
// which wx cell stands for which cell of the grid.
#pragma once

#include <string>
#include <string_view>

#include <wx/font.h>
#include <wx/string.h>

class wxGrid;

namespace subtrak {

// The font of every window and control: a small sans at 8 points, about 11
// pixels high at 96 dots per inch, so that the fixed pixel layouts hold.
wxFont WindowFont();

// What the window shows of a longer text: a grid cell, a line of a message
// box, the status panel. Nobody reads a thousand characters in one line,
// while the window system measures and draws every character it is given:
// a damaged file's 20 MB line, in a cell or quoted by an error message,
// would freeze the window for minutes. The table and the files keep the
// whole text.
inline constexpr std::size_t MaxShownChars = 1000;

// Valid UTF-8 is shown as UTF-8 (plain ASCII included); anything else is
// taken as Windows-1250, the code page of older Czech subtitle files. A byte
// that Windows-1250 leaves undefined shows as U+FFFD. A text of more than
// `maxChars` characters shows its first `maxChars`, whole characters, and
// "…"; only that much of it is decoded.
wxString DisplayText(std::string_view bytes, std::size_t maxChars = MaxShownChars);

// A message box text: lines separated by one CR become separate lines, each
// cut like DisplayText's.
wxString BoxText(std::string_view bytes);

// File names between wx and the core, which takes a name as bytes: the
// system's own bytes on POSIX systems, UTF-8 on Windows (where the core's
// file access turns them into the system's UTF-16).
std::string FileNameBytes(const wxString& name);
wxString FileNameText(const std::string& bytes);

// The grid's cells as the program addresses them (column 0 and row 0 fixed)
// map onto a wxGrid with its label areas: row 0 is the column-label row, the
// corner label is the header of column 0, column 0 is the row-label column.
// Data cell (col, row) is wx cell (row - 1, col - 1). wx keeps a column's
// index when the user drags it elsewhere, so a value written to a column
// always lands under that column's own header.

// Builds the start-up layout: headers, one empty row without a number,
// columns 30, 55, 55 and 484 pixels wide, header row 18 and rows 16 high,
// row selection, sizing and moving of columns by their headers, no editing.
void SetUpGrid(wxGrid& grid);

void SetGridRowCount(wxGrid& grid, int rows);  // header row included
void SetGridCell(wxGrid& grid, int col, int row, const std::string& text);  // cut like DisplayText
std::string GridCellShown(const wxGrid& grid, int col, int row);  // as UTF-8

// Every column, header and number column included, becomes as wide as its
// widest text measured in the font it is drawn in, plus 5 pixels, and at
// least 20 pixels.
void FitGridColumns(wxGrid& grid);
int GridColumnWidth(const wxGrid& grid, int col);

}  // namespace subtrak
