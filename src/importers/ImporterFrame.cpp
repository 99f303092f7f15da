#include "importers/ImporterFrame.h"

#include <utility>

#include "convert/TimeCode.h"
#include "model/TextLines.h"
#include "model/MessageServices.h"

namespace subtrak {

namespace {

enum class TRunStatus { Success, IoError, FormatError };

}  // namespace

TSubLine& TImportRun::OpenEntry()
{
    ++Entries;
    return SubLines[Entries];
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
    entry.ToFrame = -1;
    if (Entries > 1)
        PreviousEntry().ToFrame = from;
}

bool RunImport(const std::string& fileName, TImportFormat& format)
{
    TImportRun run;
    TTextReader reader;
    TRunStatus status = reader.Open(fileName) ? TRunStatus::Success : TRunStatus::IoError;
    bool capped = false;

    while (status == TRunStatus::Success) {
        run.CurrentLine.clear();
        bool qualified = false;
        while (!reader.Eof()) {
            if (!reader.ReadLine(run.CurrentLine)) {
                status = TRunStatus::IoError;
                break;
            }
            ++run.Lines;
            format.Filter(run, run.CurrentLine);
            if (format.Qualifies(run.CurrentLine)) {
                qualified = true;
                break;
            }
        }
        if (status != TRunStatus::Success)
            break;
        if (qualified) {
            if (run.Entries == MaxSubLines && format.OpensEntry(run.CurrentLine)) {
                capped = true;
                break;
            }
            format.Handle(run, run.CurrentLine);
            if (run.FormatFailed) {
                status = TRunStatus::FormatError;
                break;
            }
        }
        if (reader.Eof() || format.EndsRun(run.CurrentLine))
            break;
    }

    SubLineCount = run.Entries;
    reader.Close();

    switch (status) {
    case TRunStatus::Success:
        if (capped)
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
