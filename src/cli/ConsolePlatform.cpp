#include "cli/ConsolePlatform.h"

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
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
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(OutputCodePage);
    }
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) {
        // Cannot happen short of memory running out; the narrow arguments
        // are better than none.
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
        if (size > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
        utf8.pop_back();  // the terminating NUL
        arguments.push_back(std::move(utf8));
    }
    ::LocalFree(wide);
    return arguments;
}

#else

TConsoleSetup::TConsoleSetup() = default;
TConsoleSetup::~TConsoleSetup() = default;

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

#endif

}  // namespace subtrak
