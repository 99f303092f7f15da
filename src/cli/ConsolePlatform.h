// What a console program needs to behave alike on POSIX systems and on
// Windows: the command line as UTF-8, standard output as plain bytes, and a
// console that shows UTF-8 messages.
#pragma once

#include <string>
#include <vector>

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

// The program's arguments, argv[0] included, as UTF-8. On POSIX systems
// they are argv as it is (bytes); on Windows they are read from the wide
// command line, since argv holds them in the ANSI code page, which cannot
// hold every character of a file name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace subtrak
