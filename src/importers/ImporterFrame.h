// The reading frame every importer runs in. It opens the file, fetches the
// next significant line through the format's filters, hands qualifying lines
// to the format, applies the end tests and the table cap, finishes (count
// set, file closed) and reports the outcome. A format supplies only what is
// particular to it, by deriving from TImportFormat.
//
// The frame runs on a TTextReader, so a run reads a file or bytes in memory
// alike; ImportFile opens a file and hands its reader on.
//
// A run, step by step:
//   1. The current line is cleared. Lines are read one at a time (never once
//      the file is at its end or a failure happened); after each read the
//      line counter goes up and the format's Filter runs on the line. The
//      first line that Qualifies ends the search.
//   2. A qualifying line is handed to Handle, except at the cap: when 2500
//      entries are open and the line would open another (OpensEntry), the
//      run ends there and that line is not handled at all. Entry 2500 is so
//      complete like any other, and the user is told after the import that
//      only the first 2500 subtitles were taken.
//   3. The run ends at the end of the file, after a failure, or when the
//      format's own EndsRun holds for the line just handled. A run that
//      ended without a failure and not at the cap gives the format's Finish
//      its last word (a line it kept back to see the one after it).
//   4. The table's Count is set to the entries opened, the file is closed,
//      and only then is the outcome shown: nothing on success (an information
//      box when the cap cut the file), the I/O error box, or the format's
//      error report preceded by whatever status text the conversion set. The
//      target keeps how the run ended, and the error report's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/TimeCode.h"
#include "importers/Formats.h"
#include "model/MessageServices.h"
#include "model/SubTable.h"

namespace subtrak {

class TImportRun;
class TTextReader;
class TImportFormat;

// The frame's reading by lines, steps 1 to 3 below: what every format that
// is read line by line runs.
void ReadLines(TImportRun& run, TTextReader& reader, TImportFormat& format);

// Which counter a format's error report names: the line's place in the file
// or the subtitle's place in the table.
enum class TErrorReport { LineNumber, SubtitleNumber };

// How a run ended.
enum class TRunStatus { Success, IoError, FormatError };

// What an import works on, handed to the importer by its caller: the table
// it fills (reset by the caller), the frame rate it converts times at and
// the services its messages go to; and, once it ran, how it ended.
struct TImportTarget {
    TImportTarget(TSubTable& table, double fps, TMessageServices& messages)
        : Table(table), Fps(fps), Messages(messages)
    {
    }

    TSubTable& Table;
    double Fps;
    TMessageServices& Messages;

    TRunStatus Status = TRunStatus::Success;
    // The error report of a failed run as its box shows it: the format's
    // report, or the I/O error box's text.
    std::string Report;
};

class TImportFormat {
public:
    virtual ~TImportFormat() = default;

    // Reads the source into the run. By default line by line, through the
    // hooks below; a format that is not made of lines (an XML document)
    // reads the bytes itself and feeds the run: its entries, times, texts,
    // the cap and its failures.
    virtual void Read(TImportRun& run, TTextReader& reader) { ReadLines(run, reader, *this); }

    // Per-line bookkeeping and filters, run on every line read. A filter that
    // rejects a line blanks it (line.clear()) so that it does not qualify.
    virtual void Filter(TImportRun& run, std::string& line) { (void)run; (void)line; }

    // Whether a filtered line qualifies; by default any line that is not empty.
    virtual bool Qualifies(const std::string& line) const { return !line.empty(); }

    // Whether handling this qualifying line would open a new entry.
    virtual bool OpensEntry(const std::string& line) const = 0;

    // Handles a qualifying line: opens entries, stores frames and texts, or
    // calls run.FailFormat() when the line is unacceptable.
    virtual void Handle(TImportRun& run, const std::string& line) = 0;

    // The format's own end condition, tested on the line just handled.
    virtual bool EndsRun(const std::string& line) const { (void)line; return false; }

    // After the last line of a run that ended without a failure and not at
    // the cap, before the entries are counted.
    virtual void Finish(TImportRun& run) { (void)run; }

    // The last word on the whole table of a run that ended without a
    // failure, at the cap too: after Finish, before the outcome is shown.
    virtual void Complete(TImportRun& run) { (void)run; }

    // The counter the format's error report names.
    virtual TErrorReport ErrorReport() const { return TErrorReport::SubtitleNumber; }

