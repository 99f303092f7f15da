// Converting many files in one run: what the window "Convert many files" and
// subtrak-convert both do with a list of files. Each file goes through the
// import command of the "&Import" button (RunImportCommandOn) with nobody
// asked anything: the rate comes from a policy, every question is answered
// Yes, and the boxes an import would show are held (THeldMessages) and kept
// with the file's row of the report instead of popping up. The rows are
// handed to a TBatchReport as the run goes; the window and the console each
// implement one.
//
// The run uses the one subtitle table of the program, so it must never run
// beside anything else that touches the table. It puts back afterwards
// what it found: the table, the rate, the imported file's name and the
// services installed, so the window that started it looks as before.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/ImportCommand.h"
#include "model/MessageServices.h"

namespace subtrak {

class TSubLines;

// Where each file's frame rate comes from.
struct TRatePolicy {
    // The film beside each file (found as for one import, FindFilmBeside)
    // where it gives a rate; Rate where it gives none.
    bool FromFilm = true;
    // The rate of every file (FromFilm false), or of the files without a
    // film's rate. Without one such a file fails.
    std::optional<double> Rate;
};

// The encoding the grid would show a table's texts in; the programs hand in
// the guess they have (the core has no guesser of its own).
using TEncodingGuesser = TEncoding (*)(const TSubLines& table, int count);

// Where the output files go and what they are.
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
};

enum class TBatchResult {
    Saved,
    SkippedExists,
    NotRecognized,
    MicroDvdAlready,
    Failed,     // Message holds the first line of what went wrong
    SavedCut,   // the file had more than 2500 subtitles
    SameName,   // Message holds the other file's name as the report shows it
    Cancelled,  // not reached: the run was cancelled before it
};

// One file's line of the report.
struct TBatchRow {
    std::string File;   // as given
    std::string Shown;  // relative to the folder all the files have in common
    std::string Format;  // the format's name; empty when not recognised
    // "23.976" given, "23.976 film" from the film, "23.976 film (variable)";
    // empty where no rate was used (AQTitle, MicroDVD, not imported).
    std::string Rate;
    std::optional<int> Subtitles;  // after an import that succeeded
    std::string Encoding;  // the guess for the imported texts, if asked for
    TBatchResult Result = TBatchResult::Cancelled;
    std::string Message;
    TImportOutcome Outcome = TImportOutcome::Cancelled;  // of the import, where it ran
    std::string Output;  // the name the file gives (written or not): ".mDVD", ".srt", ".vtt"
    std::string FilmNote;  // FilmLine of the film looked for; empty when none was
    std::vector<THeldMessage> Messages;  // every message of the file, in order
};

// The words of the report's Result column: "Saved" ("Saved as SubRip",
// "Saved as WebVTT" for those types), "Skipped: exists",
// "Failed: <message>", "Not written: same name as <file>"...
std::string ResultText(const TBatchRow& row);

// The report's header and rows as CSV (RFC 4180: fields with a comma, a
// quote or a line break quoted, quotes doubled; CR LF after each record),
// and as tab-separated text (tabs and line breaks in a field become blanks)
// with LF after each line. Texts are the file's bytes as they are.
std::string ReportCsv(const std::vector<TBatchRow>& rows);
std::string ReportTabSeparated(const std::vector<TBatchRow>& rows);

// "57 saved, 2 not recognized, 1 failed": a count for each result met, in
// the order of TBatchResult; "nothing converted" for no rows.
std::string ReportSummary(const std::vector<TBatchRow>& rows);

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

// The encoding guess of the table's first `count` entries, by name; the
// programs hand in the one they have (the core has no guesser of its own).
using TEncodingNamer = std::string (*)(const TSubLines& table, int count);

// Converts `files` in their order and returns the report's rows, one per
// file (a name given twice counts once). Two files that would be written to
// one name are both left unwritten. A cancelled run reports the files it did
// not reach as Cancelled. `namer` may be nullptr: no encoding is guessed.
std::vector<TBatchRow> RunBatchCommand(const std::vector<std::string>& files, const TRatePolicy& rate,
                                       const TOutputPolicy& output, TBatchReport& report,
                                       TEncodingNamer namer = nullptr);

// Whether a file name matches the subtitle patterns of the open-file
// dialog ("*.SRT", "*.JS*"...), in any letter case.
bool IsSubtitleName(std::string_view name);

// The subtitle files of `folder` (by IsSubtitleName), and with `subfolders`
// those of every folder below it, sorted by name within each folder, a
// folder's own files before its subfolders'.
std::vector<std::string> SubtitleFilesIn(const std::string& folder, bool subfolders);

}  // namespace subtrak
