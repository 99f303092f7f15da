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

// For the lifetime of the object: an interrupt that ends the program (on
// POSIX systems SIGINT, SIGTERM and SIGHUP, unless they were ignored; on
// Windows Ctrl+C, Ctrl+Break and the console closed) first removes the
// temporary file of the save under way, which would otherwise stay behind
// hidden next to the output, then ends the program as it would have ended.
// Saves tell it of their temporary file as a TTemporaryFileWatch.
//
// An interrupt is handled where no object of the program can be reached (a
// signal handler, or on Windows a thread of the system's), so the name it
// removes is kept in one slot for the whole process, in this file's platform
// code, written only while no interrupt can read it half-made. Only one
// object may live at a time, and one save at a time is watched.
class TInterruptCleanup final : public TTemporaryFileWatch {
public:
    TInterruptCleanup();
    ~TInterruptCleanup() override;
    TInterruptCleanup(const TInterruptCleanup&) = delete;
    TInterruptCleanup& operator=(const TInterruptCleanup&) = delete;

    void Made(const std::string& name) override;
    void Gone() override;
};

}  // namespace subtrak
