#include "importers/ImporterFrame.h"

#include <utility>

#include "convert/TimeCode.h"
#include "model/TextLines.h"
#include "model/Strings.h"
#include "model/MessageServices.h"

namespace subtrak {

TSubLine& TImportRun::OpenEntry()
{
    ++Entries;
    return SubLines[Entries];
}

TSubLine* TImportRun::OpenEntryUnderCap()
{
    if (Entries == MaxSubLines) {
        Capped = true;
        return nullptr;
    }
    return &OpenEntry();
}

TSubLine& TImportRun::Entry()
{
    return SubLines[Entries];
}

TSubLine& TImportRun::PreviousEntry()
{
    return SubLines[Entries - 1];
}

void TImportRun::AddText(const std::string& cleaned)
{
    std::string& text = Entry().Text;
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
    double from = 0;
    double to = 0;
    if (!TimeToFrame(start, from, Fps) || !TimeToFrame(end, to, Fps)) {
        FailFormat();
        return false;
    }
    TSubLine& entry = Entry();
    entry.FromFrame = from;
    entry.ToFrame = to;
    return true;
}

void TImportRun::StoreStart(double from)
{
    TSubLine& entry = Entry();
    entry.FromFrame = from;
    entry.ToFrame.reset();
    if (Entries > 1)
        PreviousEntry().ToFrame = from;
}

void TImportFormat::ReportFormatError(const TImportRun& run)
{
    if (ErrorReport() == TErrorReport::LineNumber)
        ReportLineError(run.LineCount(), run.Line());
    else
        ReportSubtitleError(run.EntryCount(), run.Line());
}

std::string_view TrimView(std::string_view text, std::string_view blanks)
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) + 1 - first);
}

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

bool ImportFile(TImporter import, const std::string& fileName)
{
    TTextReader reader;
    if (!reader.Open(fileName)) {
        SubLineCount = 0;
        ReportIoError();
        return false;
    }
    return import(reader);
}

bool RunImport(TTextReader& reader, TImportFormat& format)
{
    TRunStatus status = TRunStatus::Success;
    return RunImport(reader, format, status);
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
            ++run.Lines;
            format.Filter(run, run.CurrentLine);
            if (format.Qualifies(run.CurrentLine)) {
                qualified = true;
                break;
            }
        }
        if (qualified) {
            if (run.Entries == MaxSubLines && format.OpensEntry(run.CurrentLine)) {
                run.Capped = true;
                return;
            }
            format.Handle(run, run.CurrentLine);
            if (run.Stopped())
                return;
        }
        if (reader.Eof() || format.EndsRun(run.CurrentLine))
            return;
    }
}

bool RunImport(TTextReader& reader, TImportFormat& format, TRunStatus& status)
{
    TImportRun run;
    if (reader.IsOpen())
        format.Read(run, reader);
    else
        run.FailReading();
    status = run.ReadFailed ? TRunStatus::IoError : run.FormatFailed ? TRunStatus::FormatError : TRunStatus::Success;

    if (status == TRunStatus::Success && !run.Capped)
        format.Finish(run);
    if (status == TRunStatus::Success)
        format.Complete(run);
    SubLineCount = run.Entries;
    SubLines.Marked = reader.Marked();
    SubLines.Cut = run.Capped;
    reader.Close();

    switch (status) {
    case TRunStatus::Success:
        if (run.Capped)
            MessageBox("The file holds more than 2500 subtitles; only the first 2500 were imported.", "Import",
                       TBoxKind::Information);
        return true;
    case TRunStatus::IoError:
        ReportIoError();
        return false;
    case TRunStatus::FormatError:
        format.ReportFormatError(run);
        return false;
    }
    return false;
}

void ReportInvalidFormat(const std::string& message)
{
    MessageBox(message, "Invalid format", TBoxKind::Error);
}

void ReportLineError(int lineNumber, const std::string& line)
{
    ReportInvalidFormat("At line number " + std::to_string(lineNumber) + ": \r" + line);
}

void ReportSubtitleError(int subtitleNumber, const std::string& line)
{
    ReportInvalidFormat("Subtitle number " + std::to_string(subtitleNumber) + ": \r" + line);
}

}  // namespace subtrak
