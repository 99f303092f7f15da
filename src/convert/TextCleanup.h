// Clean-up of subtitle texts: pure functions, no state, no reports.
// All four work in one pass over the text, so a text of any length (a file
// whose lines end in a lone CR reads as one very long line) costs time in
// proportion to its length.
#pragma once

#include <string>
#include <string_view>

namespace subtrak {

// Removes space characters (code 32 only) at both ends.
std::string TrimSpaces(std::string_view text);

// Turns every line-break marker "[br]", "<br>", "[cr]", "<cr>" and "\n"
// (backslash, n), in any letter case, into "|". Nothing else changes and the
// result is not trimmed: ' a[cr]b ' gives ' a|b '; '<br/>' is not a marker.
std::string MarkLineBreaks(std::string_view text);

// Removes tags from the first "<" to the first ">" for as long as the first
// ">" stands after the first "<" ('x<a<b>y>z' gives 'xy>z'; '1 > 0 <i>x</i>'
// stays), then decodes the first "&nbsp;", then the first "&quot;", then the
// first "&amp;" (any letter case, each once, in that order: '&amp;quot;'
// gives '&quot;'), then trims spaces.
std::string StripHtml(std::string_view text);

// Removes brace groups from the first "{" to the first "}" for as long as the
// first "}" stands after the first "{" ('{a{b}c}d' gives 'c}d'; 'a}b{c}'
// stays), then trims spaces.
std::string StripBraces(std::string_view text);

}  // namespace subtrak
