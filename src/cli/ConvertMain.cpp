// subtrak-convert: the window program's import and save, for many files at
// once, for scripts and for tests. Each file goes through the very import
// command of the "&Import" button (RunImportCommandOn) with nobody at the
// screen (TWindowlessServices), so what it accepts, rejects and reports is
// exactly what the window program would. The command line is read in
// ConvertOptions, the modes of one file at a time are in ConvertModes, the
// conversion of files next to them in ConvertMany, and the exit statuses
// and the console's own lines about a result in ConvertOutcome.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/ConsolePlatform.h"
#include "cli/ConsoleServices.h"
#include "cli/ConvertMany.h"
#include "cli/ConvertModes.h"
#include "cli/ConvertOptions.h"
#include "cli/ConvertOutcome.h"
#include "commands/BatchCommand.h"
#include "commands/Film.h"
#include "importers/Formats.h"
#ifdef SUBTRAK_FILM_MODULE
#include "film/FilmModule.h"
#else
#include "film/FilmReader.h"
#endif
#include "model/FileAccess.h"
#include "Version.h"

namespace subtrak {

namespace {

// Films are read through the film module where the build has one (Linux),
// by FFmpeg linked in otherwise.
#ifdef SUBTRAK_FILM_MODULE
using TConverterFilmReader = TFilmModuleReader;
#else
using TConverterFilmReader = TFfmpegFilmReader;
#endif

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

    int status = ExitSuccess;
    options.Files = ExpandFolders(options, status);
    if (options.Files.empty())
        return status;
    if (options.Mode == TMode::Output && options.Files.size() > 1) {
        UsageError("-o takes exactly one FILE");
        return ExitUsage;
    }
    // "-o *.sub" gives "-o a.sub b.sub": a.sub would become b.sub's MicroDVD
    // text. A subtitle file of a format that is imported is never replaced
    // by MicroDVD text (the FILE itself is refused by the save, in its own
    // words).
    if (options.Mode == TMode::Output && options.Write.Type == TOutputType::MicroDvd &&
        !SameFile(options.Output, options.Files.front())) {
        if (const TFormatInfo* format = ImportedFormat(options.Output, TOutputPolicy{})) {
            UsageError("-o " + options.Output + " is a " + format->Name + " file, which would be written over");
            return ExitUsage;
        }
    }

    TConverterFilmReader films;
    if (options.Film) {
        const TFilmReading film = films.ReadFilm(*options.Film);
        if (!film.Rate) {
            UsageError("--film " + *options.Film + ": " + film.Reason);
            return ExitUsage;
        }
        // The rate the window program's dialog would offer and then read.
        const TOfferedRate offered = OfferedRate(*film.Rate);
        options.Rate = offered.Value();
        options.FilmRead = film;
        if (film.Rate->Variable)
            TConsoleServices::PrintError(VariableRateWarning("--film " + *options.Film, offered.Text()));
    }

    // A guess needs the texts, not their frames: any rate will do.
    if (options.Mode == TMode::EncodingGuess && !options.Rate && !options.RateFromFilm)
        options.Rate = 25;
    TConsoleServices console;
    // A guess is one answer line per file: of the import's messages, only
    // the errors are worth a script's reading.
    console.SetOnlyErrors(options.Mode == TMode::EncodingGuess);
    // Ctrl+C or a signal stops the run after the file at hand; a second one
    // at once, leaving no temporary file behind.
    TInterruptCleanup interrupts;
    if (options.Mode == TMode::Convert) {
        status = WorseStatus(status, ConvertFiles(options, console, films, interrupts));
    } else {
        for (const std::string& fileName : options.Files) {
            if (interrupts.Interrupted())
                break;
            int fileStatus = ExitSuccess;
            if (options.Mode == TMode::Detect)
                fileStatus = DetectFile(fileName, console);
            else if (options.Mode == TMode::FilmRate)
                fileStatus = PrintFilmRate(fileName, films);
            else
                fileStatus = ConvertOne(options, fileName, console, films, interrupts);
            status = WorseStatus(status, fileStatus);
            // Messages of one file leave together, and before the next file's.
            std::fflush(stderr);
        }
    }
    if (std::fflush(stdout) != 0) {
        TConsoleServices::PrintError(std::string(ProgramName) + ": cannot write to standard output");
        status = WorseStatus(status, ExitFailed);
    }
    if (interrupts.Interrupted())
        return interrupts.EndInterrupted();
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
