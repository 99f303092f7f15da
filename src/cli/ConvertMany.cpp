/*
 * Expands folders into a list of files, runs that list through the batch command and turns the
 * resulting rows into console lines, an exit status and, where asked for, a CSV report. While the
 * batch runs, it calls back into a TConsoleReport, which prints each finished file's lines and
 * gathers the worst status. The interrupt object serves both sides: the batch asks through the
 * report whether to stop, and the saves name their temporary files to it.
 */
#include "cli/ConvertMany.h"

#include <algorithm>
#include <cstdio>

#include "charset/EncodingGuess.h"
#include "cli/ConvertOutcome.h"
#include "commands/BatchCommand.h"
#include "commands/FolderWalk.h"
#include "model/FileAccess.h"

namespace subtrak {

namespace {

// Each file's lines leave together, as the window program would have shown
// its messages, and its status counts towards the run's.
class TConsoleReport final : public TBatchReport {
public:
    TConsoleReport(TConsoleServices& console, const TInterruptCleanup& interrupts)
        : Console(console), Interrupts(interrupts)
    {
    }

    bool CancelRequested() override { return Interrupts.Interrupted(); }

    void FileDone(std::size_t, const TBatchRow& row) override
    {
        // The order matters to a reader: what the import said comes first, then the fitting to the
        // film, then the outcome.
        PrintRateWarning(row.File, row.Import);
        ShowHeldMessages(row.Messages, Console);
        Console.FlushStatus();
        PrintFilmWarning(row.File, row.Fitting);
        PrintOutcome(row);
        Status = WorseStatus(Status, ExitStatusOf(row));
        // Standard error is fully buffered by main, so without this the lines would wait for a
        // later flush.
        std::fflush(stderr);
    }

    // Read by ConvertFiles once the batch has returned; it only ever gets worse.
    int Status = ExitSuccess;

private:
    TConsoleServices& Console;
    const TInterruptCleanup& Interrupts;
};

}  // namespace

std::vector<std::string> ExpandFolders(const TOptions& options, int& status)
{
    std::vector<std::string> files;
    for (const std::string& file : options.Files) {
        // Whatever is not a folder keeps its place: "a.srt dir b.srt" gives a.srt, the files of
        // dir, then b.srt.
        if (KindOfFile(file) != TFileKind::Folder) {
            files.push_back(file);
            continue;
        }
        const std::vector<std::string> found = SubtitleFilesIn(file, options.Subfolders);
        if (found.empty()) {
            TConsoleServices::PrintError(std::string(ProgramName) + ": " + file + ": no subtitle files in it");
            status = WorseStatus(status, ExitUsage);
        }
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

int ConvertFiles(const TOptions& options, TConsoleServices& console, TFilmReader& films,
                 TInterruptCleanup& interrupts)
{
    TRatePolicy rate;
    rate.FromFilm = options.RateFromFilm;
    rate.Rate = options.Rate;
    TOutputPolicy output;
    output.ReplaceExisting = !options.SkipExisting;
    output.Folder = options.OutDir;
    output.Write = options.Write;
    output.Encoding = options.Encoding;
    output.Guess = GuessEncoding;
    output.Temporaries = &interrupts;
    TConsoleReport report(console, interrupts);
    // The guessed encoding's name is wanted for the report alone, so without one null is passed in
    // its place.
    const std::vector<TBatchRow> rows =
        RunBatchCommand(options.Files, rate, output, report, films, options.Report ? GuessedEncodingName : nullptr,
                        RetimePolicyOf(options));
    // With 5 rows of which 2 are Cancelled, the line says "2 of 5 files not converted".
    if (interrupts.Interrupted()) {
        const auto notReached = std::count_if(rows.begin(), rows.end(), [](const TBatchRow& row) {
            return row.Result == TBatchResult::Cancelled;
        });
        TConsoleServices::PrintError(std::string(ProgramName) + ": interrupted; " + std::to_string(notReached) +
                                     " of " + std::to_string(rows.size()) + " files not converted");
    }
    if (!options.Report)
        return report.Status;
    const std::string csv = ReportCsv(rows, ConverterReportWords());
    if (*options.Report == "-") {
        Write(stdout, csv);
        return report.Status;
    }
    TReplacingFile file(&interrupts);
    // Commit is reached only when opening and writing succeeded; a failure at any step makes the
    // run's status at least ExitFailed, even if every file was converted.
    if (!file.Open(*options.Report) || !file.Write(csv) || !file.Commit()) {
        TConsoleServices::PrintError(std::string(ProgramName) + ": cannot write the report " + *options.Report);
        return WorseStatus(report.Status, ExitFailed);
    }
    return report.Status;
}

}  // namespace subtrak
