// The import and save commands: what the "&Import", "&Save" and "Sa&ve as..."
// buttons do, written against TCommandServices so that the window program,
// the console converter and the tests run the very same flow. Each command
// works on the table and the rate it is handed, through the services and
// the film reader it is handed: the window hands in its own, each file of a
// batch run its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/Film.h"
#include "export/SubtitleWriter.h"
#include "importers/Formats.h"
#include "model/FilmRate.h"
#include "model/FileAccess.h"
#include "model/MessageServices.h"

namespace subtrak {

class TCommandServices;
class TSubTable;

enum class TImportOutcome {
    Cancelled,     // the file dialog was cancelled
    Unrecognized,  // the file was read, and its format is none the program knows
    Unreadable,    // the file could not be read: missing, a folder, no permission
    NotNecessary,  // a MicroDVD file: nothing to import
    Declined,      // the user answered No
    NoFrameRate,   // no rate could be asked for (console without --fps)
    Failed,        // the importer reported a failure
    Imported,      // the table holds the file and the grid shows it
};

// What went wrong with a file, whatever step it was at.
enum class TFailure {
    None,
    Unreadable,     // the file could not be opened or read
    NotRecognized,  // read, but in no format the program knows
    FormatError,    // the importer stopped at something its format does not allow
    WriteError,     // the output could not be written
    OwnInput,       // the output would have replaced the file itself: nothing written
};

// What the import and save commands are handed besides the table: the
// window system, the film reader, and where a run over many files keeps its
// folder listings (nullptr: each folder is listed when it is looked at).
// A MicroDVD file needs no import and is left alone, unless it is to be
// written in another format: then it is read into the table
// (ImportMicroDvd) after the same box. A program that is told the rate
// (subtrak-convert) takes the one its first line "{1}{1}23.976" names
// without asking, or else asks as for every format (ReadIn); a window asks
// every time, with that rate chosen in its dialog (ReadInAskingRate).
enum class TMicroDvdRead { LeaveAlone, ReadIn, ReadInAskingRate };

struct TImportContext {
    TCommandServices& Ui;
    TFilmReader& Films;
    TFolderListings* Listings = nullptr;
    TMicroDvdRead MicroDvd = TMicroDvdRead::LeaveAlone;
};

// What a save writes: the type with its choices, the table's rate (for
// times from frames) and the encoding the texts are decoded from where
// they are written as UTF-8 (the one the grid shows them in).
struct TSaveChoice {
    TWriteOptions Options;
    double Fps = 0;
    TEncoding Encoding = TEncoding::Windows1250;
};

// Why the file `fileName` cannot be read, in the system's words ("No such
// file or directory", "Is a directory"); "" when its first bytes can be.
std::string ReadFailure(const std::string& fileName);

// What an import gave, as data: the texts of the boxes, the console's lines
// and the report's cells are all made from it.
struct TImportResult {
    TImportOutcome Outcome = TImportOutcome::Cancelled;
    TSubFormat Format = sfUnrecognized;
    TFailure Failure = TFailure::None;
    // The reason of a failure: the system's ("No such file or directory";
    // empty where it gave none), the importer's error report as its box
    // shows it, or the writer's.
    std::string Reason;
    // The file held more subtitles than the table takes.
    bool Cut = false;
    // The film looked for beside the file, and what it gave; FilmLookedFor
    // false when none was looked for.
    bool FilmLookedFor = false;
    TFilmReading Film;
    // The rate the times were converted at, and where it came from; None
    // where no rate was used.
    TRateSource RateFrom = TRateSource::None;
    double Rate = 0;

