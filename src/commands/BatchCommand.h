// Converting many files in one run: what the window "Convert many files" and
// subtrak-convert both do with a list of files. Each file goes through the
// import command of the "&Import" button (RunImportCommandOn) with nobody
// asked anything (TWindowlessServices): the rate comes from a policy, every
// question is answered Yes, and the boxes an import would show are held
// (THeldMessages) and kept with the file's row of the report instead of
// popping up. The rows are handed to a TBatchReport as the run goes; the
// window and the console each implement one.
//
// Each file is imported into a table of its own, and the run touches
// nothing but what it is handed: the film reader (which must bear being
// used from the run's thread) and the report. A run so shares nothing with
// the window that started it, nor with another run.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <optional>

#include "commands/BatchReport.h"
#include "commands/FilmCheck.h"
#include "commands/WindowlessServices.h"
#include "export/SubtitleWriter.h"
#include "model/FilmRate.h"

namespace subtrak {

class TSubTable;
class TTemporaryFileWatch;
struct TFormatInfo;

// The encoding the grid would show a table's texts in; the programs hand in
// the guess they have (the core has no guesser of its own).
using TEncodingGuesser = TEncoding (*)(const TSubTable& table, int count);

// Where the files go, and as what.
struct TOutputPolicy {
    std::string Folder;  // empty: next to each file (Save's name, MicroDvdName)
    bool ReplaceExisting = false;  // false: a file whose output exists is skipped
    // The type and its choices. A MicroDVD file is read in and written
    // when the type is another; as MicroDVD it is left alone.
    TWriteOptions Write;
    // The texts' encoding for every file (--encoding); else each table's
    // guess by Guess; else Windows-1250.
    std::optional<TEncoding> Encoding;
    TEncodingGuesser Guess = nullptr;
    // Told of each save's temporary file (model/FileAccess.h); may be none.
    TTemporaryFileWatch* Temporaries = nullptr;
};

// How the run tells its progress. Every call comes from the thread the run
// runs on.
class TBatchReport {
public:
    virtual ~TBatchReport() = default;
    // File `index` (from 0) of `count` is about to be read.
    virtual void FileStarted(std::size_t index, std::size_t count, const std::string& fileName)
    {
        (void)index;
        (void)count;
        (void)fileName;
    }
    // File `index` is done (or, after a cancel, not reached).
    virtual void FileDone(std::size_t index, const TBatchRow& row) = 0;
    // Asked between two files: true stops the run there.
    virtual bool CancelRequested() { return false; }
};

// The format of a file that would be written at all under `output`,
// recognised as one that is imported (or, for a type other than MicroDVD,
// read in); nullptr for any other (no file, not recognised). An unreadable
// file's messages are not shown here: the file's own import shows them.
const TFormatInfo* ImportedFormat(const std::string& fileName, const TOutputPolicy& output);

// The encoding guess of the table's first `count` entries, by name; the
// programs hand in the one they have (the core has no guesser of its own).
using TEncodingNamer = std::string (*)(const TSubTable& table, int count);

// Converts `files` in their order and returns the report's rows, one per
// file (a name given twice counts once). Two files that would be written to
// one name are both left unwritten. A cancelled run reports the files it did
// not reach as Cancelled. Films are read by `films`. `namer` may be nullptr:
// no encoding is guessed.
// Each imported table is held against its film, and re-timed first as
// `retime` asks (FitToFilm, commands/FilmCheck.h); a file whose re-time
// names a film's rate that its film has not is not written.
std::vector<TBatchRow> RunBatchCommand(const std::vector<std::string>& files, const TRatePolicy& rate,
                                       const TOutputPolicy& output, TBatchReport& report, TFilmReader& films,
                                       TEncodingNamer namer = nullptr, const TRetimePolicy& retime = {});

}  // namespace subtrak
