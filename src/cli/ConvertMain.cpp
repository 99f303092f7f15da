// subtrak-convert: the window program's import and save, for many files at
// once, for scripts and for tests. Each file goes through the very import
// command of the "&Import" button (RunImportCommandOn) with TConsoleServices in
// place of the windows, so what it accepts, rejects and reports is exactly
// what the window program would.
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charset/EncodingGuess.h"
#include "commands/BatchCommand.h"
#include "commands/Film.h"
#include "importers/Formats.h"
#include "commands/ImportCommand.h"
#include "cli/ConsolePlatform.h"
#include "cli/ConsoleServices.h"
#include "convert/TimeCode.h"
#include "export/MicroDvdWriter.h"
#include "film/FilmReader.h"
#include "model/FileAccess.h"
#include "model/SubTable.h"
#include "model/MessageServices.h"
#include "recognize/Recognizer.h"
#include "Version.h"

namespace subtrak {

namespace {

constexpr const char* ProgramName = "subtrak-convert";

// The exit status of a run is the worst one met: a usage error or an
// unrecognised file outweighs a failed import, which outweighs success.
enum TExitStatus : int {
    ExitSuccess = 0,
    ExitFailed = 1,
    ExitUsage = 2,
    ExitCut = 3,
};

// Which status outweighs which: 0 < 3 < 1 < 2. A file cut at 2500 subtitles
// was converted, but not whole; a failure is worse, a usage error worst.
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

int WorseStatus(int a, int b)
{
    return StatusRank(b) > StatusRank(a) ? b : a;
}

constexpr const char* UsageText =
    "Usage: subtrak-convert [--fps RATE | --fps film | --film VIDEO]\n"
    "         [--detect | --encoding-guess | --film-rate | --table | --stdout | -o OUT]\n"
    "         [--report REPORT.csv|-] [--skip-existing] [-r] FILE...\n"
    "Converts subtitle files to MicroDVD: each FILE is recognised, imported and\n"
    "written next to it under its name with the extension \".mDVD\".\n"
    "\n"
    "  --fps RATE    frame rate of the film, a number greater than 0 (23.976 or\n"
    "                23,976); needed for every format with times (AQTitle gives\n"
    "                frames and needs none)\n"
    "  --fps film    for each FILE the rate of its film: the video file beside it\n"
    "                named like it (\"a.mkv\" for \"a.srt\" and for \"a.en.srt\")\n"
    "  --film VIDEO  the rate of the video file VIDEO, for every FILE\n"
    "  --detect      only recognise: print \"FILE: FORMAT\" or \"FILE: not recognized\"\n"
    "  --encoding-guess\n"
    "                import (at 25 fps unless a rate is given) and write nothing:\n"
    "                print \"FILE: FORMAT, ENCODING\", ENCODING being what the window\n"
    "                program shows the texts in (utf-8, windows-1250 ...\n"
    "                windows-1258, windows-874, iso-8859-2, iso-8859-5,\n"
    "                iso-8859-7, koi8-r, shift_jis, gb18030, big5, euc-kr); in place of these, \"not recognized\"\n"
    "                or \"FORMAT, import failed\" (only errors go to standard error)\n"
    "  --film-rate   only find each FILE's film: print \"FILE: FILM RATE\",\n"
    "                \"FILE: no film\" or \"FILE: FILM: REASON\"\n"
    "  --table       print the imported table instead of writing a file\n"
    "  --stdout      write the MicroDVD text to standard output instead of a file\n"
    "  -o OUT        write the MicroDVD file to OUT (one FILE only)\n"
    "  --report REPORT.csv\n"
    "                write a report of the files converted next to them, one line\n"
    "                per file (File, Format, Rate, Subtitles, Encoding, Result) as\n"
    "                CSV; \"-\" writes it to standard output\n"
    "  --skip-existing\n"
    "                leave a FILE alone whose \".mDVD\" file exists already\n"
    "  -r            a folder given as FILE: its subfolders' subtitle files too\n"
    "  -h, --help    show this help\n"
    "  --version     show the version\n"
    "\n"
    "A film's rate is taken as the window program offers it: the standard rate\n"
    "(23.976, 24, 25, 29.97, 30) within 0.0005 of it, else rounded to three\n"
    "decimals; a film whose rate varies is converted at that rate, with a\n"
    "warning. A MicroDVD FILE needs no import and is left alone, and no FILE is\n"
    "ever written over by its own conversion. A folder given\n"
    "as FILE stands for its subtitle files (those the window's Open dialog shows:\n"
    "*.srt, *.sub, *.txt ...). Two FILEs that would be written to one name are\n"
    "both left unwritten. Messages go to standard error.\n"
    "Exit status, the worst met among the FILEs, in this order: 0 when every FILE\n"
    "was converted (or was MicroDVD, or skipped); 3 when a FILE held more than\n"
    "2500 subtitles and was converted cut at 2500; 1 when a FILE could not be\n"
    "read (its reason is given), an import or a write failed, two FILEs would\n"
    "give one name, the output would replace its FILE, a FILE had\n"
    "no film under --fps film, or --film-rate found no rate for a FILE; 2 for a\n"
    "usage error (a VIDEO without a rate included) or a FILE not recognised.\n";

enum class TMode {
    Convert,  // write FILE's ".mDVD" next to it
    Output,   // write to the name given with -o
    Stdout,
    Table,
    Detect,
    EncodingGuess,
    FilmRate,  // print the film beside FILE and its rate
};

struct TOptions {
    std::optional<double> Rate;
    bool RateFromFilm = false;      // --fps film
    std::optional<std::string> Film;  // --film VIDEO
    TMode Mode = TMode::Convert;
    std::string Output;
    std::vector<std::string> Files;
    std::optional<std::string> Report;  // --report: its file, "-" for standard output
    bool SkipExisting = false;
    bool Subfolders = false;  // -r
    bool Help = false;
    bool Version = false;
};

void Write(FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void UsageError(const std::string& problem)
{
    TConsoleServices::PrintError(std::string(ProgramName) + ": " + problem + " (see --help)");
}

// The rate by the same number rule as the frame-rate dialog (a decimal
// comma taken too); only a finite rate above 0 makes frame numbers.
std::optional<double> ReadRate(std::string_view text)
{
    const TParsedReal parsed = ParseFrameRate(text);
    if (parsed.ErrorPosition != 0 || !(parsed.Value > 0) || !std::isfinite(parsed.Value))
        return std::nullopt;
    return parsed.Value;
}

// Reads the command line into `options`; false after a usage error has been
// reported. Options and files may come in any order; "--" ends the options.
bool ParseCommandLine(int argc, char** argv, TOptions& options)
{
    bool modeGiven = false;
    const auto setMode = [&](TMode mode) {
        if (modeGiven && options.Mode != mode) {
            UsageError("--detect, --encoding-guess, --film-rate, --table, --stdout and -o cannot be combined");
            return false;
        }
        modeGiven = true;
        options.Mode = mode;
        return true;
    };

    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.Files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.Help = true;
            return true;
        } else if (arg == "--version") {
            options.Version = true;
            return true;
        } else if (arg == "--fps" || arg.starts_with("--fps=") || arg == "--film" || arg.starts_with("--film=")) {
            const bool film = arg.starts_with("--film");
            const std::string_view name = film ? "--film" : "--fps";
            std::string_view value;
            if (arg == name) {
                if (i + 1 >= argc) {
                    UsageError(std::string(name) + (film ? " needs a video file" : " needs a frame rate"));
                    return false;
                }
                value = argv[++i];
            } else {
                value = arg.substr(name.size() + 1);
            }
            if (film) {
                options.Film = std::string(value);
            } else if (value == "film") {
                options.RateFromFilm = true;
                options.Rate.reset();
            } else {
                options.RateFromFilm = false;
                options.Rate = ReadRate(value);
                if (!options.Rate) {
                    UsageError("invalid frame rate '" + std::string(value) + "': a number greater than 0 is needed");
                    return false;
                }
            }
        } else if (arg == "--report" || arg.starts_with("--report=")) {
            if (arg == "--report" && i + 1 >= argc) {
                UsageError("--report needs a file name (or - for standard output)");
                return false;
            }
            options.Report = arg == "--report" ? std::string(argv[++i]) : std::string(arg.substr(9));
        } else if (arg == "--skip-existing") {
            options.SkipExisting = true;
        } else if (arg == "-r") {
            options.Subfolders = true;
        } else if (arg == "--detect") {
            if (!setMode(TMode::Detect))
                return false;
        } else if (arg == "--encoding-guess") {
            if (!setMode(TMode::EncodingGuess))
                return false;
        } else if (arg == "--film-rate") {
            if (!setMode(TMode::FilmRate))
                return false;
        } else if (arg == "--table") {
            if (!setMode(TMode::Table))
                return false;
        } else if (arg == "--stdout") {
            if (!setMode(TMode::Stdout))
                return false;
        } else if (arg == "-o") {
            if (i + 1 >= argc) {
                UsageError("-o needs an output file name");
                return false;
            }
            if (modeGiven && options.Mode == TMode::Output) {
                UsageError("-o can be given only once");
                return false;
            }
            if (!setMode(TMode::Output))
                return false;
            options.Output = argv[++i];
        } else {
            UsageError("unknown option '" + std::string(arg) + "'");
            return false;
        }
    }
    if (options.Files.empty()) {
        UsageError("no FILE given");
        return false;
    }
    if (options.Film && (options.Rate || options.RateFromFilm)) {
        UsageError("--fps and --film cannot be combined");
        return false;
    }
    if (options.Film && options.Mode == TMode::FilmRate) {
        UsageError("--film-rate finds each FILE's own film: --film cannot be combined with it");
        return false;
    }
    if ((options.Report || options.SkipExisting) && options.Mode != TMode::Convert) {
        UsageError("--report and --skip-existing go with converting FILEs next to them");
        return false;
    }
    if (options.Mode == TMode::Output && options.Files.size() > 1) {
        UsageError("-o takes exactly one FILE");
        return false;
    }
    return true;
}

// "FILE: name shown" for a recognised file, "FILE: not recognized" else.
int DetectFile(const std::string& fileName)
{
    const TFormatInfo* format = FindFormat(RecognizeFormat(fileName));
    if (!format) {
        // A file that cannot be read was not recognised as anything.
        if (const std::string failure = ReadFailure(fileName); !failure.empty()) {
            TConsoleServices::PrintError(fileName + ": " + failure);
            return ExitFailed;
        }
    }
    std::string line = fileName;
    line += ": ";
    line += format ? format->Name : "not recognized";
    line += '\n';
    Write(stdout, line);
    return format ? ExitSuccess : ExitUsage;
}

// "FILE: FILM RATE" when the film beside FILE gives a rate, "FILE: no film"
// or "FILE: FILM: REASON" else.
int PrintFilmRate(const std::string& fileName)
{
    const TFilmReading film = ReadFilmBeside(fileName);
    std::string line = fileName + ": ";
    if (film.FilmName.empty())
        line += "no film";
    else if (film.Rate)
        line += film.FilmName + " " + OfferedRate(*film.Rate).Text();
    else
        line += film.FilmName + ": " + film.Reason;
    line += '\n';
    Write(stdout, line);
    return film.Rate ? ExitSuccess : ExitFailed;
}

// The table as it stands after an import, whether it succeeded or not:
// "# <format> <ok|failed> <count>", then "<n>\t<from>\t<to>\t<text>" per
// entry with the frames at full precision.
void PrintTable(const TFormatInfo& format, bool imported)
{
    std::string out;
    out.reserve(64 + static_cast<std::size_t>(SubLineCount) * 64);
    out += "# ";
    out += format.Name;
    out += imported ? " ok " : " failed ";
    out += std::to_string(SubLineCount);
    out += '\n';
    char number[64];
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& entry = SubLines[i];
        const int length =
            std::snprintf(number, sizeof number, "%d\t%.17g\t%.17g\t", i, entry.FromFrame, entry.ToFrame.value_or(-1));
        out.append(number, static_cast<std::size_t>(length));
        out += entry.Text;
        out += '\n';
    }
    Write(stdout, out);
}

