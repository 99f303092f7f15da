#include "cli/ConvertModes.h"

#include <cstdio>

#include "charset/EncodingGuess.h"
#include "cli/ConvertOutcome.h"
#include "commands/Film.h"
#include "commands/FilmCheck.h"
#include "commands/ImportCommand.h"
#include "commands/WindowlessServices.h"
#include "export/MicroDvdWriter.h"
#include "importers/Formats.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak {

namespace {

// The table as it stands after an import, whether it succeeded or not:
// "# <format> <ok|failed> <count>", then "<n>\t<from>\t<to>\t<text>" per
// entry with the frames at full precision.
void PrintTable(const TSubTable& table, const TFormatInfo& format, bool imported)
{
    std::string out;
    out.reserve(64 + static_cast<std::size_t>(table.Count) * 64);
    out += "# ";
    out += format.Name;
    out += imported ? " ok " : " failed ";
    out += std::to_string(table.Count);
    out += '\n';
    char number[64];
    for (int i = 1; i <= table.Count; ++i) {
        const TSubLine& entry = table[i];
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
void PrintEncodingGuess(const std::string& fileName, const TImportResult& result, const TSubTable& table)
{
    const TFormatInfo* format = FindFormat(result.Format);
    std::string line = fileName + ": ";
    if (result.Outcome == TImportOutcome::Unreadable)
        line += "cannot be read: " + result.Reason;
    else if (!format)
        line += "not recognized";
    else if (result.Outcome == TImportOutcome::Imported)
        line += std::string(format->Name) + ", " + EncodingIanaName(GuessEncoding(table, table.Count));
    else if (result.Outcome == TImportOutcome::NotNecessary)
        line += std::string(format->Name) + ", not imported (import for this format is not necessary)";
    else
        line += std::string(format->Name) + ", import failed";
    Write(stdout, line + "\n");
}

// The choices of a write, with the encoding of the table just imported:
// the one named, else the guess, made only when the texts are decoded.
TSaveChoice SaveChoice(const TOptions& options, const TSubTable& table, double fps)
{
    TEncoding encoding = TEncoding::Windows1250;
    if (options.Encoding)
        encoding = *options.Encoding;
    else if (DecodesTexts(options.Write))
        encoding = GuessEncoding(table, table.Count);
    return {options.Write, fps, encoding};
}

// Writes the imported table where the mode sends it; a failure is kept in
// the result.
void WriteTable(const TOptions& options, const std::string& fileName, const TSubTable& table, double fps,
                TConsoleServices& console, TImportResult& result, TTemporaryFileWatch& temporaries)
{
    bool written = true;
    THeldMessages saving(THeldMessages::TAnswer::Yes);
    if (options.Mode == TMode::Output) {
        written = SaveTableTo(table, options.Output, saving, &result, SaveChoice(options, table, fps),
                              &temporaries);
        saving.Show(console);
    } else if (options.Mode == TMode::Stdout) {
        const TSaveChoice choice = SaveChoice(options, table, fps);
        TWriteReport report;
        const std::string text = SubtitleText(TableSource(table, fps, choice.Encoding), choice.Options, report);
        if (const std::string notes = WriteNotes(report, choice.Encoding); !notes.empty())
            console.ShowBox(notes, "Successful", TBoxKind::Information);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            ReportIoError(console);
            result.Failure = TFailure::WriteError;
            result.Reason = "cannot write to standard output";
            written = false;
        }
    }
    if (!written)
        PrintWriteFailure(fileName, result, saving.Messages());
}

}  // namespace

int DetectFile(const std::string& fileName, TConsoleServices& console)
{
    const TRecognition recognition = RecognizeFile(fileName);
    const TFormatInfo* format = FindFormat(recognition.Format);
    if (!format) {
        // A file that cannot be read was not recognised as anything: its
        // reason comes alone.
        if (const std::string failure = ReadFailure(fileName); !failure.empty()) {
            TConsoleServices::PrintError(fileName + ": " + failure);
            return ExitFailed;
        }
    }
    if (recognition.ReadFailed)
        ReportIoError(console);
    std::string line = fileName;
    line += ": ";
    line += format ? format->Name : "not recognized";
    line += '\n';
    Write(stdout, line);
    return format ? ExitSuccess : ExitUsage;
}

int PrintFilmRate(const std::string& fileName, TFilmReader& films)
{
    const TFilmReading film = ReadFilmBeside(fileName, films);
    std::string line = fileName + ": ";
    if (film.FilmName.empty())
        line += "no film";
    else if (film.Rate)
        line += film.FilmName + " " + OfferedRate(*film.Rate).Text() +
                (film.Duration ? " " + FilmLengthText(*film.Duration) : std::string());
    else
        line += film.FilmName + ": " + film.Reason;
    line += '\n';
    Write(stdout, line);
    if (film.Rate && film.Rate->Variable)
        TConsoleServices::PrintError(
            VariableRateWarning(fileName + ": " + film.FilmName, OfferedRate(*film.Rate).Text()));
    return film.Rate ? ExitSuccess : ExitFailed;
}

int ConvertOne(const TOptions& options, const std::string& fileName, TConsoleServices& console,
               TFilmReader& films, TTemporaryFileWatch& temporaries)
{
    THeldMessages held(THeldMessages::TAnswer::Yes);
    TWindowlessServices ui(held, {options.RateFromFilm, options.Rate});
    TSubTable table;
    double fps = 0;
    const TMicroDvdRead microDvd =
        options.Write.Type == TOutputType::MicroDvd ? TMicroDvdRead::LeaveAlone : TMicroDvdRead::ReadIn;
    TImportResult result = RunImportCommandOn(fileName, {ui, films, nullptr, microDvd}, table, fps);
    PrintRateWarning(fileName, result);
    held.Show(console);
    console.FlushStatus();

    if (options.Mode == TMode::EncodingGuess) {
        PrintEncodingGuess(fileName, result, table);
        // A guess reads the texts it was given: a table cut at its capacity
        // still gives one.
        return result.Outcome == TImportOutcome::Imported ? ExitSuccess : ExitStatusOf(result);
    }
    // The table is fitted to its film before it goes anywhere: what is
    // printed or written is what the run asked for.
    if (result.Outcome == TImportOutcome::Imported) {
        const TRetimePolicy policy = RetimePolicyOf(options);
        const TFilmReading* film = policy.FilmOf(result);
        const TFilmFitting fitting = FitToFilm(table, result.Rate, film ? *film : TFilmReading{}, policy);
        PrintFilmWarning(fileName, fitting);
        if (fitting.NoFilmRate) {
            TConsoleServices::PrintError(fileName + ": no film rate to re-time to; nothing written");
            return ExitFailed;
        }
    }
    PrintOutcome(fileName, result);
    const TFormatInfo* format = FindFormat(result.Format);
    if (options.Mode == TMode::Table && format &&
        (result.Outcome == TImportOutcome::Imported || result.Outcome == TImportOutcome::Failed))
        PrintTable(table, *format, result.Outcome == TImportOutcome::Imported);
    else if (result.Outcome == TImportOutcome::Imported)
        WriteTable(options, fileName, table, fps, console, result, temporaries);
    return ExitStatusOf(result);
}

}  // namespace subtrak
