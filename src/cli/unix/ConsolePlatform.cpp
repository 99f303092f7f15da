// The console on POSIX systems: standard output is bytes and the terminal
// takes them as they are, so there is nothing to set up. Interrupts are
// signals.
#include "cli/ConsolePlatform.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace subtrak {

TConsoleSetup::TConsoleSetup() = default;
TConsoleSetup::~TConsoleSetup() = default;

namespace {

// The slot the signal handler reads and marks: a name with its terminating
// zero and whether it stands for a file to remove, and the first interrupt's
// signal (0: none came). The handler may touch nothing else: no lock, no
// allocation, only async-signal-safe calls.
constexpr std::size_t NameCapacity = 4096;
char PendingName[NameCapacity];
volatile std::sig_atomic_t PendingSet = 0;
volatile std::sig_atomic_t FirstSignal = 0;

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction Previous[std::size(Interrupts)];
bool Installed[std::size(Interrupts)];

extern "C" void OnInterrupt(int signal)
{
    // The first interrupt is only marked: the program stops where it can.
    if (FirstSignal == 0) {
        FirstSignal = signal;
        return;
    }
    // A second one ends the program now, as the signal does by default.
    if (PendingSet)
        ::unlink(PendingName);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked while this runs, the signal ends the program once the handler
    // returns.
    ::raise(signal);
}

}  // namespace

TInterruptCleanup::TInterruptCleanup()
{
    FirstSignal = 0;
    for (std::size_t i = 0; i < std::size(Interrupts); ++i) {
        Installed[i] = false;
        if (::sigaction(Interrupts[i], nullptr, &Previous[i]) != 0 || Previous[i].sa_handler == SIG_IGN)
            continue;  // ignored, as under nohup: it stays so
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        // One interrupt at a time: the handler is never broken into.
        sigemptyset(&action.sa_mask);
        for (const int other : Interrupts)
            sigaddset(&action.sa_mask, other);
        // A read or write that the first interrupt breaks into goes on, as
        // the file at hand is finished.
        action.sa_flags = SA_RESTART;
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

bool TInterruptCleanup::Interrupted() const
{
    return FirstSignal != 0;
}

int TInterruptCleanup::EndInterrupted()
{
    const int signal = FirstSignal;
    std::fflush(stdout);
    std::fflush(stderr);
    if (signal == 0)
        return 0;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    return 128 + signal;
}

}  // namespace subtrak
