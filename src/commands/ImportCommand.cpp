#include "commands/ImportCommand.h"

#include <cerrno>
#include <cstring>

#include "commands/CommandServices.h"
#include "commands/Film.h"
#include "commands/SubtitleGrid.h"
#include "export/MicroDvdWriter.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/SubTable.h"
#include "model/TextLines.h"
#include "recognize/Recognizer.h"

namespace subtrak {

const char* const MicroDvdFilter =
    "MicroDVD (*.sub;*.txt;*.mDVD)|*.sub;*.txt;*.mDVD"
    "|V\xC5\xA1" "echny soubory (*.*)|*.*";

std::string ReadFailure(const std::string& fileName)
{
    errno = 0;
    const int fd = OpenForReading(fileName);
    if (fd < 0)
        return errno != 0 ? std::strerror(errno) : "cannot be opened";
    char first = 0;
    std::ptrdiff_t got = 0;
    do {
        errno = 0;
        got = ReadSome(fd, &first, 1);
    } while (got < 0 && errno == EINTR);
    const int readError = errno;
    CloseFile(fd);
    if (got >= 0)
        return {};
    return readError != 0 ? std::strerror(readError) : "cannot be read";
}

namespace {

// The rate a MicroDVD file read in is taken at: the one its first line
// names, without asking; else none, and the rate is asked for.
std::optional<double> OwnRate(const std::string& fileName)
{
    TTextReader reader;
    if (!reader.Open(fileName))
        return std::nullopt;
    return MicroDvdFileRate(reader);
}

}  // namespace

namespace {

// Everything after the open-file dialog, on the file it holds now.
TImportResult ImportChosenFile(const TImportContext& context, TSubTable& table, double& fps)
{
    TCommandServices& ui = context.Ui;
    TImportResult result;
    const std::string fileName = ui.FileName();

    const TRecognition recognition = RecognizeFile(fileName);
    result.Format = recognition.Format;
    const TFormatInfo* format = FindFormat(result.Format);
    if (!format) {
        // A file that could not be read was not looked at at all: its
        // reason comes alone, naming the file, with no word of a format.
        result.Reason = ReadFailure(fileName);
        if (!result.Reason.empty()) {
            ui.ShowBox("Cannot read " + fileName + ": " + result.Reason, "I/O Error", TBoxKind::Error);
        } else {
            if (recognition.ReadFailed)
                ReportIoError(ui);
            ui.ShowBox("Format of subtitle file has not been recognized!", "Recognition", TBoxKind::Error);
        }
        ui.SetStatusText(result.Reason.empty() ? "Conversion unhatched."
                                               : "Conversion unhatched. (" + fileName + ": " + result.Reason + ")");
        if (!result.Reason.empty()) {
            result.Outcome = TImportOutcome::Unreadable;
            result.Failure = TFailure::Unreadable;
        } else {
            result.Outcome = TImportOutcome::Unrecognized;
            result.Failure = recognition.ReadFailed ? TFailure::Unreadable : TFailure::NotRecognized;
        }
        return result;
    }

    // The grid shows one blank row while nothing is imported.
    table.Reset();
    ShowSubLines(ui, table);
    ui.SetStatusText("");
    ui.EnableSave(false, false);

    std::string message = std::string("Recognized file format of subtitles: ") + format->Name;
    TImporter importer = format->Import;
    bool asksFrameRate = format->AsksFrameRate;
    std::optional<double> own;
    if (!importer) {
        ui.ShowBox(message, "Recognition", TBoxKind::Information);
        if (context.MicroDvd == TMicroDvdRead::LeaveAlone) {
            ui.SetStatusText("Import for this format is not necessary.");
            result.Outcome = TImportOutcome::NotNecessary;
            return result;
        }
        importer = ImportMicroDvd;
        own = OwnRate(fileName);
        asksFrameRate = !own;
    } else {
        message += ". Start import?";
        if (!ui.ShowBox(message, "Confirmation", TBoxKind::Question)) {
            ui.SetStatusText("Conversion unconfirmed.");
            result.Outcome = TImportOutcome::Declined;
            return result;
        }
    }

    std::string note = ".";
    if (own) {
        fps = *own;
        result.Rate = fps;
        note = " (" + FormatFixed(fps, 3) + " fps).";
    }
    if (asksFrameRate) {
        // The film is read before the dialog shows, once per import.
        if (ui.WantsFilmRate()) {
            result.FilmLookedFor = true;
            result.Film = ReadFilmBeside(fileName, context.Films, context.Listings);
            ui.OfferFilmRate(fileName, result.Film);
        }
        // The dialog comes back until the rate is a positive number; it is
        // shown at least once even when an earlier import left one.
        do {
            if (!ui.ShowFpsDialog(fps)) {
                result.Outcome = TImportOutcome::NoFrameRate;
                return result;
            }
        } while (!(fps > 0));
        result.RateFrom = ui.RateSource();
        result.Rate = fps;
        if (std::optional<TFilmReading> shown = ui.FilmShown(); shown && !shown->FilmName.empty()) {
            result.FilmLookedFor = true;
            result.Film = std::move(*shown);
        }
        note = " (" + FormatFixed(fps, 3) + " fps).";
    }

    TImportTarget target(table, fps, ui);
    const bool imported = ImportFile(importer, fileName, target);
    result.Cut = table.Cut;
    if (!imported) {
        result.Outcome = TImportOutcome::Failed;
        result.Failure = target.Status == TRunStatus::IoError ? TFailure::Unreadable : TFailure::FormatError;
        result.Reason = target.Report;
        return result;
    }
    table.FileName = fileName;
    ShowImportedTable(ui, table, note);
    result.Outcome = TImportOutcome::Imported;
    return result;
}

}  // namespace

TImportResult RunImportCommand(const TImportContext& context, TSubTable& table, double& fps)
{
    context.Ui.SetStatusText("");
    if (!context.Ui.RunOpenDialog(SubtitleFilter()))
        return {};
    return ImportChosenFile(context, table, fps);
}

TImportResult RunImportCommandOn(const std::string& fileName, const TImportContext& context, TSubTable& table,
                                 double& fps)
{
    context.Ui.SetStatusText("");
    context.Ui.SetFileName(fileName);
    return ImportChosenFile(context, table, fps);
}

bool SaveTableTo(const TSubTable& table, const std::string& fileName, TMessageServices& messages,
                 TImportResult* result, const TSaveChoice& choice, TTemporaryFileWatch* watch)
{
    if (!table.FileName.empty() && SameFile(fileName, table.FileName)) {
        const std::string refusal = "Not saved: " + fileName +
                                    " is the subtitle file itself; it would be replaced by its own conversion.";
        messages.ShowBox(refusal, "Save", TBoxKind::Error);
        if (result) {
            result->Failure = TFailure::OwnInput;
            result->Reason = refusal;
        }
        return false;
    }
    TWriteReport report;
    errno = 0;
    if (WriteSubtitles(fileName, TableSource(table, choice.Fps, choice.Encoding), choice.Options, report, watch)) {
        const std::string notes = WriteNotes(report, choice.Encoding);
        messages.ShowBox("Saved as: " + fileName + (notes.empty() ? "" : "\r" + notes), "Successful",
                         TBoxKind::Information);
        return true;
    }
    const int error = errno;
    ReportIoError(messages);
    // The box says only that something went wrong; a report names the file
    // and what the system said about it.
    if (result) {
        result->Failure = TFailure::WriteError;
        result->Reason = "cannot write " + fileName + ": " + (error != 0 ? std::strerror(error) : "write failed");
    }
    return false;
}

bool RunSaveCommand(TCommandServices& ui, const TSubTable& table)
{
    if (table.FileName.empty())
        return false;
    if (!SaveTableTo(table, MicroDvdName(table.FileName), ui, nullptr, {}, ui.TemporaryFiles()))
        return false;
    ui.EnableSave(false, true);
    return true;
}

bool RunSaveAsCommand(TCommandServices& ui, const TSubTable& table)
{
    if (table.FileName.empty())
        return false;
    std::string chosen = ui.RunSaveDialog(MicroDvdFilter, MicroDvdName(table.FileName));
    if (chosen.empty())
        return false;
    // A name typed without an extension gets the writer's, as Save's name
    // does. The dialog asked only about the name as typed: the question is
    // asked again about the name that is written.
    if (ExtensionPart(chosen).empty()) {
        chosen = MicroDvdName(chosen);
        if (KindOfFile(chosen) != TFileKind::Missing &&
            !ui.ShowBox("A file named \"" + std::string(NamePart(chosen)) + "\" already exists.\rDo you want to replace it?",
                        "Save as", TBoxKind::Question))
            return false;
    }
    if (!SaveTableTo(table, chosen, ui, nullptr, {}, ui.TemporaryFiles()))
        return false;
    // Save writes the file next to the source: it has more to do until
    // that file is the one just written.
    if (SameFile(chosen, MicroDvdName(table.FileName)))
        ui.EnableSave(false, true);
    return true;
}

}  // namespace subtrak
