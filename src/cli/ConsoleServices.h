// The window system of subtrak-convert: the import command runs unchanged,
// with nobody at the screen. Every question is answered Yes, the file being
// converted is given to the command in place of the file dialog (which
// nobody could answer), the frame-rate dialog takes the rate
// given on the command line or the rate of the film beside the file, and the
// grid and the save button do nothing.
// What the window program would show goes to standard error, one line per
// message (only the error boxes where SetOnlyErrors says so):
//   a box          "<caption>: <text>" (its CR line separators as line breaks)
//   a status text  "status: <text>"
#pragma once

#include <optional>
#include <string>

#include "commands/CommandServices.h"

namespace subtrak {

class TConsoleServices final : public TCommandServices {
public:
    // Where the answer to the frame-rate dialog comes from.
    enum class TRateSource {
        Given,  // `rate`; without one the dialog cannot be answered
        Film,   // the rate offered for the film beside each file, if any
    };

    // Without a rate to answer the frame-rate dialog with, the import stops.
    explicit TConsoleServices(std::optional<double> rate, TRateSource source = TRateSource::Given);
    ~TConsoleServices() override;
    TConsoleServices(const TConsoleServices&) = delete;
    TConsoleServices& operator=(const TConsoleServices&) = delete;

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

    // What looking for the film beside the file being converted found, the
    // last time it was looked for (--fps film).
    const TFilmReading& OfferedFilm() const { return Film; }

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;
    bool RunOpenDialog(const std::string& filter) override;
    std::string FileName() override { return File; }
    void SetFileName(const std::string& fileName) override { File = fileName; }
    bool ShowFpsDialog() override;
    bool WantsFilmRate() const override { return Source == TRateSource::Film; }
    void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film) override;
    void EnableSave(bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}
    // The watch the program's saves tell of their temporary files.
    void SetTemporaryFiles(TTemporaryFileWatch* watch) { Temporaries = watch; }
    TTemporaryFileWatch* TemporaryFiles() override { return Temporaries; }

private:
    TTemporaryFileWatch* Temporaries = nullptr;
    std::optional<double> Rate;
    TRateSource Source;
    std::string File;
    std::string Status;
    bool StatusPrinted = true;
    bool OnlyErrors = false;
    TFilmReading Film;
};

// The warning for a film whose frame rate varies: it is converted at the
// rate offered all the same, as the dialog offers it with "(variable)".
// `film` says which film, and for which file where that matters:
//   "warning: a.srt: a.mkv: the frame rate varies; converted at 23.976 fps"
std::string VariableRateWarning(const std::string& film, const std::string& offeredRate);

}  // namespace subtrak
