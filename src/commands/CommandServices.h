// What the import and save commands need from a window system besides the
// messages every part of the core may show: the open-file dialog, the
// save-file dialog, the frame-rate dialog, the subtitle grid and the "&Save"
// button. Only the
// commands see this interface; format code sees model/MessageServices.h.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "commands/Film.h"
#include "export/SubtitleWriter.h"
#include "model/MessageServices.h"

namespace subtrak {

class TTemporaryFileWatch;

class TCommandServices : public TMessageServices {
public:
    // The open-file dialog: sets its filter (choices as "description|patterns"
    // pairs joined by "|"), runs it and returns true when a file was chosen.
    // The dialog keeps the chosen name for FileName().
    virtual bool RunOpenDialog(const std::string& filter) = 0;
    virtual std::string FileName() = 0;

    // Takes `fileName` as the dialog's choice without running it, as though
    // the user had chosen it there: FileName() returns it, and the dialog's
    // next run starts from it.
    virtual void SetFileName(const std::string& fileName) = 0;

    // Save as's save-file dialog: the types `types` in its list, `options`'
    // type chosen there and its choices under it, starting in the folder of
    // `proposed` with its name filled in; it does not ask about replacing a
    // file (the command asks, about the name it writes). Returns the full
    // name chosen, and sets `options` to the type and choices taken; "" when
    // cancelled, `options` left alone. A program without a user has none:
    // cancelled.
    virtual std::string RunSaveAsDialog(const std::string& /*proposed*/, std::span<const TOutputType> /*types*/,
                                        TWriteOptions& /*options*/)
    {
        return {};
    }

    // Where a save tells of its temporary file: a program that can be
    // interrupted removes it on the way out. None by default.
    virtual TTemporaryFileWatch* TemporaryFiles() { return nullptr; }

    // Shows the frame-rate dialog modally; when it is closed with OK it
    // sets `fps` to the rate chosen (the dialog starts from the rate an
    // earlier import left). Returns false only where no rate can be asked
    // for at all (a program without a user and without a given rate); the
    // import then stops.
    virtual bool ShowFpsDialog(double& fps) = 0;
    // Where the rate the dialog set last came from.
    virtual TRateSource RateSource() const { return TRateSource::Typed; }

    // Whether the film beside the subtitles is looked for before the
    // frame-rate dialog first shows in an import; a program that asks nobody
    // and was given its rate does without. What was found is then offered:
    // the dialog chooses the film's rate and says where it comes from.
    virtual bool WantsFilmRate() const { return false; }
    virtual void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film)
    {
        (void)subtitleFile;
        (void)film;
    }
    // A rate the file itself names (a MicroDVD file's first line), offered
    // after the film's: the dialog chooses it.
    virtual void OfferRate(double /*fps*/) {}

    // The film the frame-rate dialog showed last, where another than the one
    // offered could be chosen there ("Film..."): the film an import's table
    // is then held against. Nothing where no such choice exists.
    virtual std::optional<TFilmReading> FilmShown() const { return std::nullopt; }

    // "&Save", and "Save as", which is enabled whenever the table holds an
    // import (`imported`), also after a save.
    virtual void EnableSave(bool enabled, bool imported) = 0;

    // The subtitle grid: rows and columns counted from 0, row 0 and column 0
    // fixed. Columns are addressed by identity, not by where the user has
    // dragged them. A program without a grid says so, and its cells are not
    // even worked out.
    virtual bool HasGrid() const { return true; }
    // The grid is about to show a table anew, after a reset or an import: a
    // window that decodes the texts for display looks at them here, all at
    // once, before any cell is written.
    virtual void GridNewTable() {}
    virtual void GridSetRowCount(int rows) = 0;
    virtual void GridSetCell(int col, int row, const std::string& text) = 0;
    virtual void GridFitColumns() = 0;
};

}  // namespace subtrak
