// The texts that the recognizer, the importers, the writer and the commands
// send the window whole (status texts, message boxes' texts and captions),
// in the window's language. The core speaks English only: its texts are the
// msgids, and the window matches each line of a text against them by their
// fixed parts; the variable parts (a format's or a file's name, a number, a
// quoted line of the file) are kept as they came, decoded as any text of
// the file. A line that matches none (a reason the system gave, a quote of
// the file) stays as it is. Without a language both are exactly
// DisplayText and BoxText.
#pragma once

#include <string_view>

class wxString;

namespace subtrak {

// A status text or a caption: one line.
wxString CoreText(std::string_view text);

// A box's text: lines separated by CR (or CR LF) shown as lines, each cut
// as BoxText cuts it.
wxString CoreBoxText(std::string_view text);

}  // namespace subtrak