// "FILE: FORMAT, ENCODING" after an import, the encoding the window program
// would show the texts in; what stood in the way otherwise ("FILE: not
// recognized", "FILE: SubRip, import failed"), the messages having gone to
// standard error as for any import.
int PrintEncodingGuess(const std::string& fileName, const TFormatInfo* format, TImportOutcome outcome)
{
    std::string line = fileName + ": ";
    int status = ExitSuccess;
    if (outcome == TImportOutcome::Unreadable) {
        line += "cannot be read: " + ReadFailure(fileName);
        status = ExitFailed;
    } else if (!format) {
        line += "not recognized";
        status = ExitUsage;
    } else if (outcome == TImportOutcome::Imported) {
        line += std::string(format->Name) + ", " + EncodingIanaName(GuessEncoding(SubLines, SubLineCount));
    } else if (outcome == TImportOutcome::NotNecessary) {
        line += std::string(format->Name) + ", not imported (import for this format is not necessary)";
    } else {
        line += std::string(format->Name) + ", import failed";
        status = ExitFailed;
    }
    Write(stdout, line + "\n");
    return status;
}

// Writes the imported table where the mode sends it; reports a failure.
bool WriteResult(const TOptions& options)
{
    switch (options.Mode) {
    case TMode::Convert:
        return RunSaveCommand();
    case TMode::Output:
        return SaveTableTo(options.Output);
    case TMode::Stdout: {
        const std::string text = MicroDvdText();
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            ReportIoError();
            return false;
        }
        return true;
    }
    case TMode::Table:
    case TMode::Detect:
    case TMode::EncodingGuess:
    case TMode::FilmRate:
        break;
    }
    return true;
}

