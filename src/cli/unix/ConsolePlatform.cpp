// The console on POSIX systems: standard output is bytes and the terminal
// takes them as they are, so there is nothing to set up. Interrupts are
// signals.
#include "cli/ConsolePlatform.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace subtrak {

TConsoleSetup::TConsoleSetup() = default;
TConsoleSetup::~TConsoleSetup() = default;

namespace {

// The slot the signal handler reads: a name with its terminating zero, and
// whether it stands for a file to remove. The handler may touch nothing
// else: no lock, no allocation, only async-signal-safe calls.
constexpr std::size_t NameCapacity = 4096;
char PendingName[NameCapacity];
volatile std::sig_atomic_t PendingSet = 0;

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction Previous[std::size(Interrupts)];
bool Installed[std::size(Interrupts)];

extern "C" void RemovePending(int signal)
{
    if (PendingSet)
        ::unlink(PendingName);
    // SA_RESETHAND put the default action back; the signal, blocked while
    // this runs, ends the program once the handler returns.
    ::raise(signal);
}

}  // namespace

TInterruptCleanup::TInterruptCleanup()
{
    for (std::size_t i = 0; i < std::size(Interrupts); ++i) {
        Installed[i] = false;
        if (::sigaction(Interrupts[i], nullptr, &Previous[i]) != 0 || Previous[i].sa_handler == SIG_IGN)
            continue;  // ignored, as under nohup: it stays so
        struct sigaction action {};
        action.sa_handler = RemovePending;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        Installed[i] = ::sigaction(Interrupts[i], &action, nullptr) == 0;
    }
}

TInterruptCleanup::~TInterruptCleanup()
{
    for (std::size_t i = 0; i < std::size(Interrupts); ++i)
        if (Installed[i])
            ::sigaction(Interrupts[i], &Previous[i], nullptr);
    PendingSet = 0;
}

void TInterruptCleanup::Made(const std::string& name)
{
    PendingSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (name.size() >= NameCapacity)
        return;  // no such name on this system: nothing to remove
    std::memcpy(PendingName, name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    PendingSet = 1;
}

void TInterruptCleanup::Gone()
{
    PendingSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace subtrak
