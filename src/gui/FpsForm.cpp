#include "gui/FpsForm.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "gui/TextDecoding.h"
#include "gui/WindowFont.h"
#include "gui/FileDialogs.h"
#include "convert/TimeCode.h"
#include "model/Paths.h"

namespace subtrak {

namespace {

// The open-file dialog's filter for "Film...": the film extensions, then
// every file.
wxString FilmFilter()
{
    wxString patterns;
    for (std::string_view extension : FilmExtensions) {
        if (!patterns.empty())
            patterns += ';';
        patterns += "*." + wxString::FromUTF8(extension.data(), extension.size());
    }
    const wxString filter = wxString::Format(_("Films (%s)"), patterns) + "|" + patterns + "|" + _("All files (*.*)") + "|*.*";
#ifdef __WXMSW__
    // Windows' dialog matches without regard to case.
    return filter;
#else
    return GtkPatterns(filter);
#endif
}

// The line naming the film beside the subtitles and its rate, in the
// window's language; the reason a film gave no rate is the reader's own.
wxString FilmLineText(const TFilmReading& film)
{
    if (film.FilmName.empty())
        return _("No film found beside the subtitles");
    const wxString name = DisplayText(film.FilmName);
    if (!film.Rate)
        return wxString::Format(_("Film: %s: %s"), name, DisplayText(film.Reason));
    const wxString rate = wxString::FromAscii(OfferedRate(*film.Rate).Text().c_str());
    return wxString::Format(film.Rate->Variable ? _("Film: %s, %s frames per second (variable)")
                                                : _("Film: %s, %s frames per second"),
                            name, rate);
}

}  // namespace

TForm2::TForm2(wxWindow* parent, TFilmReader& films)
    // A caption and nothing else: no close box, no system menu, no border
    // to resize by.
    : wxDialog(parent, wxID_ANY, _("Enter correct FPS"), wxDefaultPosition, wxDefaultSize, wxCAPTION), Films(films)
{
    SetFont(WindowFont());

    // Created in the tab order: OK first, then the check box, the list and
    // the free entry; "Film..." last.
    Button1 = new wxButton(this, wxID_OK, _("OK"), wxPoint(97, 65), wxSize(75, 25));
    CheckBox1 = new wxCheckBox(this, wxID_ANY, _("&Use only standard rates"), wxPoint(5, 10), wxSize(253, -1));
    const wxString rates[] = {"23.976", "24.000", "25.000", "29.970", "30.000"};
    ComboBox1 = new wxComboBox(this, wxID_ANY, "25.000", wxPoint(5, 35), wxSize(57, 21), 5, rates, wxCB_DROPDOWN);
    Edit1 = new wxTextCtrl(this, wxID_ANY, "", wxPoint(5, 35), wxSize(57, 21));
    Label1 = new wxStaticText(this, wxID_ANY, _("number of frames per second of moviefile"), wxPoint(67, 38),
                              wxSize(193, 13));
    ButtonFilm = new wxButton(this, wxID_ANY, _("&Film..."));
    // A long film name is shortened in its middle, keeping the rate in sight;
    // the whole line is in its tooltip.
    LabelFilm = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    for (wxWindow* control : {static_cast<wxWindow*>(Button1), static_cast<wxWindow*>(CheckBox1),
                              static_cast<wxWindow*>(ComboBox1), static_cast<wxWindow*>(Edit1),
                              static_cast<wxWindow*>(Label1), static_cast<wxWindow*>(ButtonFilm),
                              static_cast<wxWindow*>(LabelFilm)})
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
    ButtonFilm->Bind(wxEVT_BUTTON, &TForm2::ButtonFilmClick, this);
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

void TForm2::ButtonFilmClick(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Film"), FilmFolder, "", FilmFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The directory and the name, not GetPath(): those two are what every
    // way of answering the dialog fills in.
    const wxFileName chosen(dialog.GetDirectory(), dialog.GetFilename());
    FilmFolder = dialog.GetDirectory();
    ShowFilm(Films.ReadFilm(FileNameBytes(chosen.GetFullPath())));
}

void TForm2::OfferFilm(const std::string& subtitleFile, const TFilmReading& film)
{
    FilmFolder = FileNameText(std::string(FolderName(subtitleFile)));
    ShowFilm(film);
}

void TForm2::ShowFilm(const TFilmReading& film)
{
    FilmShown = film;
    const wxString line = FilmLineText(film);
    LabelFilm->SetLabel(line);
    LabelFilm->SetToolTip(line);
    FilmRate = film.Rate ? OfferedRate(*film.Rate).Text() : std::string();
    if (film.Rate)
        ChooseRate(FilmRate);
    MakeRoomForTexts();
    // A longer line widens the dialog; before it shows, it is centred
    // again. While it shows ("Film..."), it stays where the user sees it.
    if (!IsShown())
        CentreOnScreen();
}

// A rate of the list is chosen there; any other goes into the free entry,
// through the list's text, which the entry starts from at every showing.
void TForm2::ChooseRate(const std::string& rate)
{
    const int item = ComboBox1->FindString(rate);
    CheckBox1->SetValue(item != wxNOT_FOUND);
    if (item != wxNOT_FOUND)
        ComboBox1->SetSelection(item);
    else
        ComboBox1->ChangeValue(rate);
    ShowChosenEntry();
}

bool TForm2::ChoseFilmRate() const
{
    return !FilmRate.empty() && std::string(Edit1->GetValue().utf8_str()) == FilmRate;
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

// The layout's pixel places suit narrower controls and fonts than GTK's: its
// combo box keeps its drop-down button inside the control's width, which
// at 57 pixels leaves room for one digit, and its sans font is wider. The
// controls keep their places where their texts fit; where they do not, the
// list and the entry widen to show a whole rate, the label follows them,
// and the dialog widens with OK kept in its middle. Under the list come the
// film line and a row with "Film..." at the left and OK; each row starts
// below the tallest control of the row above, so a larger font moves the
// rows apart instead of over each other.
void TForm2::MakeRoomForTexts()
{
    constexpr int DesignWidth = 265;
    constexpr int Margin = 5;
    constexpr int Gap = 8;
    // A longer film line is shortened rather than widening the dialog more.
    constexpr int MaxFilmLineWidth = 520;
    constexpr int TitleButtons = 90;

    // GTK may answer a control's best size for its former font until it has
    // drawn it again: the font's own height is a floor besides.
    const wxSize check = CheckBox1->GetBestSize();
    const int checkHeight = std::max({17, check.GetHeight(), CheckBox1->GetCharHeight() + 4});
    const int checkText = CheckBox1->GetTextExtent(CheckBox1->GetLabelText()).GetWidth();
    const int checkWidth = std::max({253, check.GetWidth(), checkText + 30});
    CheckBox1->SetSize(Margin, 10, checkWidth, checkHeight);

    const int entryTop = std::max(35, 10 + checkHeight + Margin);
    const int rateWidth = ComboBox1->GetTextExtent("00.000").GetWidth();
    const int entryWidth = std::max(57, ComboBox1->GetSizeFromTextSize(rateWidth).GetWidth());
    const int entryHeight = std::max(21, ComboBox1->GetCharHeight() + 8);
    ComboBox1->SetSize(Margin, entryTop, entryWidth, entryHeight);
    Edit1->SetSize(Margin, entryTop, entryWidth, entryHeight);

    const wxSize label = Label1->GetBestSize();
    const int labelLeft = std::max(67, Margin + entryWidth + Margin);
    const int labelWidth = std::max({193, label.GetWidth(), Label1->GetTextExtent(Label1->GetLabel()).GetWidth()});
    const int labelHeight = std::max({13, label.GetHeight(), Label1->GetCharHeight()});
    const int labelTop = entryTop + std::max(3, (entryHeight - labelHeight) / 2);
    Label1->SetSize(labelLeft, labelTop, labelWidth, labelHeight);

    const int filmTop = std::max(entryTop + entryHeight, labelTop + labelHeight) + Gap;
    const int filmHeight = std::max(13, LabelFilm->GetCharHeight() + 2);
    const int filmWidth = std::min(MaxFilmLineWidth, LabelFilm->GetTextExtent(LabelFilm->GetLabel()).GetWidth() + 4);

    const int buttonTop = filmTop + filmHeight + Gap;
    const int buttonHeight = std::max(25, Button1->GetCharHeight() + 10);
    const int okWidth = std::max(75, Button1->GetTextExtent(Button1->GetLabelText()).GetWidth() + 24);
    const int filmButtonWidth = std::max(75, ButtonFilm->GetTextExtent(ButtonFilm->GetLabelText()).GetWidth() + 24);

    int width = std::max(DesignWidth, Margin + CheckBox1->GetSize().GetWidth() + Margin);
    width = std::max(width, labelLeft + labelWidth + Margin);
    width = std::max(width, Margin + filmWidth + Margin);
    // OK in the middle, clear of "Film..." on its left.
    width = std::max(width, 2 * (Margin + filmButtonWidth + Gap) + okWidth);
    // The caption whole in the title bar beside a window manager's three
    // buttons, drawn in a bold font a fifth wider than the window's.
    width = std::max(width, GetTextExtent(GetTitle()).GetWidth() * 6 / 5 + TitleButtons);

    LabelFilm->SetSize(Margin, filmTop, width - 2 * Margin, filmHeight);
    ButtonFilm->SetSize(Margin, buttonTop, filmButtonWidth, buttonHeight);
    Button1->SetSize(97 + (width - DesignWidth) / 2 - (okWidth - 75) / 2, buttonTop, okWidth, buttonHeight);
    // The size is set through another one. wxGTK asks GTK for the client
    // area's size from a cache of its own, which it empties (width 0) when
    // the window manager's frame extents change while the dialog shows, as
    // Openbox's do at every showing; a size equal to the one the dialog has
    // is then no change to it, the empty cache goes to GTK as it is, and
    // GTK makes a dialog that cannot be resized as narrow as that asks:
    // 1 pixel, at every other showing from the third on. A real change of
    // size fills the cache anew.
    const wxSize client(width, buttonTop + buttonHeight + Gap);
    if (GetClientSize() == client)
        SetClientSize(client.GetWidth() + 1, client.GetHeight());
    SetClientSize(client);
}

}  // namespace subtrak
