// The report of a run over many files: one row per file, made from the
// file's import result, and the row's texts as the window, the CSV file and
// the console show them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/FilmCheck.h"
#include "commands/ImportCommand.h"
#include "export/SubtitleWriter.h"
#include "model/FileAccess.h"
#include "model/MessageServices.h"

namespace subtrak {

enum class TBatchResult {
    Saved,
    SkippedExists,
    NotRecognized,
    MicroDvdAlready,
    Failed,     // Message holds the first line of what went wrong (FailureText)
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
    // A name that is no file to read (a link to nothing, a folder that
    // could not be listed); then Message is the system's reason.
    TNameFault Fault = TNameFault::None;
    TImportOutcome Outcome = TImportOutcome::Cancelled;  // of the import, where it ran
    std::string Output;  // the name the file gives (written or not)
    TOutputType Type = TOutputType::MicroDvd;  // what Output is written as
    std::string FilmNote;  // FilmLine of the film looked for; empty when none was
    TImportResult Import;  // what the file's import gave, where it ran
    // The subtitles held against the film's length, after the re-time the
    // run's policy asked for; the Film column's words are made from it.
    TFilmFitting Fitting;
    std::vector<THeldMessage> Messages;  // every message of the file, in order
};

// Fills the cells of `row` that the import tells (format, rate, film note,
// result and message) from `import`, the file's import result; `written`
// says whether its output was then written.
void FillRow(TBatchRow& row, const TImportResult& import, bool written);

// The report's Rate cell for an import: "23.976", "23.976 film",
// "23.976 film (variable)"; empty where no rate was used.
std::string RateText(const TImportResult& import);

// Whether the import took the rate for files without a film although a
// film stood beside the file: one that gave no rate (not a film, empty,
// audio only). Its Rate cell says "25.000 (film unreadable)".
bool FilmUnreadable(const TImportResult& import);

// What went wrong with a file that failed, as its Result shows it after
// "Failed: ": the message, or for a name that is no file what it is and
// the system's reason: "broken link: No such file or directory", "folder
// cannot be read: Permission denied".
std::string FailureText(const TBatchRow& row);

// The words of the report's Result column: "Saved", "Skipped: exists",
// "Failed: <FailureText>", "Not written: same name as <file>"... A file written
// as another type than MicroDVD says which: "Saved as SubRip", "Saved as
// WebVTT, cut at 2500"; MicroDVD, what a run writes unless told otherwise,
// keeps the plain "Saved" that scripts reading the report know.
std::string ResultText(const TBatchRow& row);

// The words of a report: its header's and its Result and Film columns'. The
// converter's are English (EnglishReportWords: the header's names,
// ResultText and FilmFittingColumn), for scripts; the window gives those of
// its language. Film is last, so that a script reading the columns before it
// by place reads what it read before there was a Film column.
struct TReportWords {
    std::array<std::string, 7> Header;
    std::function<std::string(const TBatchRow&)> Result;
    std::function<std::string(const TBatchRow&)> Film;
};
const TReportWords& EnglishReportWords();

// The report's header and rows as CSV (RFC 4180: fields with a comma, a
// quote or a line break quoted, quotes doubled; CR LF after each record),
// and as tab-separated text (tabs and line breaks in a field become blanks)
// with LF after each line. Texts are the file's bytes as they are.
std::string ReportCsv(const std::vector<TBatchRow>& rows, const TReportWords& words = EnglishReportWords());
std::string ReportTabSeparated(const std::vector<TBatchRow>& rows, const TReportWords& words = EnglishReportWords());

// "57 saved, 2 not recognized, 1 failed": a count for each result met, in
// the order of TBatchResult, then "; 2 films unreadable" for the files
// converted at the rate for files without a film although one was beside
// them; "nothing converted" for no rows.
std::string ReportSummary(const std::vector<TBatchRow>& rows);

}  // namespace subtrak