// What looking for the film beside the file just imported found, in the
// words of --film-rate: "no film found beside it", or "FILM: REASON".
std::string FilmFound(const TConsoleServices& console)
{
    const TFilmReading& film = console.OfferedFilm();
    return film.FilmName.empty() ? "no film found beside it" : film.FilmName + ": " + film.Reason;
}

int ConvertFile(const TOptions& options, TConsoleServices& console, const std::string& fileName)
{
    const TImportResult result = RunImportCommandOn(fileName);
    console.FlushStatus();

    const TFormatInfo* format = FindFormat(result.Format);
    if (options.Mode == TMode::EncodingGuess)
        return PrintEncodingGuess(fileName, format, result.Outcome);
    switch (result.Outcome) {
    case TImportOutcome::NotNecessary:
        return ExitSuccess;
    case TImportOutcome::Unrecognized:
        return ExitUsage;
    case TImportOutcome::Unreadable:
        return ExitFailed;
    case TImportOutcome::NoFrameRate:
        if (options.RateFromFilm) {
            TConsoleServices::PrintError(fileName + ": " + FilmFound(console) + "; give --fps RATE or --film VIDEO");
            return ExitFailed;
        }
        TConsoleServices::PrintError(std::string(ProgramName) + ": " + fileName + ": " + format->Name +
                                     " gives times: the frame rate is needed (--fps RATE)");
        return ExitUsage;
    case TImportOutcome::Failed:
        if (options.Mode == TMode::Table)
            PrintTable(*format, false);
        return ExitFailed;
    case TImportOutcome::Imported: {
        // A table cut at its capacity is still written, as the window saves
        // it, but a script must learn that the file's end was lost.
        const int done = SubLines.Cut ? ExitCut : ExitSuccess;
        if (options.Mode == TMode::Table) {
            PrintTable(*format, true);
            return done;
        }
        return WriteResult(options) ? done : ExitFailed;
    }
    case TImportOutcome::Cancelled:
    case TImportOutcome::Declined:
        // The file is given, so no dialog is run, and every question is
        // answered Yes; reaching this is a fault of the program.
        TConsoleServices::PrintError(std::string(ProgramName) + ": " + fileName + ": import did not run");
        return ExitFailed;
    }
    return ExitFailed;
}

