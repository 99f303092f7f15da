// What subtrak-convert makes of an import's result: the exit status it
// counts for and the console's own lines about it. Both are made here from
// the result alone, for every mode.
#pragma once

#include "commands/BatchReport.h"
#include "commands/ImportCommand.h"

#include <string>
#include <vector>

namespace subtrak {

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
int WorseStatus(int a, int b);

// The status a file's import (and write, where it was written) counts for:
// 0 converted or MicroDVD; 3 converted cut at 2500; 1 unreadable, failed,
// not written, or no rate from its film; 2 not recognised, or no rate given
// for a format with times.
int ExitStatusOf(const TImportResult& result);
// The same for a file of a run over many: skipped counts as done, a name
// shared with another file and a name that is no file (a broken link, a
// folder that cannot be listed) as failures.
int ExitStatusOf(const TBatchRow& row);

// The console's lines about a file's result, on standard error: the warning
// of a film whose rate varies (before the import's messages), and after
// them why no rate was there, why a file was left alone, or what it is
// when it is no file ("FILE: broken link: No such file or directory"); for
// an output that would have replaced its FILE, "subtrak-convert: FILE: give
// -o or --out-dir to write it elsewhere" after the refusal's own line.
void PrintRateWarning(const std::string& fileName, const TImportResult& result);
void PrintOutcome(const std::string& fileName, const TImportResult& result);
void PrintOutcome(const TBatchRow& row);
// After a failed write, "FILE: cannot write OUT: REASON", unless one of the
// messages `shown` for the file said the reason already.
void PrintWriteFailure(const std::string& fileName, const TImportResult& result,
                       const std::vector<THeldMessage>& shown);
// The report's words of the converter: EnglishReportWords, and where an
// output would have replaced its own FILE, the Result says what to do:
// "... Give -o or --out-dir to write it elsewhere."
const TReportWords& ConverterReportWords();

// "warning: FILE: The subtitles end ... after the film (...)." where the
// fitted table ends after its film; nothing else. A warning only: it counts
// for no exit status.
void PrintFilmWarning(const std::string& fileName, const TFilmFitting& fitting);

}  // namespace subtrak
