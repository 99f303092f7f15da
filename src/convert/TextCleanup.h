// Clean-up of subtitle texts: pure functions, no state, no reports.
// All four work in one pass over the text, so a text of any length (a file
// whose lines end in a lone CR reads as one very long line) costs time in
// proportion to its length.
#pragma once

#include <string>
#include <string_view>

namespace subtrak {

// Each function comes in three forms. The one for a std::string made just
// for the call (the result of another clean-up, say) works in that string's
// own memory, so a huge line needs room for itself once rather than twice;
// the others copy. The const char* form keeps literals from being ambiguous
// between the two.

// Removes space characters (code 32 only) at both ends.
std::string TrimSpaces(std::string_view text);
std::string TrimSpaces(std::string&& text);
inline std::string TrimSpaces(const char* text) { return TrimSpaces(std::string_view(text)); }

// Turns every line-break marker "[br]", "<br>", "[cr]", "<cr>" and "\n"
// (backslash, n), in any letter case, into "|". Nothing else changes and the
// result is not trimmed: ' a[cr]b ' gives ' a|b '; '<br/>' is not a marker.
std::string MarkLineBreaks(std::string_view text);
std::string MarkLineBreaks(std::string&& text);
inline std::string MarkLineBreaks(const char* text) { return MarkLineBreaks(std::string_view(text)); }

// Removes tags from the first "<" to the first ">" for as long as the first
// ">" stands after the first "<" ('x<a<b>y>z' gives 'xy>z'; '1 > 0 <i>x</i>'
// stays), then decodes the first "&nbsp;", then the first "&quot;", then the
// first "&amp;" (any letter case, each once, in that order: '&amp;quot;'
// gives '&quot;'), then trims spaces.
std::string StripHtml(std::string_view text);
std::string StripHtml(std::string&& text);
inline std::string StripHtml(const char* text) { return StripHtml(std::string_view(text)); }

// StripHtml's first step alone: the tags go, entities and spaces stay.
std::string StripTags(std::string_view text);
std::string StripTags(std::string&& text);
inline std::string StripTags(const char* text) { return StripTags(std::string_view(text)); }

// Removes brace groups from the first "{" to the first "}" for as long as the
// first "}" stands after the first "{" ('{a{b}c}d' gives 'c}d'; 'a}b{c}'
// stays), then trims spaces.
std::string StripBraces(std::string_view text);
std::string StripBraces(std::string&& text);
inline std::string StripBraces(const char* text) { return StripBraces(std::string_view(text)); }

}  // namespace subtrak
