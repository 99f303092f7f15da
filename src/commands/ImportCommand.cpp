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

// Everything after the open-file dialog, on the file it holds now.
TImportResult ImportChosenFile()
{
    TCommandServices& ui = CommandServices();
    TImportResult result;
    const std::string fileName = ui.FileName();

    result.Format = RecognizeFormat(fileName);
    const TFormatInfo* format = FindFormat(result.Format);
    if (!format) {
        MessageBox("Format of subtitle file has not been recognized!", "Recognition", TBoxKind::Error);
        // A file that could not be read was not looked at at all: the
        // status says so and why, beside the boxes of an unknown format.
        const std::string failure = ReadFailure(fileName);
        ShowStatus(failure.empty() ? "Conversion unhatched." : "Conversion unhatched. (" + fileName + ": " + failure + ")");
        result.Outcome = failure.empty() ? TImportOutcome::Unrecognized : TImportOutcome::Unreadable;
        return result;
    }

    // The grid shows one blank row while nothing is imported; refreshing it
    // also sets the success text and enables saving, both undone at once.
    ResetSubLines();
    ShowSubLines();
    ShowStatus("");
    ui.EnableSave(false);

    std::string message = std::string("Recognized file format of subtitles: ") + format->Name;
    if (!format->Import) {
        MessageBox(message, "Recognition", TBoxKind::Information);
        ShowStatus("Import for this format is not necessary.");
        result.Outcome = TImportOutcome::NotNecessary;
        return result;
    }
    message += ". Start import?";
    if (!MessageBox(message, "Confirmation", TBoxKind::Question)) {
        ShowStatus("Conversion unconfirmed.");
        result.Outcome = TImportOutcome::Declined;
        return result;
    }

    FpsNote.assign(1, '.');
    if (format->AsksFrameRate) {
        // The film is read before the dialog shows, once per import.
        if (ui.WantsFilmRate())
            ui.OfferFilmRate(fileName, ReadFilmBeside(fileName));
        // The dialog comes back until the rate is a positive number; it is
        // shown at least once even when an earlier import left one.
        do {
            if (!ui.ShowFpsDialog()) {
                result.Outcome = TImportOutcome::NoFrameRate;
                return result;
            }
        } while (!(Fps > 0));
        FpsNote = " (" + FormatFixed(Fps, 3) + " fps).";
    }

    if (!ImportFile(format->Import, fileName)) {
        result.Outcome = TImportOutcome::Failed;
        return result;
    }
    SubFileName = fileName;
    ShowSubLines();
    result.Outcome = TImportOutcome::Imported;
    return result;
}

}  // namespace

TImportResult RunImportCommand()
{
    ShowStatus("");
    if (!CommandServices().RunOpenDialog(SubtitleFilter()))
        return {};
    return ImportChosenFile();
}

TImportResult RunImportCommandOn(const std::string& fileName)
{
    ShowStatus("");
    CommandServices().SetFileName(fileName);
    return ImportChosenFile();
}

bool SaveTableTo(const std::string& fileName)
{
    if (!SubFileName.empty() && SameFile(fileName, SubFileName)) {
        MessageBox("Not saved: " + fileName + " is the subtitle file itself; it would be replaced by its own "
                   "conversion.",
                   "Save", TBoxKind::Error);
        return false;
    }
    return SaveMicroDvd(fileName, CommandServices().TemporaryFiles());
}

bool RunSaveCommand()
{
    if (SubFileName.empty())
        return false;
    if (!SaveTableTo(MicroDvdName(SubFileName)))
        return false;
    CommandServices().EnableSave(false);
    return true;
}

bool RunSaveAsCommand()
{
    if (SubFileName.empty())
        return false;
    TCommandServices& ui = CommandServices();
    std::string chosen = ui.RunSaveDialog(MicroDvdFilter, MicroDvdName(SubFileName));
    if (chosen.empty())
        return false;
    // A name typed without an extension gets the writer's, as Save's name
    // does. The dialog asked only about the name as typed: the question is
    // asked again about the name that is written.
    if (ExtensionPart(chosen).empty()) {
        chosen = MicroDvdName(chosen);
        if (KindOfFile(chosen) != TFileKind::Missing &&
            !MessageBox("A file named \"" + std::string(NamePart(chosen)) + "\" already exists.\rDo you want to replace it?",
                        "Save as", TBoxKind::Question))
            return false;
    }
    if (!SaveTableTo(chosen))
        return false;
    ui.EnableSave(false);
    return true;
}

}  // namespace subtrak
