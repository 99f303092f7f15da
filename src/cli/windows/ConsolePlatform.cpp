// The console on Windows: standard output in binary mode, the console's code
// page set to UTF-8 for the program's lifetime.
#include "cli/ConsolePlatform.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace subtrak {

TConsoleSetup::TConsoleSetup()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    OutputCodePage = ::GetConsoleOutputCP();  // 0 without a console
    if (OutputCodePage != 0 && OutputCodePage != CP_UTF8)
        ::SetConsoleOutputCP(CP_UTF8);
}

TConsoleSetup::~TConsoleSetup()
{
    if (OutputCodePage != 0 && OutputCodePage != CP_UTF8) {
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(OutputCodePage);
    }
}

}  // namespace subtrak
