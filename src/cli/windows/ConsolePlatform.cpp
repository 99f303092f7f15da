// The console on Windows: standard output in binary mode, the console's code
// page set to UTF-8 for the program's lifetime. Interrupts are console
// control events, handled on a thread the system starts.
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

namespace {

// The slot the control handler reads and marks, as UTF-16 for DeleteFileW:
// written by Made while PendingSet is 0, so the handler never reads it
// half-made; and whether Ctrl+C or Ctrl+Break came.
constexpr int NameCapacity = 32768;
wchar_t PendingName[NameCapacity];
volatile LONG PendingSet = 0;
volatile LONG Stopping = 0;

BOOL WINAPI OnControl(DWORD event)
{
    // The first Ctrl+C or Ctrl+Break is only marked: the program stops
    // where it can.
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && ::InterlockedExchange(&Stopping, 1) == 0)
        return TRUE;
    // A second one, or the console closed, ends the program. The temporary
    // file was made shared for deletion: it is removed when the process ends
    // and closes it, even while a write is under way.
    if (::InterlockedCompareExchange(&PendingSet, 0, 0) != 0)
        ::DeleteFileW(PendingName);
    return FALSE;  // the next handler, in the end the system's, ends the program
}

}  // namespace

TInterruptCleanup::TInterruptCleanup()
{
    ::InterlockedExchange(&Stopping, 0);
    ::SetConsoleCtrlHandler(OnControl, TRUE);
}

TInterruptCleanup::~TInterruptCleanup()
{
    ::SetConsoleCtrlHandler(OnControl, FALSE);
    ::InterlockedExchange(&PendingSet, 0);
}

void TInterruptCleanup::Made(const std::string& name)
{
    ::InterlockedExchange(&PendingSet, 0);
    const int length = static_cast<int>(name.size());
    const int written = length > 0 && length < NameCapacity
                            ? ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), length, PendingName,
                                                    NameCapacity - 1)
                            : 0;
    if (written <= 0)
        return;
    PendingName[written] = L'\0';
    ::InterlockedExchange(&PendingSet, 1);
}

void TInterruptCleanup::Gone()
{
    ::InterlockedExchange(&PendingSet, 0);
}

bool TInterruptCleanup::Interrupted() const
{
    return ::InterlockedCompareExchange(&Stopping, 0, 0) != 0;
}

int TInterruptCleanup::EndInterrupted()
{
    std::fflush(stdout);
    std::fflush(stderr);
    // Windows has no signal to end by; 130 is what a POSIX shell shows for
    // Ctrl+C.
    return Interrupted() ? 130 : 0;
}

}  // namespace subtrak
