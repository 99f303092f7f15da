#include "cli/ConvertOutcome.h"

#include <algorithm>

#include "cli/ConsoleServices.h"
#include "cli/ConvertOptions.h"

namespace subtrak {

namespace {

int StatusRank(int status)
{
    switch (status) {
    case ExitSuccess:
        return 0;
    case ExitCut:
        return 1;
    case ExitFailed:
        return 2;
    default:
        return 3;
    }
}

}  // namespace

int WorseStatus(int a, int b)
{
    return StatusRank(b) > StatusRank(a) ? b : a;
}

int ExitStatusOf(const TImportResult& result)
{
    if (result.Failure == TFailure::WriteError || result.Failure == TFailure::OwnInput)
        return ExitFailed;
    switch (result.Outcome) {
    case TImportOutcome::Imported:
        // A table cut at its capacity is still written, as the window saves
        // it, but a script must learn that the file's end was lost.
        return result.Cut ? ExitCut : ExitSuccess;
    case TImportOutcome::NotNecessary:
        return ExitSuccess;
    case TImportOutcome::Unrecognized:
        return result.Failure == TFailure::Unreadable ? ExitFailed : ExitUsage;
    case TImportOutcome::NoFrameRate:
        // The film gave none: a fault of the file; none given: of the call.
        return result.FilmLookedFor ? ExitFailed : ExitUsage;
    case TImportOutcome::Unreadable:
    case TImportOutcome::Failed:
    case TImportOutcome::Cancelled:
    case TImportOutcome::Declined:
        break;
    }
    return ExitFailed;
}

int ExitStatusOf(const TBatchRow& row)
{
    if (row.Fault != TNameFault::None)
        return ExitFailed;
    switch (row.Result) {
    case TBatchResult::SkippedExists:
        return ExitSuccess;
    case TBatchResult::SameName:
    case TBatchResult::Cancelled:
        return ExitFailed;
    case TBatchResult::Saved:
    case TBatchResult::SavedCut:
    case TBatchResult::NotRecognized:
    case TBatchResult::MicroDvdAlready:
    case TBatchResult::Failed:
        break;
    }
    return ExitStatusOf(row.Import);
}

void PrintRateWarning(const std::string& fileName, const TImportResult& result)
{
    if (result.VariableRate())
        TConsoleServices::PrintError(
            VariableRateWarning(fileName + ": " + result.Film.FilmName, OfferedRate(*result.Film.Rate).Text()));
}

void PrintWriteFailure(const std::string& fileName, const TImportResult& result,
                       const std::vector<THeldMessage>& shown)
{
    // A refusal's box says it all already; the I/O error box does not say
    // which file or why.
    const bool said = std::any_of(shown.begin(), shown.end(),
                                  [&](const THeldMessage& message) { return message.Text == result.Reason; });
    if (!said && !result.Reason.empty())
        TConsoleServices::PrintError(fileName + ": " + result.Reason);
}

void PrintOutcome(const std::string& fileName, const TImportResult& result)
{
    switch (result.Outcome) {
    case TImportOutcome::NoFrameRate:
        if (result.FilmLookedFor) {
            // What looking for the film found, in the words of --film-rate.
            const TFilmReading& film = result.Film;
            const std::string found =
                film.FilmName.empty() ? "no film found beside it" : film.FilmName + ": " + film.Reason;
            TConsoleServices::PrintError(fileName + ": " + found + "; give --fps RATE or --film VIDEO");
        } else {
            // A format of frames asks only when they are to become times.
            const TFormatInfo* format = FindFormat(result.Format);
            const bool frames = format && !format->AsksFrameRate;
            TConsoleServices::PrintError(std::string(ProgramName) + ": " + fileName + ": " +
                                         (format ? format->Name : "") +
                                         (frames ? " gives frames: written as times they need the frame rate"
                                                 : " gives times: the frame rate is needed") +
                                         " (--fps RATE)");
        }
        break;
    case TImportOutcome::Cancelled:
    case TImportOutcome::Declined:
        // The file is given, so no dialog is run, and every question is
        // answered Yes; reaching this is a fault of the program.
        TConsoleServices::PrintError(std::string(ProgramName) + ": " + fileName + ": import did not run");
        break;
    case TImportOutcome::Imported:
    case TImportOutcome::NotNecessary:
    case TImportOutcome::Unrecognized:
    case TImportOutcome::Unreadable:
    case TImportOutcome::Failed:
        break;
    }
}

void PrintOutcome(const TBatchRow& row)
{
    switch (row.Result) {
    case TBatchResult::SkippedExists:
    case TBatchResult::SameName:
        TConsoleServices::PrintError(row.File + ": " + ResultText(row));
        break;
    case TBatchResult::Cancelled:
        break;
    case TBatchResult::Failed:
        if (row.Fault != TNameFault::None) {
            TConsoleServices::PrintError(row.File + ": " + FailureText(row));
            break;
        }
        if (row.Import.Failure == TFailure::OwnInput) {
            // The refusal's box said why; this says what to do.
            TConsoleServices::PrintError(std::string(ProgramName) + ": " + row.File +
                                         ": give -o or --out-dir to write it elsewhere");
            break;
        }
        if (row.Import.Failure == TFailure::WriteError) {
            PrintWriteFailure(row.File, row.Import, row.Messages);
            break;
        }
        [[fallthrough]];
    case TBatchResult::Saved:
    case TBatchResult::SavedCut:
    case TBatchResult::NotRecognized:
    case TBatchResult::MicroDvdAlready:
        if (row.Outcome == TImportOutcome::NoFrameRate)
            PrintOutcome(row.File, row.Import);
        break;
    }
}

const TReportWords& ConverterReportWords()
{
    static const TReportWords words = [] {
        TReportWords converter = EnglishReportWords();
        converter.Result = [](const TBatchRow& row) {
            std::string text = ResultText(row);
            if (row.Result == TBatchResult::Failed && row.Import.Failure == TFailure::OwnInput)
                text += " Give -o or --out-dir to write it elsewhere.";
            return text;
        };
        return converter;
    }();
    return words;
}

void PrintFilmWarning(const std::string& fileName, const TFilmFitting& fitting)
{
    const std::string text = FilmCheckText(fitting.Check);
    if (!text.empty())
        TConsoleServices::PrintError("warning: " + fileName + ": " + text);
}

}  // namespace subtrak
