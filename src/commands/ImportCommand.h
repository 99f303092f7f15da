// The import and save commands: what the "&Import", "&Save" and "Sa&ve as..."
// buttons do, written against TCommandServices so that the window program,
// the console converter and the tests run the very same flow.
#pragma once

#include <string>

#include "export/SubtitleWriter.h"
#include "importers/Formats.h"

namespace subtrak {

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

// Why the file `fileName` cannot be read, in the system's words ("No such
// file or directory", "Is a directory"); "" when its first bytes can be.
std::string ReadFailure(const std::string& fileName);

struct TImportResult {
    TImportOutcome Outcome = TImportOutcome::Cancelled;
    TSubFormat Format = sfUnrecognized;
};

// ButtonImportClick's work: dialog, recognition, reset, confirmation, frame
// rate, importer and grid, with every message of those paths. A file that
// cannot be read gets the boxes of one not recognised, and the status text
// adds the system's reason: "Conversion unhatched. (film.srt: No such file
// or directory)".
TImportResult RunImportCommand();

// The same command on a file the user named elsewhere (on the command line,
// by dropping it on the window): the open-file dialog is not run but
// answered with `fileName`, and everything after it is as for a file chosen
// there, a missing file's error boxes included.
//
// A MicroDVD file needs no import and is left alone, unless it is to be
// written in another format: then it is read into the table (ImportMicroDvd)
// after the same box, at the rate its first line "{1}{1}23.976" names, or
// else at the rate asked for as for every format.
enum class TMicroDvdRead { LeaveAlone, ReadIn };
TImportResult RunImportCommandOn(const std::string& fileName, TMicroDvdRead microDvd = TMicroDvdRead::LeaveAlone);

// What a save writes: the type with its choices, and the encoding the
// table's texts are decoded from where they are written as UTF-8 (the one
// the grid shows them in).
struct TSaveChoice {
    TWriteOptions Options;
    TEncoding Encoding = TEncoding::Windows1250;
};

// The patterns of the save-file dialog: MicroDVD's usual extensions, and
// every file.
extern const char* const MicroDvdFilter;

// ButtonSaveClick's work: writes the table next to the file it was imported
// from (SubFileName), with the ".mDVD" extension, and disables "&Save" after
// a success. A file chosen later that was not imported (not recognised, not
// readable) changes nothing here. A table that holds no import has nowhere
// to go: then nothing is written and the result is false ("&Save" is
// disabled in that state, so the window never asks).
bool RunSaveCommand();

// The table written to `fileName` by the MicroDVD writer, unless that name
// stands for the very file the table was imported from (through a link
// too, SameFile): a SubRip file named "film.mDVD" would be replaced by its
// own conversion. That is refused with an error box naming the file, and
// nothing is written. Save, Save as and subtrak-convert's -o all write so.
// The box after a write adds what the writer had to change
// (WriteNotes, export/SubtitleWriter.h) on lines of its own.
bool SaveTableTo(const std::string& fileName, const TSaveChoice& choice = {});

// "Save as": the save-file dialog, proposing the name Save would write, and
// the same bytes written, atomically as Save writes them, to the name
// chosen, with the same "Saved as" box; "&Save" is disabled after a success
// as after Save. False when the dialog was cancelled, the write failed, or
// the table holds no import.
bool RunSaveAsCommand();

// The name Save as writes for a name chosen with a type: as chosen when its
// extension names a type (which then is the type written) or, for
// MicroDVD, is ".sub" or ".txt"; else with the type's extension appended,
// also to a name with dots in it:
//   'film.srt', MicroDVD -> 'film.srt' (written as SubRip);
//   'Show.S01E01', SubRip -> 'Show.S01E01.srt'; 'film', WebVTT -> 'film.vtt';
//   'film.', MicroDVD -> 'film.mDVD'; 'film.txt', MicroDVD -> 'film.txt'.
std::string NameOfType(const std::string& chosen, TOutputType type);

}  // namespace subtrak
