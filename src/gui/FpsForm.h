// The frame-rate dialog: asks for the frame rate of the film and writes it
// into Fps. A list of the common rates, or a free entry once "Use only
// standard rates" is unticked; OK is the only way to set the rate.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxStaticText;
class wxTextCtrl;

namespace subtrak {

class TForm2 : public wxDialog {
public:
    // Created hidden once, at start-up, and kept for the program's life so
    // that the choices survive from one showing to the next.
    explicit TForm2(wxWindow* parent);

    // Runs FormShow, then the dialog. The dialog is only ever shown modally.
    int ShowModal() override;

    // Edit1 always holds the text that OK reads; ComboBox1 lies on top of it
    // and exactly one of the two is visible.
    wxTextCtrl* Edit1 = nullptr;
    wxButton* Button1 = nullptr;
    wxStaticText* Label1 = nullptr;
    wxCheckBox* CheckBox1 = nullptr;
    wxComboBox* ComboBox1 = nullptr;

    void Button1Click(wxCommandEvent& event);
    void FormShow();
    void CheckBox1Click(wxCommandEvent& event);
    void ComboBox1Change(wxCommandEvent& event);

    // Edit1's text as a number by ParseFrameRate (ParseReal's rule, a
    // decimal comma taken too); -1 when it is not one.
    double ReadFps() const;

private:
    void MakeRoomForTexts();
    void ShowChosenEntry();
};

}  // namespace subtrak
