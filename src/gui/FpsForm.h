// The frame-rate dialog: asks for the frame rate of the film and keeps it in
// its Fps. A list of the common rates, or a free entry once "Use only
// standard rates" is unticked; OK is the only way to set the rate. The rate
// of the film beside the subtitles, or of one chosen with "Film...", comes
// chosen, and a line under the entry says where it comes from.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "commands/Film.h"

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
    // Films chosen with "Film..." are read by `films`.
    TForm2(wxWindow* parent, TFilmReader& films);

    // The rate OK took last; left alone by a showing that ends otherwise.
    double Fps = 0;
    // Whether the rate OK took is the one offered for the film (the film's
    // line names a rate, and the entry holds it).
    bool ChoseFilmRate() const;
    // The film whose line the dialog shows: the one offered, or the one
    // read by "Film..." since.
    TFilmReading FilmShown;

    // Runs FormShow, then the dialog. The dialog is only ever shown modally.
    int ShowModal() override;

    // Edit1 always holds the text that OK reads; ComboBox1 lies on top of it
    // and exactly one of the two is visible.
    wxTextCtrl* Edit1 = nullptr;
    wxButton* Button1 = nullptr;
    wxStaticText* Label1 = nullptr;
    wxCheckBox* CheckBox1 = nullptr;
    wxComboBox* ComboBox1 = nullptr;
    wxButton* ButtonFilm = nullptr;
    wxStaticText* LabelFilm = nullptr;

    void Button1Click(wxCommandEvent& event);
    void FormShow();
    void CheckBox1Click(wxCommandEvent& event);
    void ComboBox1Change(wxCommandEvent& event);

    // "Film...": a film chosen with the open-file dialog, taken as OfferFilm
    // takes one; a file that gives no rate leaves the rate as it was.
    void ButtonFilmClick(wxCommandEvent& event);

    // Edit1's text as a number by ParseFrameRate (ParseReal's rule, a
    // decimal comma taken too); -1 when it is not one.
    double ReadFps() const;

    // What looking for the film beside `subtitleFile` found: the film line
    // tells it, and a film's rate (OfferedRate) becomes the choice, in the
    // list when it is a standard rate, else in the free entry with "Use only
    // standard rates" unticked.
    void OfferFilm(const std::string& subtitleFile, const TFilmReading& film);

    // A rate the subtitle file names itself ("23.976"), chosen as OfferFilm
    // chooses a film's; the film line stays.
    void OfferRate(const std::string& rate) { ChooseRate(rate); }

    // Places the controls for the texts and fonts they have now: where the
    // layout's places are too small, controls move apart and the dialog
    // grows, so that none overlaps another at any font size.
    void MakeRoomForTexts();

private:
    void ShowChosenEntry();
    void ShowFilm(const TFilmReading& film);
    void ChooseRate(const std::string& rate);

    TFilmReader& Films;
    wxString FilmFolder;  // where "Film..." starts: the folder of the subtitles
    std::string FilmRate;  // the rate offered for the film shown, "" when none
};

}  // namespace subtrak
