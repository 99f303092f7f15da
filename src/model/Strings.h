// String helpers shared by the recognizer, the clean-up and the importers.
// Positions are 1-based as in the file formats' own descriptions: the
// position of a piece is the index of its first occurrence, 0 when absent.
// Case folding touches only the ASCII letters, so a folded text has the
// same length as the original and positions found in it apply to both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace subtrak {

// 1-based position of the first occurrence of `piece` in `text`, 0 if absent
// (an empty piece is never found).
std::size_t Pos(std::string_view piece, std::string_view text);

// The same, ignoring ASCII letter case. `piece` may be written in any case.
std::size_t PosNoCase(std::string_view piece, std::string_view text);

// 1-based position of the last occurrence of byte `c`, 0 if absent.
std::size_t LastPos(char c, std::string_view text);

bool Holds(std::string_view text, std::string_view piece);
bool HoldsNoCase(std::string_view text, std::string_view piece);

// Whether `text` begins with `piece`, ignoring ASCII letter case.
bool StartsWithNoCase(std::string_view text, std::string_view piece);

// The text without the space characters (code 32) at its start or at its
// ends.
std::string_view SkipBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

std::string UpperCase(std::string_view text);  // ASCII letters only
std::string LowerCase(std::string_view text);  // ASCII letters only

inline bool IsBlankOrTab(char c) { return c == ' ' || c == '	'; }

inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The 1-based character at `position`, or '\0' when the text is shorter.
inline char CharAt(std::string_view text, std::size_t position)
{
    return (position >= 1 && position <= text.size()) ? text[position - 1] : '\0';
}

}  // namespace subtrak
