#include "gui/FpsForm.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/Display.h"
#include "convert/TimeCode.h"
#include "model/SubTable.h"

namespace subtrak {

TForm2::TForm2(wxWindow* parent)
    // A caption and nothing else: no close box, no system menu, no border
    // to resize by.
    : wxDialog(parent, wxID_ANY, "Enter correct FPS", wxDefaultPosition, wxDefaultSize, wxCAPTION)
{
    SetFont(WindowFont());

    // Created in the tab order: OK first, then the check box, the list and
    // the free entry.
    Button1 = new wxButton(this, wxID_OK, "OK", wxPoint(97, 65), wxSize(75, 25));
    CheckBox1 = new wxCheckBox(this, wxID_ANY, "&Use only standard rates", wxPoint(5, 10), wxSize(253, -1));
    const wxString rates[] = {"23.976", "24.000", "25.000", "29.970", "30.000"};
    ComboBox1 = new wxComboBox(this, wxID_ANY, "25.000", wxPoint(5, 35), wxSize(57, 21), 5, rates, wxCB_DROPDOWN);
    Edit1 = new wxTextCtrl(this, wxID_ANY, "", wxPoint(5, 35), wxSize(57, 21));
    Label1 = new wxStaticText(this, wxID_ANY, "number of frames per second of moviefile", wxPoint(67, 38),
                              wxSize(193, 13));
    for (wxWindow* control : {static_cast<wxWindow*>(Button1), static_cast<wxWindow*>(CheckBox1),
                              static_cast<wxWindow*>(ComboBox1), static_cast<wxWindow*>(Edit1),
                              static_cast<wxWindow*>(Label1)})
        control->SetFont(WindowFont());
    MakeRoomForTexts();

    CheckBox1->SetValue(true);
    ComboBox1->SetSelection(2);
    ShowChosenEntry();
    Edit1->ChangeValue("");

    Button1->SetDefault();
    // There is no cancel button: Esc must neither close the dialog nor, as
    // wx would by default without a Cancel button, press OK. The same holds
    // for a close request from the window system, which then ends the
    // showing without touching Fps.
    SetEscapeId(wxID_NONE);

    CentreOnScreen();

    Button1->Bind(wxEVT_BUTTON, &TForm2::Button1Click, this);
    CheckBox1->Bind(wxEVT_CHECKBOX, &TForm2::CheckBox1Click, this);
    // Both typing into the field and choosing from the list change its text.
    ComboBox1->Bind(wxEVT_TEXT, &TForm2::ComboBox1Change, this);
    ComboBox1->Bind(wxEVT_COMBOBOX, &TForm2::ComboBox1Change, this);
}

int TForm2::ShowModal()
{
    FormShow();
    return wxDialog::ShowModal();
}

void TForm2::Button1Click(wxCommandEvent&)
{
    Fps = ReadFps();
    EndDialog(wxID_OK);
}

void TForm2::FormShow()
{
    ShowChosenEntry();
}

void TForm2::CheckBox1Click(wxCommandEvent&)
{
    ShowChosenEntry();
}

void TForm2::ComboBox1Change(wxCommandEvent&)
{
    Edit1->ChangeValue(ComboBox1->GetValue());
}

double TForm2::ReadFps() const
{
    const std::string text(Edit1->GetValue().utf8_str());
    const TParsedReal parsed = ParseFrameRate(text);
    return parsed.ErrorPosition == 0 ? parsed.Value : -1;
}

// The list while "Use only standard rates" is ticked, the free entry
// otherwise; either way the entry starts from the list's text, so a free
// value typed at an earlier showing is not kept.
void TForm2::ShowChosenEntry()
{
    const bool standard = CheckBox1->GetValue();
    Edit1->ChangeValue(ComboBox1->GetValue());
    ComboBox1->Show(standard);
    Edit1->Show(!standard);
}

// The layout was drawn for narrower controls and fonts than GTK's: its
// combo box keeps its drop-down button inside the control's width, which
// at 57 pixels leaves room for one digit, and its sans font is wider. The
// controls keep their places where their texts fit; where they do not, the
// list and the entry widen to show a whole rate, the label follows them,
// and the dialog widens with OK kept in its middle.
void TForm2::MakeRoomForTexts()
{
    constexpr int DesignWidth = 265;
    constexpr int DesignHeight = 98;
    const int rateWidth = ComboBox1->GetTextExtent("00.000").GetWidth();
    const int entryWidth = std::max(57, ComboBox1->GetSizeFromTextSize(rateWidth).GetWidth());
    ComboBox1->SetSize(entryWidth, 21);
    Edit1->SetSize(entryWidth, 21);

    const int labelLeft = std::max(67, 5 + entryWidth + 5);
    const int labelWidth = std::max(193, Label1->GetBestSize().GetWidth());
    Label1->SetSize(labelLeft, 38, labelWidth, std::max(13, Label1->GetBestSize().GetHeight()));

    const int width = std::max(DesignWidth, labelLeft + labelWidth + 5);
    Button1->Move(97 + (width - DesignWidth) / 2, 65);
    SetClientSize(width, DesignHeight);
}

}  // namespace subtrak
