// "Change rate": asks "From [rate] to [rate]" for a re-time of every time in
// the table (commands/Retime.h). Each rate is a list of the common rates that
// takes a typed rate too; OK is refused, with the reason, while either is not
// a rate.
#pragma once

#include <optional>

#include <wx/dialog.h>

#include "commands/FilmCheck.h"

class wxButton;
class wxComboBox;
class wxCommandEvent;

namespace subtrak {

class TRetimeForm : public wxDialog {
public:
    // Made for one asking, with `proposed` chosen.
    TRetimeForm(wxWindow* parent, const TRateChange& proposed);

    wxComboBox* ComboFrom = nullptr;
    wxComboBox* ComboTo = nullptr;
    wxButton* ButtonOk = nullptr;
    wxButton* ButtonCancel = nullptr;

    // Both rates as typed or chosen (ParseRateFraction's rule); nothing
    // while either is not a rate above 0 and at most 1000.
    std::optional<TRateChange> Change() const;

private:
    void ButtonOkClick(wxCommandEvent& event);
};

// Runs the dialog modally over `parent`; the change chosen, or nothing when
// it was cancelled.
std::optional<TRateChange> AskRateChange(wxWindow* parent, const TRateChange& proposed);

// The box of the check after an import, captioned "Film": where the check
// names a change, its text with "Change rate" and "Keep" (true: change);
// else a warning with OK only (false).
bool ShowFilmCheckBox(wxWindow* parent, const TFilmCheck& check);

}  // namespace subtrak
