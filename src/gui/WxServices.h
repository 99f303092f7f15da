// The command services of the window program: every message, dialog and
// grid operation of the commands, carried out with the two windows.
#pragma once

#include <string>

#include <wx/weakref.h>

#include "commands/CommandServices.h"

class wxString;
class wxWindow;

namespace subtrak {

class TForm1;
class TForm2;

// A modal message box owned by `owner` with a text and caption of the
// core's (src/gui/CoreTexts.h): information and error boxes have OK, a
// question has Yes (the default) and No. Returns true for Yes and for the
// boxes that only have OK.
bool ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption, TBoxKind kind);

// The same for a box of the window's own, its text in the window's language
// (lines separated by CR, as the core's).
bool ShowWindowBox(wxWindow* owner, const wxString& text, const wxString& caption, TBoxKind kind);

class TWxServices final : public TCommandServices {
public:
    // The windows may go before the services do (the main window closes,
    // then the program ends): once one is gone, its operations do nothing.
    TWxServices(TForm1& form1, TForm2& form2);

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;
    bool RunOpenDialog(const std::string& filter) override;
    std::string FileName() override;
    void SetFileName(const std::string& fileName) override;
    std::string RunSaveAsDialog(const std::string& proposed, std::span<const TOutputType> types,
                                TWriteOptions& options) override;
    bool ShowFpsDialog(double& fps) override;
    TRateSource RateSource() const override;
    bool WantsFilmRate() const override { return true; }
    void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film) override;
    void OfferRate(double fps) override;
    std::optional<TFilmReading> FilmShown() const override;
    void EnableSave(bool enabled, bool imported) override;
    void GridNewTable() override;
    void GridSetRowCount(int rows) override;
    void GridSetCell(int col, int row, const std::string& text) override;
    void GridFitColumns() override;

private:
    wxWeakRef<TForm1> Form1;
    wxWeakRef<TForm2> Form2;
};

}  // namespace subtrak
