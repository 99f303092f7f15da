// What a console program needs to behave alike on POSIX systems and on
// Windows: standard output as plain bytes, and a console that shows UTF-8
// messages. (The command line as UTF-8 is in model/FileAccess.h.)
#pragma once

#include <string>

#include "model/FileAccess.h"

namespace subtrak {

// For the lifetime of the object: standard output is written as bytes (on
// Windows it would otherwise turn every LF into CR LF, so that "--stdout"
// would not give the file's bytes), and a Windows console shows what the
// program writes as UTF-8. The console's code page is given back at the end,
// since the console outlives the program.
class TConsoleSetup {
public:
    TConsoleSetup();
    ~TConsoleSetup();
    TConsoleSetup(const TConsoleSetup&) = delete;
    TConsoleSetup& operator=(const TConsoleSetup&) = delete;

private:
    [[maybe_unused]] unsigned OutputCodePage = 0;  // the console's code page before, 0: none
};

// For the lifetime of the object, the interrupts (on POSIX systems SIGINT,
// SIGTERM and SIGHUP, unless they were ignored; on Windows Ctrl+C and
// Ctrl+Break) ask the program to stop: the first only marks that it came,
// so that a run over many files stops between two files, writes its report
// and ends (EndInterrupted). A second one ends the program at once, as the
// signal would have without the object, after removing the temporary file of
// the save under way, which would otherwise stay behind hidden next to the
// output; so does closing the Windows console. Saves tell the object of
// their temporary file as a TTemporaryFileWatch.
//
// An interrupt is handled where no object of the program can be reached (a
// signal handler, or on Windows a thread of the system's), so what it marks
// and the name it removes are kept in one slot for the whole process, in
// this file's platform code; the name is written only while no interrupt can
// read it half-made, and the handler makes only async-signal-safe calls.
// Only one object may live at a time, and one save at a time is watched.
class TInterruptCleanup final : public TTemporaryFileWatch {
public:
    TInterruptCleanup();
    ~TInterruptCleanup() override;
    TInterruptCleanup(const TInterruptCleanup&) = delete;
    TInterruptCleanup& operator=(const TInterruptCleanup&) = delete;

    void Made(const std::string& name) override;
    void Gone() override;

    // Whether an interrupt came since the object was made.
    bool Interrupted() const;
    // After an interrupt, ends the program as the interrupt asked: on POSIX
    // systems by its own signal, as shells expect of a program that was
    // interrupted (a shell's status 130 for SIGINT, 143 for SIGTERM, 129 for
    // SIGHUP, and a shell script stops too); on Windows with status 130.
    // Standard output and error are flushed first. Returns the status to end
    // with where the signal did not end the program.
    int EndInterrupted();
};

}  // namespace subtrak