    bool Ok() const { return Outcome == TImportOutcome::Imported || Outcome == TImportOutcome::NotNecessary; }
    // The film's rate varies: its offered rate was used all the same.
    bool VariableRate() const { return RateFrom == TRateSource::Film && Film.Rate && Film.Rate->Variable; }
};

// ButtonImportClick's work on `table`: dialog, recognition, reset,
// confirmation, frame rate (`fps`, which the dialog sets and which stays
// for the next import), importer and grid, with every message of those
// paths. A file that cannot be read gets the boxes of one not recognised,
// and the status text adds the system's reason: "Conversion unhatched.
// (film.srt: No such file or directory)".
TImportResult RunImportCommand(const TImportContext& context, TSubTable& table, double& fps);

// The same command on a file the user named elsewhere (on the command line,
// by dropping it on the window): the open-file dialog is not run but
// answered with `fileName`, and everything after it is as for a file chosen
// there, a missing file's error boxes included.
TImportResult RunImportCommandOn(const std::string& fileName, const TImportContext& context, TSubTable& table,
                                 double& fps);

// ButtonSaveClick's work: writes the table next to the file it was imported
// from (its FileName), with the ".mDVD" extension, and disables "&Save"
// after a success. A file chosen later that was not imported (not
// recognised, not readable) changes nothing here. A table that holds no
// import has nowhere to go: then nothing is written and the result is false
// ("&Save" is disabled in that state, so the window never asks).
bool RunSaveCommand(TCommandServices& ui, const TSubTable& table);

// The table written to `fileName` by the MicroDVD writer, unless that name
// stands for the very file the table was imported from (through a link
// too, SameFile): a SubRip file named "film.mDVD" would be replaced by its
// own conversion. That is refused with an error box naming the file, and
// nothing is written. Save, Save as and subtrak-convert's -o all write so.
// `result`, where given, receives why nothing was written: its Failure
// (OwnInput or WriteError) and as its Reason the first line of what went
// wrong; a watch, where given, is told of the temporary file
// (model/FileAccess.h).
bool SaveTableTo(const TSubTable& table, const std::string& fileName, TMessageServices& messages,
                 TImportResult* result = nullptr, const TSaveChoice& choice = {},
                 TTemporaryFileWatch* watch = nullptr);

// The types Save as offers for a table imported from a file of `source` at
// `rate`: MicroDVD, SubRip and WebVTT. A table read from a MicroDVD file has
// nothing to write as MicroDVD, and is offered SubRip and WebVTT; one of
// frames without a rate (AQTitle, which asks none) has no times to write,
// and is offered MicroDVD.
std::span<const TOutputType> SaveAsTypes(TSubFormat source, double rate);

// The name Save as writes for the name chosen in its dialog with the type
// `listed` chosen in its list, and the type written. A name whose extension
// names one of the types offered is written as chosen, in that type; with
// MicroDVD listed, MicroDVD's other usual extensions (".sub", ".txt") stay
// too. Any other name gets the listed type's extension appended, also a name
// with dots in it; a name that ends in a dot gets it in place of the dot:
//   'film.SRT', MicroDVD listed      -> 'film.SRT', SubRip
//   'Show.S01E01', SubRip listed     -> 'Show.S01E01.srt', SubRip
//   'film.sub', MicroDVD listed      -> 'film.sub', MicroDVD
//   'film.sub', WebVTT listed        -> 'film.sub.vtt', WebVTT
//   'film.', MicroDVD listed         -> 'film.mDVD', MicroDVD
//   'film.mDVD', SubRip listed, MicroDVD not offered -> 'film.mDVD.srt', SubRip
struct TSaveAsName {
    std::string Name;
    TOutputType Type = TOutputType::MicroDvd;
};
TSaveAsName SaveAsName(std::string_view chosen, TOutputType listed, std::span<const TOutputType> offered);

// What Save as is handed besides the table: the types it offers, the type
// and choices of the last Save as (the dialog starts from them; a choice
// made with OK replaces them), the table's rate (for times from frames) and
// the encoding the grid shows its texts in.
struct TSaveAsContext {
    std::span<const TOutputType> Types;
    TWriteOptions& Last;
    double Fps = 0;
    TEncoding Encoding = TEncoding::Windows1250;
};

// "Save as": the save-file dialog with the types offered in its list,
// proposing the name of the file imported with the extension of the type
// chosen last; then the file written under the name SaveAsName makes of the
// answer, in its type, atomically as Save writes, with the same "Saved as"
// box and the lines of what the write had to change under it. A name that
// stands for the file imported is refused before anything is asked
// (SaveTableTo's box); an existing file is replaced only after a Yes. "&Save"
// is disabled once its own file (NAME.mDVD next to the source) has been
// written with Save's bytes. False when the dialog was cancelled, the answer
// was No, the write failed or was refused, or the table holds no import.
bool RunSaveAsCommand(TCommandServices& ui, const TSubTable& table, const TSaveAsContext& context);

}  // namespace subtrak
