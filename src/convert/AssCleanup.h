// Clean-up particular to Advanced Sub Station Alpha texts, done before the
// line breaks are marked and the override blocks stripped (TextCleanup.h).
// Pure functions, one pass over the text each.
#pragma once

#include <string>
#include <string_view>

namespace subtrak {

// Drops the vector drawings: an override block ("{" up to the next "}")
// whose first "\p" followed by a digit has a digit other than 0 starts a
// drawing, one with "\p0" ends it, and the text outside blocks while a
// drawing is on (to the end when none ends it) is dropped. The blocks stay:
// '{\p1}m 0 0 l 100 0{\p0}Hi' gives '{\p1}{\p0}Hi'.
std::string DropDrawings(std::string_view text);
std::string DropDrawings(std::string&& text);
inline std::string DropDrawings(const char* text) { return DropDrawings(std::string_view(text)); }

// Turns every hard space "\h" (lower case only) into a space character.
std::string MarkHardSpaces(std::string_view text);
std::string MarkHardSpaces(std::string&& text);
inline std::string MarkHardSpaces(const char* text) { return MarkHardSpaces(std::string_view(text)); }

}  // namespace subtrak
