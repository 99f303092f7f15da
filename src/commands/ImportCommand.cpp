#include "commands/ImportCommand.h"

#include <algorithm>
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
#include "model/Strings.h"
#include "model/SubTable.h"
#include "model/TextLines.h"
#include "recognize/Recognizer.h"

namespace subtrak {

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

// A file that cannot be read: its reason comes alone, naming the file, with
// no word of a format, in the box and in the status.
TImportResult Unreadable(TCommandServices& ui, const std::string& fileName, TImportResult result)
{
    ui.ShowBox("Cannot read " + fileName + ": " + result.Reason, "I/O Error", TBoxKind::Error);
    ui.SetStatusText("Conversion unhatched. (" + fileName + ": " + result.Reason + ")");
    result.Outcome = TImportOutcome::Unreadable;
    result.Failure = TFailure::Unreadable;
    return result;
}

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
        if (!result.Reason.empty())
            return Unreadable(ui, fileName, std::move(result));
        if (recognition.ReadFailed)
            ReportIoError(ui);
        ui.ShowBox("Format of subtitle file has not been recognized!", "Recognition", TBoxKind::Error);
        ui.SetStatusText("Conversion unhatched.");
        result.Outcome = TImportOutcome::Unrecognized;
        result.Failure = recognition.ReadFailed ? TFailure::Unreadable : TFailure::NotRecognized;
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
        asksFrameRate = !own || context.MicroDvd == TMicroDvdRead::ReadInAskingRate;
    } else {
        message += ". Start import?";
        if (!ui.ShowBox(message, "Confirmation", TBoxKind::Question)) {
            ui.SetStatusText("Conversion unconfirmed.");
            result.Outcome = TImportOutcome::Declined;
            return result;
        }
    }

    // A format that keeps frames (AQTitle) needs the rate they count at
    // when the table is written as times: it is asked as for the others.
    if (format->Import && context.MicroDvd == TMicroDvdRead::ReadIn)
        asksFrameRate = true;

    std::string note = ".";
    if (own && !asksFrameRate) {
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
        // The rate the file says it was made for comes before the film's.
        if (own)
            ui.OfferRate(*own);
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

    // The file may have gone, or become unreadable, while the boxes and the
    // dialog were up: that is told as for any file that cannot be read.
    result.Reason = ReadFailure(fileName);
    if (!result.Reason.empty())
        return Unreadable(ui, fileName, std::move(result));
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
    // Save would write the MicroDVD file's own format next to it.
    if (!format->Import)
        ui.EnableSave(false, true);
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

namespace {

constexpr TOutputType AllTypes[] = {TOutputType::MicroDvd, TOutputType::SubRip, TOutputType::WebVtt};

bool Offers(std::span<const TOutputType> offered, TOutputType type)
{
    return std::find(offered.begin(), offered.end(), type) != offered.end();
}

// Save's own file, written as Save writes it.
bool IsSavesFile(const TSubTable& table, const std::string& fileName, const TWriteOptions& options)
{
    return options.Type == TOutputType::MicroDvd && !options.Utf8 && !options.FillEnds &&
           SameFile(fileName, MicroDvdName(table.FileName));
}

}  // namespace

std::span<const TOutputType> SaveAsTypes(TSubFormat source, double rate)
{
    const std::span<const TOutputType> all(AllTypes);
    if (source == sfMicroDvd)
        return all.subspan(1);
    return rate > 0 ? all : all.first(1);
}

TSaveAsName SaveAsName(std::string_view chosen, TOutputType listed, std::span<const TOutputType> offered)
{
    if (const std::optional<TOutputType> named = OutputTypeOfName(chosen); named && Offers(offered, *named))
        return {std::string(chosen), *named};
    const std::string extension = LowerCase(ExtensionPart(chosen));
    if (listed == TOutputType::MicroDvd && (extension == ".sub" || extension == ".txt"))
        return {std::string(chosen), listed};
    if (extension == ".")
        chosen.remove_suffix(1);
    return {std::string(chosen) + OutputExtension(listed), listed};
}

bool RunSaveAsCommand(TCommandServices& ui, const TSubTable& table, const TSaveAsContext& context)
{
    if (table.FileName.empty() || context.Types.empty())
        return false;
    TWriteOptions options = context.Last;
    if (!Offers(context.Types, options.Type))
        options.Type = context.Types.front();
    const std::string proposed = std::string(WithoutExtension(table.FileName)) + OutputExtension(options.Type);
    const std::string chosen = ui.RunSaveAsDialog(proposed, context.Types, options);
    if (chosen.empty())
        return false;
    context.Last = options;
    const TSaveAsName named = SaveAsName(chosen, options.Type, context.Types);
    options.Type = named.Type;
    // The file imported is refused by SaveTableTo before any question; an
    // existing file is replaced only when the user says so. (The dialog does
    // not ask: its question would come before the refusal, and about the
    // name as typed rather than the one written.)
    if (!SameFile(named.Name, table.FileName) && KindOfFile(named.Name) != TFileKind::Missing &&
        !ui.ShowBox("A file named \"" + std::string(NamePart(named.Name)) + "\" already exists.\rDo you want to replace it?",
                    "Save as", TBoxKind::Question))
        return false;
    if (!SaveTableTo(table, named.Name, ui, nullptr, {options, context.Fps, context.Encoding}, ui.TemporaryFiles()))
        return false;
    // Save writes the file next to the source: it has more to do until
    // that file is the one just written, with its bytes.
    if (IsSavesFile(table, named.Name, options))
        ui.EnableSave(false, true);
    return true;
}

}  // namespace subtrak