    // Shows the format's error report (after the file is closed): by default
    // "At line number" or "Subtitle number" as ErrorReport says, with the
    // current line, run.Line().
    virtual void ReportFormatError(const TImportRun& run);
};

// The rules several formats share, for their Filter and Handle.

// A line whose first character is ";" is a comment: blanked, so it never
// qualifies. It is not an empty line, so it ends no block.
inline void BlankComment(std::string& line)
{
    if (!line.empty() && line[0] == ';')
        line.clear();
}

// The place of a qualifying line in a block of lines that empty lines
// separate (1 for the block's first line). Only a line of length 0 is empty:
// a line of blanks still takes a place in the block.
class TBlockCounter {
public:
    // Run on every line read, before any filter that blanks lines.
    void Filter(const std::string& line)
    {
        if (line.empty())
            Position = 0;
    }
    bool AtBlockStart() const { return Position == 0; }
    // Counts a qualifying line into its block; its place.
    int Next() { return ++Position; }
    // The qualifying lines of the block counted so far.
    int Current() const { return Position; }

private:
    int Position = 0;  // qualifying lines since the last empty line
};

// An end at frame 0 is taken for no end (SubRip, SubViewer): the entry is
// left open, its end time dropped with the frame.
inline void LeaveOpen(TSubLine& entry)
{
    entry.ToFrame = -1;
    entry.ToMs.reset();
}

// `text` without the characters of `blanks` at either end.
std::string_view TrimView(std::string_view text, std::string_view blanks = " ");

// The value of a tag line such as '<SYNC Start="1000"><P>' or
// '<time begin=0:00:01.0/>' and the text after the tag. The line is cut after
// its first quote when it holds one, wherever it stands, else after its first
// "="; the value runs from there to the next quote, else to the first of the
// `stops` found (taken in their order), else to the end.
struct TTagValue {
    std::string_view Value;
    std::string_view Rest;      // the line after the cut, value included
    std::string_view AfterTag;  // what follows the first ">" of Rest; empty when none
    bool TagClosed;             // Rest holds a ">"
};
TTagValue CutTagValue(std::string_view line, std::string_view stops);

class TImportRun {
public:
    explicit TImportRun(TImportTarget& target) : Target(target) {}

    // The table filled, the rate times are converted at and where messages
    // go, as the run's caller handed them in.
    TSubTable& Table() { return Target.Table; }
    double Fps() const { return Target.Fps; }
    TMessageServices& Messages() { return Target.Messages; }
    TImportTarget& ImportTarget() const { return Target; }

    int EntryCount() const { return Entries; }
    int LineCount() const { return Lines; }     // lines read so far, every line counted
    const std::string& Line() const { return CurrentLine; }

    // Opens the next entry and returns it (it holds the reset values).
    TSubLine& OpenEntry();
    // The same where one line or element opens several entries, or a
    // source not read by lines opens them: at the cap no entry is opened,
    // the run ends there once the caller returns, and the result is nullptr.
    TSubLine* OpenEntryUnderCap();
    // The entry being filled, and the one before it (EntryCount() >= 2).
    TSubLine& Entry();
    TSubLine& PreviousEntry();

    // Adds a cleaned text line to the current entry: it becomes the text when
    // the text is empty, else it is joined on with "|". An empty piece after
    // existing text so leaves a trailing "|".
    void AddText(const std::string& cleaned);
    // The same for a text made just for this (a cleaned line): taken over
    // without a copy when it becomes the whole text, which matters for a
    // line of many megabytes.
    void AddText(std::string&& cleaned);

    // Converts a start and an end clock time at Fps() into the current
    // entry, the start first. When either is no time the run fails (the
    // conversion has put its status text up), nothing is stored and the
    // result is false.
    bool StoreTimes(std::string_view start, std::string_view end);

    // A clock time (TimeToFrame) or milliseconds (MsToFrame) at Fps(); a
    // text that is none puts its status text up and gives false.
    bool TimeToFrame(std::string_view text, double& frame);
    bool MsToFrame(std::string_view text, double& frame);
    // The same with the time in milliseconds kept beside its frame.
    bool TimeToFrame(std::string_view text, TClockTime& time);
    bool MsToFrame(std::string_view text, TClockTime& time);

    // For formats that give start times only: the current entry starts at
    // `from` and stays open, and the entry before it ends there. A frame
    // alone for a format of frames, a clock time with its milliseconds else.
    void StoreStart(double from);
    void StoreStart(const TClockTime& from);

    // The line cannot be taken: the run stops with the format's report.
    void FailFormat() { FormatFailed = true; }
    // Reading the source failed: the run stops with the I/O error box.
    void FailReading() { ReadFailed = true; }
    bool Stopped() const { return FormatFailed || ReadFailed || Capped; }

private:
    friend bool RunImport(TTextReader& reader, TImportFormat& format, TImportTarget& target);
    friend void ReadLines(TImportRun& run, TTextReader& reader, TImportFormat& format);

    TImportTarget& Target;
    int Entries = 0;
    int Lines = 0;
    bool FormatFailed = false;
    bool ReadFailed = false;
    bool Capped = false;
    std::string CurrentLine;

    void StoreStart(double from, std::optional<double> fromMs);
};

// Runs `format` over what an open reader holds into `target`, closing the
// reader before the outcome is shown; the importer's result. The target
// tells how the run ended, for an importer that reads the file once more
// after a format error.
bool RunImport(TTextReader& reader, TImportFormat& format, TImportTarget& target);

// An importer in one line: a fresh format per run.
template <class TFormat>
bool ImportWith(TTextReader& reader, TImportTarget& target)
{
    TFormat format;
    return RunImport(reader, format, target);
}

// Runs `import` on the named file into `target`. A file that cannot be
// opened is an I/O error: no entries, and the I/O error box.
bool ImportFile(TImporter import, const std::string& fileName, TImportTarget& target);

// The I/O error box, kept as the run's report.
void ReportReadError(TImportTarget& target);
// The error box captioned "Invalid format", kept as the run's report.
void ReportInvalidFormat(TImportTarget& target, const std::string& message);
// "At line number <n>: " CR <line>
void ReportLineError(TImportTarget& target, int lineNumber, const std::string& line);
// "Subtitle number <n>: " CR <line>
void ReportSubtitleError(TImportTarget& target, int subtitleNumber, const std::string& line);

}  // namespace subtrak
