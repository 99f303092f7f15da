// UTF-8 as the display sees texts. The table keeps bytes; only what is
// shown is decoded, and a text is taken for UTF-8 only when all of it is
// valid UTF-8 (anything else is an 8-bit code page).
#pragma once

#include <cstddef>
#include <string_view>

namespace subtrak {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut off at the end. Plain ASCII is valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The length of the character that starts at `at` (< bytes.size()): 1 for
// ASCII, 2 to 4 for a valid sequence beyond it, and 0 where the bytes there
// are no valid character (a stray continuation byte, an overlong form, a
// surrogate, a sequence cut off at the end).
std::size_t Utf8CharLength(std::string_view bytes, std::size_t at);

// The length in bytes of the first `count` characters of valid UTF-8, each
// character a whole sequence; the whole length when the text is shorter.
// "Příliš" with count 2 gives 3: "P" and the two bytes of "ř".
std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t count);

}  // namespace subtrak
