/*
 * Asks the user for a pair of frame rates, and shows the outcome of a film check with an offer to
 * re-time. The rate dialog starts from a proposed change, lets OK close it only once both rates
 * parse, and is then read for the result. Nothing here touches a subtitle table: callers get a
 * change or a yes/no answer and apply it themselves.
 */
#include "gui/RetimeForm.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "gui/CoreTexts.h"
#include "gui/WindowFont.h"

namespace subtrak {

namespace {

wxComboBox* RateList(wxWindow* parent, const TRateFraction& chosen)
{
    wxArrayString rates;
    for (const TRateFraction& rate : CommonRates)
        rates.Add(rate.Text());
    // The list is editable, so the proposed rate shows even when it is not among CommonRates, and
    // the user may type any text; Change() has to parse it.
    auto* list = new wxComboBox(parent, wxID_ANY, chosen.Text(), wxDefaultPosition, wxDefaultSize, rates,
                                wxCB_DROPDOWN);
    list->SetFont(WindowFont());
    return list;
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->SetFont(WindowFont());
    return label;
}

}  // namespace

TRetimeForm::TRetimeForm(wxWindow* parent, const TRateChange& proposed)
    : wxDialog(parent, wxID_ANY, _("Change rate"))
{
    SetFont(WindowFont());
    ComboFrom = RateList(this, proposed.From);
    ComboTo = RateList(this, proposed.To);
    ButtonOk = new wxButton(this, wxID_OK, _("OK"));
    ButtonCancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    ButtonOk->SetFont(WindowFont());
    ButtonCancel->SetFont(WindowFont());

    auto* rates = new wxBoxSizer(wxHORIZONTAL);
    rates->Add(Label(this, _("&From")), wxSizerFlags().CentreVertical().Border(wxRIGHT));
    rates->Add(ComboFrom, wxSizerFlags().CentreVertical());
    rates->Add(Label(this, _("&to")), wxSizerFlags().CentreVertical().Border(wxLEFT | wxRIGHT));
    rates->Add(ComboTo, wxSizerFlags().CentreVertical());
    rates->Add(Label(this, _("fps")), wxSizerFlags().CentreVertical().Border(wxLEFT));

    // Puts the buttons in the platform's usual order, going by their ids; they are laid out only
    // at Realize(), so it must follow both AddButton calls.
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ButtonOk);
    buttons->AddButton(ButtonCancel);
    buttons->Realize();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, _("Every time is multiplied by the first rate and divided by the second.")),
                wxSizerFlags().Border());
    column->Add(rates, wxSizerFlags().Border());
    column->Add(buttons, wxSizerFlags().Expand().Border());
    SetSizerAndFit(column);

    ButtonOk->SetDefault();
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();
    // Bound on the button itself, the handler runs before the dialog's own OK handling, and as it
    // never skips the event, only its EndModal closes the dialog.
    ButtonOk->Bind(wxEVT_BUTTON, &TRetimeForm::ButtonOkClick, this);
}

// Parses both boxes afresh at each call; one unreadable rate voids the pair.
std::optional<TRateChange> TRetimeForm::Change() const
{
    const std::optional<TRateFraction> from = ParseRateFraction(ComboFrom->GetValue().utf8_string());
    const std::optional<TRateFraction> to = ParseRateFraction(ComboTo->GetValue().utf8_string());
    if (!from || !to)
        return std::nullopt;
    // The order matters: by the rule the dialog states, from 24 to 25 turns 100 s into 96 s, and
    // swapped rates would stretch it instead.
    return TRateChange{*from, *to};
}

void TRetimeForm::ButtonOkClick(wxCommandEvent&)
{
    if (!Change()) {
        wxMessageBox(_("Each rate must be a number greater than 0 and at most 1000 (23.976 or 23,976)."),
                     _("Change rate"), wxOK | wxICON_ERROR, this);
        return;
    }
    EndModal(wxID_OK);
}

std::optional<TRateChange> AskRateChange(wxWindow* parent, const TRateChange& proposed)
{
    TRetimeForm form(parent, proposed);
    if (form.ShowModal() != wxID_OK)
        return std::nullopt;
    // The form is still alive after ShowModal, so its boxes can be read again.
    return form.Change();
}

bool ShowFilmCheckBox(wxWindow* parent, const TFilmCheck& check)
{
    const wxString text = CoreText(FilmCheckText(check));
    // With no change to offer, the box only informs, and false tells the caller to leave the table
    // alone.
    if (!check.Change) {
        wxMessageDialog box(parent, text, _("Film"), wxOK | wxICON_WARNING);
        box.ShowModal();
        return false;
    }
    wxMessageDialog box(parent, text, _("Film"), wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    box.SetYesNoLabels(_("Change rate"), _("Keep"));
    return box.ShowModal() == wxID_YES;
}

}  // namespace subtrak
