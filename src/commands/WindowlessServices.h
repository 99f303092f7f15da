// The window system of a run without windows: the import command runs
// unchanged, with nobody at the screen. Every question is answered Yes, the
// file is given to the command in place of the file dialog (which nobody
// could answer), the frame-rate dialog takes the rate of a policy (a rate
// given, the film beside the file's), and there is no grid and no button.
// What the windows would show goes to the message services handed in: the
// console prints it, a run over many files holds it with the file's row.
#pragma once

#include <optional>
#include <string>

#include "commands/CommandServices.h"

namespace subtrak {

// Where each file's frame rate comes from.
struct TRatePolicy {
    // The film beside each file (found as for one import, FindFilmBeside)
    // where it gives a rate; Rate where it gives none.
    bool FromFilm = true;
    // The rate of every file (FromFilm false), or of the files without a
    // film's rate. Without one such a file fails.
    std::optional<double> Rate;
};

class TWindowlessServices final : public TCommandServices {
public:
    TWindowlessServices(TMessageServices& messages, const TRatePolicy& policy)
        : Messages(messages), Policy(policy), Rate(policy.Rate)
    {
    }

    void SetStatusText(const std::string& text) override { Messages.SetStatusText(text); }
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return File; }
    void SetFileName(const std::string& fileName) override { File = fileName; }
    bool ShowFpsDialog(double& fps) override;
    TRateSource RateSource() const override { return Source; }
    bool WantsFilmRate() const override { return Policy.FromFilm; }
    // As in the frame-rate dialog, the rate used is the one offered: 23.976
    // for a film at 24000/1001.
    void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film) override;
    void EnableSave(bool, bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}

private:
    TMessageServices& Messages;
    TRatePolicy Policy;
    std::optional<double> Rate;
    TRateSource Source = TRateSource::Typed;
    std::string File;
};

}  // namespace subtrak