// Each FILE that is a folder stands for its subtitle files (with -r those
// of its subfolders too); other FILEs stay as given.
std::vector<std::string> ExpandFolders(const TOptions& options)
{
    std::vector<std::string> files;
    for (const std::string& file : options.Files) {
        if (KindOfFile(file) != TFileKind::Folder) {
            files.push_back(file);
            continue;
        }
        const std::vector<std::string> found = SubtitleFilesIn(file, options.Subfolders);
        if (found.empty())
            TConsoleServices::PrintError(std::string(ProgramName) + ": " + file + ": no subtitle files in it");
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// The files of a conversion next to them, as the batch command runs them:
// each file's messages leave together, as the window program would have
// shown them, and its status counts towards the run's.
class TConsoleReport final : public TBatchReport {
public:
    TConsoleReport(TConsoleServices& console, const TOptions& options) : Console(console), Options(options) {}

    void FileDone(std::size_t, const TBatchRow& row) override
    {
        // A film whose rate varies: converted at the rate offered, with a
        // warning, as the dialog shows it with "(variable)".
        const std::string variable = " film (variable)";
        const std::string prefix = "Film: ";
        if (row.Rate.ends_with(variable) && row.FilmNote.starts_with(prefix)) {
            const std::size_t end = row.FilmNote.find(", ", prefix.size());
            const std::string film =
                row.FilmNote.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
            TConsoleServices::PrintError(
                VariableRateWarning(row.File + ": " + film, row.Rate.substr(0, row.Rate.size() - variable.size())));
        }
        ShowHeldMessages(row.Messages, Console);
        Console.FlushStatus();
        Status = WorseStatus(Status, FileStatus(row));
        std::fflush(stderr);
    }

    int Status = ExitSuccess;

private:
    int FileStatus(const TBatchRow& row) const
    {
        switch (row.Result) {
        case TBatchResult::Saved:
        case TBatchResult::MicroDvdAlready:
            return ExitSuccess;
        case TBatchResult::SkippedExists:
            TConsoleServices::PrintError(row.File + ": " + ResultText(row));
            return ExitSuccess;
        case TBatchResult::SavedCut:
            return ExitCut;
        case TBatchResult::NotRecognized:
            return ExitUsage;
        case TBatchResult::SameName:
            TConsoleServices::PrintError(row.File + ": " + ResultText(row));
            return ExitFailed;
        case TBatchResult::Failed:
        case TBatchResult::Cancelled:
            break;
        }
        if (row.Outcome != TImportOutcome::NoFrameRate)
            return ExitFailed;
        if (Options.RateFromFilm) {
            // The film line of the dialog, in the words of --film-rate.
            const std::string prefix = "Film: ";
            const std::string found = row.FilmNote.starts_with(prefix) ? row.FilmNote.substr(prefix.size())
                                                                        : std::string("no film found beside it");
            TConsoleServices::PrintError(row.File + ": " + found + "; give --fps RATE or --film VIDEO");
            return ExitFailed;
        }
        TConsoleServices::PrintError(std::string(ProgramName) + ": " + row.File + ": " + row.Format +
                                     " gives times: the frame rate is needed (--fps RATE)");
        return ExitUsage;
    }

    TConsoleServices& Console;
    const TOptions& Options;
};

// Converts the FILEs next to them through the batch command and writes the
// report asked for; the run's exit status.
int ConvertFiles(const TOptions& options, TConsoleServices& console)
{
    TRatePolicy rate;
    rate.FromFilm = options.RateFromFilm;
    rate.Rate = options.Rate;
    TOutputPolicy output;
    output.ReplaceExisting = !options.SkipExisting;
    TConsoleReport report(console, options);
    const std::vector<TBatchRow> rows =
        RunBatchCommand(options.Files, rate, output, report, options.Report ? GuessedEncodingName : nullptr);
    if (!options.Report)
        return report.Status;
    const std::string csv = ReportCsv(rows);
    if (*options.Report == "-") {
        Write(stdout, csv);
        return report.Status;
    }
    TReplacingFile file(console.TemporaryFiles());
    if (!file.Open(*options.Report) || !file.Write(csv) || !file.Commit()) {
        TConsoleServices::PrintError(std::string(ProgramName) + ": cannot write the report " + *options.Report);
        return WorseStatus(report.Status, ExitFailed);
    }
    return report.Status;
}

int Run(int argc, char** argv)
{
    TOptions options;
    if (!ParseCommandLine(argc, argv, options))
        return ExitUsage;
    if (options.Help) {
        Write(stdout, UsageText);
        return ExitSuccess;
    }
    if (options.Version) {
        Write(stdout, std::string(ProgramName) + " " + Version + "\n");
        return ExitSuccess;
    }

    options.Files = ExpandFolders(options);
    if (options.Files.empty())
        return ExitSuccess;
    if (options.Mode == TMode::Output && options.Files.size() > 1) {
        UsageError("-o takes exactly one FILE");
        return ExitUsage;
    }

    static TFfmpegFilmReader filmReader;
    SetFilmReader(&filmReader);
    if (options.Film) {
        const TFilmReading film = FilmReader().ReadFilm(*options.Film);
        if (!film.Rate) {
            UsageError("--film " + *options.Film + ": " + film.Reason);
            return ExitUsage;
        }
        // The rate the window program's dialog would offer and then read.
        const TOfferedRate offered = OfferedRate(*film.Rate);
        options.Rate = offered.Value();
        if (film.Rate->Variable)
            TConsoleServices::PrintError(VariableRateWarning("--film " + *options.Film, offered.Text()));
    }

    // A guess needs the texts, not their frames: any rate will do.
    if (options.Mode == TMode::EncodingGuess && !options.Rate && !options.RateFromFilm)
        options.Rate = 25;
    TConsoleServices console(options.Rate, options.RateFromFilm ? TConsoleServices::TRateSource::Film
                                                                : TConsoleServices::TRateSource::Given);
    // A guess is one answer line per file: of the import's messages, only
    // the errors are worth a script's reading.
    console.SetOnlyErrors(options.Mode == TMode::EncodingGuess);
    // Ctrl+C or a signal during a save leaves no temporary file behind.
    TInterruptCleanup interrupts;
    console.SetTemporaryFiles(&interrupts);
    int status = ExitSuccess;
    if (options.Mode == TMode::Convert) {
        status = ConvertFiles(options, console);
    } else {
        for (const std::string& fileName : options.Files) {
            int fileStatus = ExitSuccess;
            if (options.Mode == TMode::Detect)
                fileStatus = DetectFile(fileName);
            else if (options.Mode == TMode::FilmRate)
                fileStatus = PrintFilmRate(fileName);
            else
                fileStatus = ConvertFile(options, console, fileName);
            status = WorseStatus(status, fileStatus);
            // Messages of one file leave together, and before the next file's.
            std::fflush(stderr);
        }
    }
    if (std::fflush(stdout) != 0) {
        TConsoleServices::PrintError(std::string(ProgramName) + ": cannot write to standard output");
        status = WorseStatus(status, ExitFailed);
    }
    return status;
}

}  // namespace

}  // namespace subtrak

int main(int argc, char** argv)
{
    // Standard error is written a file at a time rather than a message at a
    // time: many files mean many messages.
    static char errorBuffer[BUFSIZ];
    std::setvbuf(stderr, errorBuffer, _IOFBF, sizeof errorBuffer);
    const subtrak::TConsoleSetup console;
    try {
        std::vector<std::string> arguments = subtrak::CommandLineArguments(argc, argv);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        return subtrak::Run(static_cast<int>(arguments.size()), pointers.data());
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", subtrak::ProgramName, error.what());
        return subtrak::ExitFailed;
    }
}
