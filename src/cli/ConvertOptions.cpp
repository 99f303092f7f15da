/*
 * Turns the program's arguments into one TOptions, and holds the help text and the small helpers
 * that print it and report usage errors. ParseCommandLine works in two stages: a loop stores each
 * argument as it comes, then a row of checks compares the finished options with one another, so
 * the order in which they were typed does not matter to those checks. The first problem met goes
 * to UsageError and ends the reading with false. The output type is settled last, once both the
 * mode and the name given with -o are known. RetimePolicyOf is for later: it draws on the film
 * reading, which the parser does not fill in.
 */
#include "cli/ConvertOptions.h"

#include <cmath>

#include "cli/ConsoleServices.h"
#include "commands/FolderWalk.h"
#include "convert/TimeCode.h"
#include "model/Paths.h"

namespace subtrak {

// The literals are joined into one string, so each line has to carry its own \n. Option names,
// exit statuses and limits such as 2500 subtitles are typed out here by hand, not built from the
// constants: a change to TExitStatus, to the order in WorseStatus or to an option's spelling in
// ParseCommandLine has to be repeated here.
const char* const UsageText =
    "Usage: subtrak-convert [--fps RATE | --fps film | --film VIDEO]\n"
    "         [--retime FROM:TO]\n"
    "         [--detect | --encoding-guess | --film-rate | --table | --stdout\n"
    "          | -o OUT]\n"
    "         [--to mdvd|srt|vtt] [--utf8] [--fill-ends] [--no-bom]\n"
    "         [--encoding NAME] [--out-dir DIR] [--report REPORT.csv|-]\n"
    "         [--skip-existing] [-r] FILE...\n"
    "Converts subtitle files to MicroDVD, SubRip or WebVTT: each FILE is\n"
    "recognised, imported and written next to it under its name with the\n"
    "extension of the type (\".mDVD\", \".srt\", \".vtt\").\n"
    "Example: subtrak-convert --to srt --fps 23.976 film.sub\n"
    "\n"
    "  --to TYPE     what to write: mdvd (MicroDVD, the default), srt (SubRip:\n"
    "                UTF-8 with a byte-order mark, CR LF) or vtt (WebVTT: UTF-8,\n"
    "                LF). SubRip and WebVTT give every subtitle an end and write\n"
    "                the times as read; a MicroDVD FILE is read in at the rate\n"
    "                its \"{1}{1}\" line names, else as --fps or its film says\n"
    "  --utf8        MicroDVD: texts in UTF-8 (else the file's own bytes)\n"
    "  --fill-ends   MicroDVD: an end for every subtitle, \"{851}{976}\" for\n"
    "                \"{851}{}\": the next one's start, at most 5 s on\n"
    "  --no-bom      SubRip: UTF-8 without a byte-order mark\n"
    "  --encoding NAME\n"
    "                the texts' encoding for UTF-8 output, one of the names\n"
    "                --encoding-guess prints; else the guess\n"
    "  --out-dir DIR write the files into the folder DIR instead of next to\n"
    "                each FILE\n"
    "  --fps RATE    frame rate of the film, a number greater than 0 (23.976 or\n"
    "                23,976); needed for every format with times (AQTitle gives\n"
    "                frames and needs none)\n"
    "  --fps film    for each FILE the rate of its film: the video file beside it\n"
    "                named like it (\"a.mkv\" for \"a.srt\" and for \"a.en.srt\")\n"
    "  --film VIDEO  the rate of the video file VIDEO, for every FILE\n"
    "  --retime FROM:TO\n"
    "                re-time every FILE: each time multiplied by FROM / TO, rates\n"
    "                as --fps takes them or \"film\" for the film's own rate (with\n"
    "                --fps film or --film): 23.976:film for subtitles made for a\n"
    "                23.976 release of a film at 25\n"
    "  --detect      only recognise: print \"FILE: FORMAT\" or \"FILE: not recognized\"\n"
    "  --encoding-guess\n"
    "                import (at 25 fps unless a rate is given) and write nothing:\n"
    "                print \"FILE: FORMAT, ENCODING\", ENCODING being what the window\n"
    "                program shows the texts in (utf-8, windows-1250 ...\n"
    "                windows-1258, windows-874, iso-8859-2, iso-8859-5,\n"
    "                iso-8859-7, koi8-r, shift_jis, gb18030, big5, euc-kr); in\n"
    "                place of these, \"not recognized\" or \"FORMAT, import\n"
    "                failed\" (only errors go to standard error)\n"
    "  --film-rate   only find each FILE's film: print \"FILE: FILM RATE LENGTH\"\n"
    "                (LENGTH h:mm:ss.t, left out where the film tells none),\n"
    "                \"FILE: no film\" or \"FILE: FILM: REASON\"\n"
    "  --table       print the imported table instead of writing a file\n"
    "  --stdout      write the text to standard output instead of a file\n"
    "  -o OUT        write the file to OUT (one FILE only); without --to, an\n"
    "                OUT ending in .srt or .vtt says the type\n"
    "  --report REPORT.csv\n"
    "                write a report of the files converted next to them, one line\n"
    "                per file (File, Format, Rate, Subtitles, Encoding, Result,\n"
    "                Film) as CSV; \"-\" writes it to standard output\n"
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
    "ever written over by its own conversion (give -o or --out-dir to write it\n"
    "elsewhere). A folder given as FILE stands for its subtitle files (those the\n"
    "window's Open dialog shows: *.srt, *.sub, *.txt ...); a link there that\n"
    "leads nowhere and a folder that cannot be read are reported with their\n"
    "reason and fail. Two FILEs that would be written to one name are both left\n"
    "unwritten. Messages go to standard error.\n"
    "Ctrl+C (or SIGTERM) stops the run after the file at hand: the files not\n"
    "reached are reported as cancelled, the report is written, and the program\n"
    "ends by the signal (status 130 for Ctrl+C); a second Ctrl+C stops it at\n"
    "once, leaving no partial file.\n"
    "With the film known (--fps film, --film), subtitles that end after the film\n"
    "(by more than 0.1 % of its length) get a warning on standard error,\n"
    "\"warning: FILE: The subtitles end 0:04:18 after the film (1:46:28 against\n"
    "1:42:10).\", with \"Changed from 23.976 to 25 fps they would end at 1:42:06.\"\n"
    "where a change between the common rates fits; it changes no exit status.\n"
    "Exit status, the worst met among the FILEs, in this order: 0 when every FILE\n"
    "was converted (or was MicroDVD, or skipped); 3 when a FILE held more than\n"
    "2500 subtitles and was converted cut at 2500; 1 when a FILE could not be\n"
    "read (its reason is given: a broken link, a folder that cannot be read),\n"
    "an import or a write failed, two FILEs would give one name, the output\n"
    "would replace its FILE, a FILE had no film under --fps film, or\n"
    "--film-rate found no rate for a FILE, or the film of --retime ... film gave\n"
    "none; 2 for a usage error (a VIDEO without a rate included), a FILE not\n"
    "recognised or a folder without subtitle files.\n";

// FilmRead is empty after parsing and gets its value only once the video of --film has been read.
// Call this after that step, as a policy built earlier carries no film.
TRetimePolicy RetimePolicyOf(const TOptions& options)
{
    TRetimePolicy policy;
    policy.Always = options.Retime;
    policy.Film = options.FilmRead;
    return policy;
}

// The length comes from the view, not from a terminating zero: a string_view need not end in one,
// and text holding zero bytes still goes out whole. No line end is added.
void Write(FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Only prints; it neither ends the program nor sets a status. Each caller in the parser returns
// false right after it, so that one problem gives one message.
void UsageError(const std::string& problem)
{
    TConsoleServices::PrintError(std::string(ProgramName) + ": " + problem + " (see --help)");
}

namespace {

// The rate by the same number rule as the frame-rate dialog (a decimal
// comma taken too); only a finite rate above 0 makes frame numbers.
std::optional<double> ReadRate(std::string_view text)
{
    const TParsedReal parsed = ParseFrameRate(text);
    // Written as !(Value > 0) rather than Value <= 0 so that a NaN, which fails every comparison,
    // is turned down as well. Infinity passes that test and is caught by isfinite. An
    // ErrorPosition other than 0 means the text was not a number as a whole.
    if (parsed.ErrorPosition != 0 || !(parsed.Value > 0) || !std::isfinite(parsed.Value))
        return std::nullopt;
    return parsed.Value;
}

}  // namespace

// Expects a freshly made TOptions: nothing is reset at the start, files are appended, and the
// checks after the loop read whatever is set. After false the options may be half filled and
// should not be used.
bool ParseCommandLine(int argc, char** argv, TOptions& options)
{
    bool modeGiven = false;
    // Lets the same mode be given twice ("--table --table") but not two different ones ("--table
    // --stdout"). It has reported the error itself when it returns false, so callers just return.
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
        // An argument shorter than two characters is a file even when it is "-", since a dash
        // alone names no option. After "--" everything is a file, so "-- -r" gives a file named
        // "-r".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.Files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.Help = true;
            // Returns at once, past the checks below: help needs no FILE. Files may therefore be
            // empty and Write.Type not yet settled, so the caller has to look at Help and Version
            // before using the rest. An error earlier on the line still wins, as "--bogus --help"
            // fails at its first word.
            return true;
        } else if (arg == "--version") {
            options.Version = true;
            return true;
        } else if (arg == "--fps" || arg.starts_with("--fps=") || arg == "--film" || arg.starts_with("--film=")) {
            // The condition asks for "--film" exactly or "--film=", so "--film-rate" does not land
            // here and reaches its own branch further down.
            const bool film = arg.starts_with("--film");
            const std::string_view name = film ? "--film" : "--fps";
            std::string_view value;
            if (arg == name) {
                if (i + 1 >= argc) {
                    UsageError(std::string(name) + (film ? " needs a video file" : " needs a frame rate"));
                    return false;
                }
                // The next argument is the value whatever it looks like, and advancing i keeps the
                // loop from reading it again. "--fps --utf8" thus fails as the invalid rate
                // '--utf8'.
                value = argv[++i];
            } else {
                // Skips the name and its equals sign: for "--fps=25" the name has 5 characters, so
                // the value starts at 6 and is "25".
                value = arg.substr(name.size() + 1);
            }
            // Tested before the word "film" is, so "--film film" means a video file of that name,
            // while "--fps film" asks for each file's own film.
            if (film) {
                options.Film = std::string(value);
            } else if (value == "film") {
                options.RateFromFilm = true;
                // The last --fps wins. "--fps 25 --fps film" must not leave both a number and the
                // flag set, so each of the two forms clears what the other stored.
                options.Rate.reset();
            } else {
                options.RateFromFilm = false;
                options.Rate = ReadRate(value);
                if (!options.Rate) {
                    UsageError("invalid frame rate '" + std::string(value) + "': a number greater than 0 is needed");
                    return false;
                }
            }
        } else if (arg == "--retime" || arg.starts_with("--retime=")) {
            // Only the form with a space needs a further argument; "--retime=25:film" brings its
            // value along.
            if (arg == "--retime" && i + 1 >= argc) {
                UsageError("--retime needs FROM:TO");
                return false;
            }
            // 9 is the length of "--retime=", so "--retime=25:film" leaves "25:film". "--report="
            // below is just as long and uses the same number.
            const std::string_view value = arg == "--retime" ? std::string_view(argv[++i]) : arg.substr(9);
            options.Retime = ParseRetimeRequest(value);
            if (!options.Retime) {
                UsageError("invalid --retime '" + std::string(value) +
                           "': FROM:TO, each a rate above 0 and at most 1000 or \"film\", is needed");
                return false;
            }
        } else if (arg == "--report" || arg.starts_with("--report=")) {
            if (arg == "--report" && i + 1 >= argc) {
                UsageError("--report needs a file name (or - for standard output)");
                return false;
            }
            options.Report = arg == "--report" ? std::string(argv[++i]) : std::string(arg.substr(9));
        } else if (arg == "--to" || arg == "--encoding" || arg == "--out-dir") {
            if (i + 1 >= argc) {
                UsageError(std::string(arg) + " needs a value");
                return false;
            }
            const std::string_view value = argv[++i];
            if (arg == "--out-dir") {
                options.OutDir = std::string(value);
            } else if (arg == "--encoding") {
                options.Encoding = EncodingOfIanaName(value);
                if (!options.Encoding) {
                    UsageError("unknown encoding '" + std::string(value) + "'");
                    return false;
                }
            } else if (value == "mdvd" || value == "srt" || value == "vtt") {
                // The condition above has let only three words through, so the last arm can only
                // be "mdvd". A new type has to be added in both places, or it would silently
                // become MicroDVD.
                options.Type = value == "srt"   ? TOutputType::SubRip
                               : value == "vtt" ? TOutputType::WebVtt
                                                : TOutputType::MicroDvd;
            } else {
                UsageError("--to takes mdvd, srt or vtt, not '" + std::string(value) + "'");
                return false;
            }
        } else if (arg == "--utf8") {
            options.Write.Utf8 = true;
        } else if (arg == "--fill-ends") {
            options.Write.FillEnds = true;
        } else if (arg == "--no-bom") {
            options.Write.ByteOrderMark = false;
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
            // Asked before setMode, which accepts a repeated mode: without this a second -o would
            // quietly replace the first name.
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
    // From here on options are checked against each other, which has to wait until the loop has
    // seen them all. Both options settle the rate, one from --fps and the other from the video,
    // and no order of preference is defined between them.
    if (options.Film && (options.Rate || options.RateFromFilm)) {
        UsageError("--fps and --film cannot be combined");
        return false;
    }
    if (options.Film && options.Mode == TMode::FilmRate) {
        UsageError("--film-rate finds each FILE's own film: --film cannot be combined with it");
        return false;
    }
    // "23.976:film" has no number for its second half until a film is read, and only --fps film or
    // --film leads to one. A request with two numbers, such as "24:25", passes without either.
    if (options.Retime && options.Retime->NamesFilm() && !options.RateFromFilm && !options.Film) {
        UsageError("--retime with \"film\" needs --fps film or --film VIDEO");
        return false;
    }
    // These modes write no times, so a re-timing would have nothing to act on.
    if (options.Retime &&
        (options.Mode == TMode::Detect || options.Mode == TMode::EncodingGuess || options.Mode == TMode::FilmRate)) {
        UsageError("--retime goes with converting FILEs (or --table, --stdout, -o)");
        return false;
    }
    // Convert is the mode left when no mode option was given, so this also refuses --report
    // together with -o or --stdout.
    if ((options.Report || options.SkipExisting) && options.Mode != TMode::Convert) {
        UsageError("--report and --skip-existing go with converting FILEs next to them");
        return false;
    }
    // Counts the arguments as typed. A folder is one entry here, as nothing is expanded while
    // parsing.
    if (options.Mode == TMode::Output && options.Files.size() > 1) {
        UsageError("-o takes exactly one FILE");
        return false;
    }
    // "--report *.srt" gives "--report a.srt b.srt": the report would
    // replace a subtitle file.
    if (options.Report && *options.Report != "-" && IsSubtitleName(NamePart(*options.Report))) {
        UsageError("--report " + *options.Report + ": a subtitle file's name; the report is CSV (REPORT.csv)");
        return false;
    }
    if (!options.OutDir.empty() && options.Mode != TMode::Convert) {
        UsageError("--out-dir goes with converting FILEs");
        return false;
    }
    // Without --to, -o's own extension names the type.
    const std::optional<TOutputType> named =
        options.Mode == TMode::Output ? OutputTypeOfName(options.Output) : std::nullopt;
    // An explicit --to comes first, then the extension of the -o name, then MicroDVD. With "-o
    // a.srt" alone the name decides; with "--to vtt -o a.srt" the result is WebVTT under the name
    // a.srt.
    options.Write.Type = options.Type.value_or(named.value_or(TOutputType::MicroDvd));
    return true;
}

}  // namespace subtrak
