// The console on POSIX systems: standard output is bytes and the terminal
// takes them as they are, so there is nothing to set up.
#include "cli/ConsolePlatform.h"

namespace subtrak {

TConsoleSetup::TConsoleSetup() = default;
TConsoleSetup::~TConsoleSetup() = default;

}  // namespace subtrak
