// What subtrak-convert shows in place of the window program's status bar and
// boxes: one line on standard error per message (only the error boxes where
// SetOnlyErrors says so):
//   a box          "<caption>: <text>" (its CR line separators as line breaks)
//   a status text  "status: <text>"
// The confirmation is answered Yes unasked, and the box naming a recognised
// format is left out: the status line that follows it, or the written
// file, tells the outcome.
#pragma once

#include <string>

#include "model/MessageServices.h"

namespace subtrak {

class TConsoleServices final : public TMessageServices {
public:
    // Prints the status text that stands now, unless it was printed already.
    // The import command sets and clears texts as it goes; a text replaced
    // before anything else was shown was never seen in the window, so only
    // the one standing when a box comes up or when a command ends is printed.
    void FlushStatus();

    // Writes a line of the converter's own to standard error.
    static void PrintError(const std::string& line);

    // Only error boxes reach standard error, no status text and no other
    // box: for a mode whose answer is its output.
    void SetOnlyErrors(bool onlyErrors) { OnlyErrors = onlyErrors; }

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;

private:
    std::string Status;
    bool StatusPrinted = true;
    bool OnlyErrors = false;
};

// The warning for a film whose frame rate varies: it is converted at the
// rate offered all the same, as the dialog offers it with "(variable)".
// `film` says which film, and for which file where that matters:
//   "warning: a.srt: a.mkv: the frame rate varies; converted at 23.976 fps"
std::string VariableRateWarning(const std::string& film, const std::string& offeredRate);

}  // namespace subtrak
