// subtrak-convert's command line: its modes and options, the usage text and
// the reading of the arguments.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/FilmCheck.h"
#include "export/SubtitleWriter.h"

namespace subtrak {

inline constexpr const char* ProgramName = "subtrak-convert";

extern const char* const UsageText;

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
    std::optional<TFilmReading> FilmRead;  // what --film VIDEO gave, once read
    std::optional<TRetimeRequest> Retime;  // --retime FROM:TO
    TMode Mode = TMode::Convert;
    std::string Output;
    std::vector<std::string> Files;
    std::optional<std::string> Report;  // --report: its file, "-" for standard output
    bool SkipExisting = false;
    bool Subfolders = false;  // -r
    std::optional<TOutputType> Type;  // --to
    TWriteOptions Write;
    std::optional<TEncoding> Encoding;  // --encoding
    std::string OutDir;                 // --out-dir
    bool Help = false;
    bool Version = false;
};

// What the options ask of each file's fit to its film: --retime, and the
// film of --film.
TRetimePolicy RetimePolicyOf(const TOptions& options);

// Writes `text` to `stream` as it is.
void Write(FILE* stream, std::string_view text);

// "subtrak-convert: <problem> (see --help)" on standard error.
void UsageError(const std::string& problem);

// Reads the command line into `options`; false after a usage error has been
// reported. Options and files may come in any order; "--" ends the options.
bool ParseCommandLine(int argc, char** argv, TOptions& options);

}  // namespace subtrak
