// How the table's bytes reach the screen. The table, the files and the
// messages keep their bytes untouched; only what is drawn is decoded, here.
// The subtitle grid is set up and written through these functions too, so
// that the main window's set-up and the command services share one idea of
// which wx cell stands for which cell of the grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <wx/font.h>
#include <wx/string.h>

#include "charset/EncodingGuess.h"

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

// The encoding the file's texts are shown in: the one the guess found for
// the table shown (GuessEncoding), unless the user has chosen one. A new
// table brings a new guess and drops the choice.
void SetDetectedEncoding(TEncoding detected);
void ChooseEncoding(std::optional<TEncoding> chosen);  // nullopt: automatic
TEncoding DetectedEncoding();
std::optional<TEncoding> ChosenEncoding();

// `bytes` decoded in `encoding`. Bytes that do not decode show as U+FFFD,
// each on its own, so that a damaged byte takes nothing else with it; so
// do control characters of the C1 range, which show as nothing. A text of
// more than `maxChars` characters shows its first `maxChars`, whole
// characters, and "…"; only that much of it is decoded.
wxString DecodeText(std::string_view bytes, TEncoding encoding, std::size_t maxChars = MaxShownChars);

// A text of the window's: a status text, a message box's line or caption,
// which may quote the file's lines. The program's own texts are UTF-8, so a
// text that is valid UTF-8 (plain ASCII included) is shown as UTF-8; any
// other is a quote of the file and shown as its texts are: in the chosen
// encoding, or else in the one guessed for the table (Windows-1250, the
// code page of older Czech files, until a table has been guessed).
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
