/*
 * Carries out the commands' messages, dialogs and grid work on two windows held by weak
 * references, each tested before its members are used because a window may be destroyed first. Box
 * texts reach one modal helper by two ways, from the core's strings or from the window's own. File
 * dialogs, status text, buttons and grid go through Form1, the frame rate through Form2. The rate
 * dialog passes its value through a field, set before ShowModal and read back after it.
 */
#include "gui/WxServices.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "gui/SubtitleGridTable.h"
#include "gui/TextDecoding.h"
#include "gui/CoreTexts.h"
#include "gui/FpsForm.h"
#include "gui/FileDialogs.h"
#include "gui/Language.h"
#include "gui/MainForm.h"

namespace subtrak {

namespace {

// Only a question can give false: there every answer but wxID_YES counts as No. The other kinds
// return true whatever ends them.
bool ShowShownBox(wxWindow* owner, const wxString& text, const wxString& caption, TBoxKind kind)
{
    long style = wxOK | wxICON_INFORMATION;
    if (kind == TBoxKind::Error)
        style = wxOK | wxICON_ERROR;
    else if (kind == TBoxKind::Question)
        style = wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION;
    wxMessageDialog box(owner, text, caption, style);
    const int answer = box.ShowModal();
    return kind != TBoxKind::Question || answer == wxID_YES;
}

}  // namespace

bool ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption, TBoxKind kind)
{
    return ShowShownBox(owner, CoreBoxText(text), CoreText(caption), kind);
}

bool ShowWindowBox(wxWindow* owner, const wxString& text, const wxString& caption, TBoxKind kind)
{
    wxString lines = text;
    // The window's texts separate lines by CR as the core's do, while the message box breaks lines
    // at LF. The copy is needed because `text` is const.
    lines.Replace("\r", "\n");
    return ShowShownBox(owner, lines, caption, kind);
}

TWxServices::TWxServices(TForm1& form1, TForm2& form2) : Form1(&form1), Form2(&form2) {}

void TWxServices::SetStatusText(const std::string& text)
{
    if (Form1)
        Form1->ShowStatusText(text);
}

bool TWxServices::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    // With the main window gone the owner is null, yet the box is still shown, so a question can
    // still be answered.
    return ShowMessageBox(Form1.get(), text, caption, kind);
}

bool TWxServices::RunOpenDialog(const std::string& filter)
{
    if (!Form1)
        return false;
    Form1->DialogImport.Filter = WindowFilter(filter);
    return Form1->DialogImport.Execute(Form1.get());
}

std::string TWxServices::FileName()
{
    return Form1 ? Form1->DialogImport.FileName : std::string();
}

void TWxServices::SetFileName(const std::string& fileName)
{
    if (Form1)
        Form1->DialogImport.FileName = fileName;
}

std::string TWxServices::RunSaveAsDialog(const std::string& proposed, std::span<const TOutputType> types,
                                         TWriteOptions& options)
{
    return Form1 ? RunSaveAsFileDialog(Form1.get(), proposed, types, options) : std::string();
}

bool TWxServices::ShowFpsDialog(double& fps)
{
    // False leaves `fps` untouched and tells the caller that no dialog was shown.
    if (!Form2)
        return false;
    // A close request from the window system ends the showing without OK:
    // the rate stays as it was.
    Form2->Fps = fps;
    Form2->ShowModal();
    fps = Form2->Fps;
    return true;
}

void TWxServices::OfferRate(double fps)
{
    if (Form2)
        Form2->OfferRate(OfferedRate(fps).Text());
}

std::optional<TFilmReading> TWxServices::FilmShown() const
{
    if (!Form2)
        return std::nullopt;
    return Form2->FilmShown;
}

TRateSource TWxServices::RateSource() const
{
    // Film needs both a living window and its film rate chosen; in every other case the rate
    // counts as typed.
    return Form2 && Form2->ChoseFilmRate() ? TRateSource::Film : TRateSource::Typed;
}

void TWxServices::OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film)
{
    if (Form2)
        Form2->OfferFilm(subtitleFile, film);
}

void TWxServices::EnableSave(bool enabled, bool imported)
{
    if (!Form1)
        return;
    Form1->ButtonSave->Enable(enabled);
    // A copy can be saved elsewhere as long as the table holds an import,
    // also after it was saved once.
    Form1->ButtonSaveAs->Enable(imported);
}

void TWxServices::GridNewTable()
{
    if (Form1)
        Form1->TableShown();
}

void TWxServices::GridSetRowCount(int rows)
{
    if (Form1)
        SetGridRowCount(*Form1->StringGridTable, rows);
}

void TWxServices::GridSetCell(int col, int row, const std::string& text)
{
    if (Form1)
        SetGridCell(*Form1->StringGridTable, col, row, text);
}

void TWxServices::GridFitColumns()
{
    if (Form1)
        FitGridColumns(*Form1->StringGridTable);
}

}  // namespace subtrak
