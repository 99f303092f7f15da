// How the table's bytes reach the screen. The table, the files and the
// messages keep their bytes untouched; only what is drawn is decoded, here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "charset/EncodingGuess.h"

namespace subtrak {

// What the window shows of a longer text: a grid cell, a line of a message
// box, the status panel. Nobody reads a thousand characters in one line,
// while the window system measures and draws every character it is given:
// a damaged file's 20 MB line, in a cell or quoted by an error message,
// would freeze the window for minutes. The table and the files keep the
// whole text.
inline constexpr std::size_t MaxShownChars = 1000;

// The longest character of the multi-byte encodings, in bytes (UTF-8 and
// GB18030 have four-byte ones): MaxShownChars * MaxCharBytes + 1 bytes of a
// text hold every character that can be shown and the sign that more follow.
inline constexpr std::size_t MaxCharBytes = 4;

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

// A text of the file's table, of which `head` holds the first bytes (at
// least MaxShownChars * MaxCharBytes + 1 of them when there are more) and
// `wholeIsUtf8` tells whether the whole text is valid UTF-8: in the chosen
// encoding when there is one, else as UTF-8 when the whole text is valid
// UTF-8 and otherwise in the guessed encoding; cut like DecodeText's.
wxString CellText(std::string_view head, bool wholeIsUtf8);

// File names between wx and the core, which takes a name as bytes: the
// system's own bytes on POSIX systems, UTF-8 on Windows (where the core's
// file access turns them into the system's UTF-16).
std::string FileNameBytes(const wxString& name);
wxString FileNameText(const std::string& bytes);

}  // namespace subtrak
