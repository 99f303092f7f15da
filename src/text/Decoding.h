// Texts decoded from the encoding the file was written in, one set of tables
// for the window and the writers alike, so that what a grid cell shows and
// what a SubRip file holds can never differ. The tables are made from glibc's
// iconv by scripts/gen-decoding-tables.py (src/text/DecodingTables.inc) and
// need nothing but the standard library at run time.
//
// Shift_JIS is read in Microsoft's form (CP932) and EUC-KR as CP949, as
// Windows writes them: both keep ASCII's backslash and tilde. GB18030's
// four-byte characters are computed: the BMP's from a table of runs, the
// others (U+10000 and above) from their linear place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Encoding.h"

namespace subtrak {

// One character decoded at a place in a text.
struct TDecodedChar {
    char32_t Code = 0;       // U+FFFD where the bytes are no character
    std::size_t Length = 1;  // the bytes it takes; 1 for a byte that is none
    bool Readable = true;    // false: the byte is no character (Code U+FFFD)
};

// The character at `at` (< bytes.size()). Each byte that starts no character
// is one U+FFFD of its own, so that a damaged byte takes nothing else with
// it; so is a control character of the C1 range (U+0080..U+009F), which
// would show as nothing. ASCII stands for itself in every encoding. Of the
// multi-byte encodings the shortest run of bytes that is a character wins:
// in CP932 0xA1 is the half-width "｡" on its own, 0x81 0x40 the ideographic
// space, and 0x81 0x20 a U+FFFD and a space.
TDecodedChar DecodeChar(std::string_view bytes, std::size_t at, TEncoding encoding);

// A text decoded and written as UTF-8.
struct TDecodedText {
    std::string Utf8;
    std::size_t Unreadable = 0;  // bytes written as U+FFFD
    bool Cut = false;            // the text held more than maxChars characters
};

// `bytes` in `encoding` as UTF-8, its first `maxChars` characters (whole
// characters; all of them by default). A text that is valid UTF-8 in the
// encoding UTF-8 is taken as it stands; one that is not is decoded a
// character at a time like the others.
TDecodedText DecodeToUtf8(std::string_view bytes, TEncoding encoding,
                          std::size_t maxChars = std::string_view::npos);

// Appends `bytes` in `encoding` as UTF-8 to `out` (the whole text, as
// DecodeToUtf8 gives it) and returns the bytes written as U+FFFD: the
// writers' form, which needs no string of its own per text.
std::size_t AppendDecoded(std::string& out, std::string_view bytes, TEncoding encoding);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t code);

}  // namespace subtrak
