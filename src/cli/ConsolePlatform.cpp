/*
 * On Windows the constructor sets standard output and the console's code page and the destructor
 * puts the page back; elsewhere both do nothing.
 */
#include "cli/ConsolePlatform.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace subtrak {

#ifdef _WIN32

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
        // Text still buffered is UTF-8, so it must go out before the old page returns.
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(OutputCodePage);
    }
}

#else

TConsoleSetup::TConsoleSetup() = default;
TConsoleSetup::~TConsoleSetup() = default;

#endif

}  // namespace subtrak
