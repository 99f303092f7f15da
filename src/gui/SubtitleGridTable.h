// The subtitle grid on the screen: a wxGrid whose table keeps each cell's
// bytes and decodes them (TextDecoding.h) whenever they are drawn or read.
// The main window's set-up and the command services write the grid through
// these functions, so that both share one idea of which wx cell stands for
// which cell of the grid.
#pragma once

#include <string>

class wxGrid;

namespace subtrak {

// The grid's cells as the program addresses them (column 0 and row 0 fixed)
// map onto a wxGrid with its label areas: row 0 is the column-label row, the
// corner label is the header of column 0, column 0 is the row-label column.
// Data cell (col, row) is wx cell (row - 1, col - 1). wx keeps a column's
// index when the user drags it elsewhere, so a value written to a column
// always lands under that column's own header.

// A cell keeps the bytes it was given (as much of them as can be shown) and
// is decoded whenever it is drawn or read: in the chosen encoding when there
// is one, else as UTF-8 when the whole text is valid UTF-8 and otherwise in
// the guessed encoding. A new encoding therefore needs no refill, only
// RedrawGrid.

// Builds the start-up layout: headers, one empty row without a number,
// columns 30, 55, 55 and 484 pixels wide, header row 18 and rows 16 high,
// row selection, sizing and moving of columns by their headers, no editing.
void SetUpGrid(wxGrid& grid);

void SetGridRowCount(wxGrid& grid, int rows);  // header row included
void SetGridCell(wxGrid& grid, int col, int row, const std::string& text);  // cut like DecodeText
std::string GridCellShown(const wxGrid& grid, int col, int row);  // as UTF-8

// Every column, header and number column included, becomes as wide as its
// widest text measured in the font it is drawn in, plus 5 pixels, and at
// least 20 pixels.
void FitGridColumns(wxGrid& grid);
int GridColumnWidth(const wxGrid& grid, int col);

// Shows every cell again in the encoding now in use and fits the columns
// to the texts as they show now.
void RedrawGrid(wxGrid& grid);

}  // namespace subtrak
