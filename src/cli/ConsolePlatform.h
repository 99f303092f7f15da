// What a console program needs to behave alike on POSIX systems and on
// Windows: standard output as plain bytes, and a console that shows UTF-8
// messages. (The command line as UTF-8 is in model/FileAccess.h.)
#pragma once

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

}  // namespace subtrak
