/*
 * Runs an import: lines go from the reader through the format's Filter and Qualifies to its
 * Handle, which fills table entries through TImportRun. Entries are numbered from 1, and the entry
 * count doubles as the index of the current one. Handlers signal failure by flags on the run;
 * RunImport turns these into a status, lets the format finish, writes the table's totals, closes
 * the reader and only then reports. Small helpers cut tag values and word the error messages.
 */
#include "importers/ImporterFrame.h"

#include <utility>

#include "convert/TimeCode.h"
#include "model/TextLines.h"
#include "model/Strings.h"
#include "model/MessageServices.h"

namespace subtrak {

// Does not test the cap itself: ReadLines does so before Handle for lines that OpensEntry accepts,
// and OpenEntryUnderCap does it for callers that open entries otherwise.
TSubLine& TImportRun::OpenEntry()
{
    ++Entries;
    return Table()[Entries];
}

TSubLine* TImportRun::OpenEntryUnderCap()
{
    // A full table is no error: Capped is set and the caller gets nullptr, which it must test
    // before storing anything.
    if (Entries == MaxSubLines) {
        Capped = true;
        return nullptr;
    }
    return &OpenEntry();
}

TSubLine& TImportRun::Entry()
{
    return Table()[Entries];
}

TSubLine& TImportRun::PreviousEntry()
{
    return Table()[Entries - 1];
}

void TImportRun::AddText(const std::string& cleaned)
{
    std::string& text = Entry().Text;
    // "|" separates the lines of a subtitle: "a" and then "b" give "a|b". An empty first piece
    // leaves no bar, but an empty later one does: "a|".
    if (text.empty()) {
        text = cleaned;
    } else {
        text += '|';
        text += cleaned;
    }
}

void TImportRun::AddText(std::string&& cleaned)
{
    std::string& text = Entry().Text;
    if (text.empty())
        text = std::move(cleaned);
    else
        AddText(static_cast<const std::string&>(cleaned));
}

bool TImportRun::StoreTimes(std::string_view start, std::string_view end)
{
    TClockTime from;
    TClockTime to;
    // Both times are read before the entry is touched, so a bad end time does not leave a new
    // start behind.
    if (!TimeToFrame(start, from) || !TimeToFrame(end, to)) {
        FailFormat();
        return false;
    }
    TSubLine& entry = Entry();
    entry.FromFrame = from.Frame;
    entry.ToFrame = to.Frame;
    entry.FromMs = from.Ms;
    entry.ToMs = to.Ms;
    return true;
}

bool TImportRun::TimeToFrame(std::string_view text, double& frame)
{
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return subtrak::TimeToFrame(text, frame, Fps(), &Messages());
}

bool TImportRun::MsToFrame(std::string_view text, double& frame)
{
    return subtrak::MsToFrame(text, frame, Fps(), &Messages());
}

bool TImportRun::TimeToFrame(std::string_view text, TClockTime& time)
{
    return ReadClockTime(text, time, Fps(), &Messages());
}

bool TImportRun::MsToFrame(std::string_view text, TClockTime& time)
{
    return subtrak::MsToFrame(text, time, Fps(), &Messages());
}

void TImportRun::StoreStart(double from)
{
    StoreStart(from, std::nullopt);
}

void TImportRun::StoreStart(const TClockTime& from)
{
    StoreStart(from.Frame, from.Ms);
}

void TImportRun::StoreStart(double from, std::optional<double> fromMs)
{
    TSubLine& entry = Entry();
    entry.FromFrame = from;
    // -1 marks an end not yet known; the next start supplies it. Starts at 100 and then 250 leave
    // entry 1 as 100 to 250 and entry 2 as 250 to -1. The first entry has none before it to close.
    entry.ToFrame = -1;
    entry.FromMs = fromMs;
    entry.ToMs.reset();
    if (Entries > 1) {
        PreviousEntry().ToFrame = from;
        PreviousEntry().ToMs = fromMs;
    }
}

void TImportFormat::ReportFormatError(const TImportRun& run)
{
    if (ErrorReport() == TErrorReport::LineNumber)
        ReportLineError(run.ImportTarget(), run.LineCount(), run.Line());
    else
        ReportSubtitleError(run.ImportTarget(), run.EntryCount(), run.Line());
}

std::string_view TrimView(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

// Pos counts from 1 and gives 0 for nothing found, so substr(cut) begins just after the quote or
// "=". From a="12">Hi the rest is 12">Hi, the value 12 and the text after the tag Hi. Without a
// closing quote the stops are tried in their own order, not by which stands first in the line; if
// none is found, the value is the whole rest.
TTagValue CutTagValue(std::string_view line, std::string_view stops)
{
    // A line without quotes that reaches here holds "=": both formats take
    // only lines that do.
    std::size_t cut = Pos("\"", line);
    if (cut == 0)
        cut = Pos("=", line);
    const std::string_view rest = line.substr(cut);

    std::size_t valueEnd = Pos("\"", rest);
    for (std::size_t k = 0; valueEnd == 0 && k < stops.size(); ++k)
        valueEnd = Pos(stops.substr(k, 1), rest);
    const std::size_t tagEnd = Pos(">", rest);
    return {valueEnd > 0 ? rest.substr(0, valueEnd - 1) : rest, rest,
            tagEnd > 0 ? rest.substr(tagEnd) : std::string_view(), tagEnd > 0};
}

bool ImportFile(TImporter import, const std::string& fileName, TImportTarget& target)
{
    TTextReader reader;
    if (!reader.Open(fileName)) {
        target.Table.Count = 0;
        target.Status = TRunStatus::IoError;
        ReportReadError(target);
        return false;
    }
    return import(reader, target);
}

void ReadLines(TImportRun& run, TTextReader& reader, TImportFormat& format)
{
    for (;;) {
        run.CurrentLine.clear();
        bool qualified = false;
        while (!reader.Eof()) {
            if (!reader.ReadLine(run.CurrentLine)) {
                run.FailReading();
                return;
            }
            // Counted before filtering, so line numbers in errors include the lines passed over.
            ++run.Lines;
            format.Filter(run, run.CurrentLine);
            if (format.Qualifies(run.CurrentLine)) {
                qualified = true;
                break;
            }
        }
        if (qualified) {
            // Only a line that would open another entry stops the run, so the last entry under the
            // cap still gets its remaining text lines.
            if (run.Entries == MaxSubLines && format.OpensEntry(run.CurrentLine)) {
                run.Capped = true;
                return;
            }
            format.Handle(run, run.CurrentLine);
            if (run.Stopped())
                return;
        }
        // Asked after Handle, so a line that ends the run has been handled itself.
        if (reader.Eof() || format.EndsRun(run.CurrentLine))
            return;
    }
}

bool RunImport(TTextReader& reader, TImportFormat& format, TImportTarget& target)
{
    TImportRun run(target);
    if (reader.IsOpen())
        format.Read(run, reader);
    else
        run.FailReading();
    target.Report.clear();
    // A read failure outranks a format failure when both flags are set.
    const TRunStatus status = run.ReadFailed     ? TRunStatus::IoError
                              : run.FormatFailed ? TRunStatus::FormatError
                                                 : TRunStatus::Success;
    target.Status = status;

    // A capped run skips Finish, but Complete follows every successful one.
    if (status == TRunStatus::Success && !run.Capped)
        format.Finish(run);
    if (status == TRunStatus::Success)
        format.Complete(run);
    // Set after failures too; the count then includes the entry being read when the import
    // stopped.
    target.Table.Count = run.Entries;
    target.Table.Marked = reader.Marked();
    target.Table.Cut = run.Capped;
    reader.Close();

    switch (status) {
    case TRunStatus::Success:
        if (run.Capped)
            target.Messages.ShowBox("The file holds more than 2500 subtitles; only the first 2500 were imported.",
                                    "Import", TBoxKind::Information);
        return true;
    case TRunStatus::IoError:
        ReportReadError(target);
        return false;
    case TRunStatus::FormatError:
        format.ReportFormatError(run);
        return false;
    }
    return false;
}

void ReportReadError(TImportTarget& target)
{
    target.Report = IoErrorText;
    ReportIoError(target.Messages);
}

void ReportInvalidFormat(TImportTarget& target, const std::string& message)
{
    target.Report = message;
    target.Messages.ShowBox(message, "Invalid format", TBoxKind::Error);
}

void ReportLineError(TImportTarget& target, int lineNumber, const std::string& line)
{
    ReportInvalidFormat(target, "At line number " + std::to_string(lineNumber) + ": \r" + line);
}

void ReportSubtitleError(TImportTarget& target, int subtitleNumber, const std::string& line)
{
    ReportInvalidFormat(target, "Subtitle number " + std::to_string(subtitleNumber) + ": \r" + line);
}

}  // namespace subtrak
