// The encodings the program reads texts in: their names, and finding one by
// name. What a file's texts are is guessed elsewhere (charset/EncodingGuess.h);
// decoding them is text/Decoding.h.
#pragma once

#include <optional>
#include <string_view>

namespace subtrak {

// The encodings the display decodes, in the order the window offers them.
// ISO-8859-5 and ISO-8859-7 are not offered, but a guess may name them:
// ISO-8859-5's Cyrillic letters stand at other places than those of
// Windows-1251 and KOI8-R, and ISO-8859-7 has its capital Alpha with tonos
// where Windows-1253 has a pilcrow.
enum class TEncoding {
    Utf8,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    Windows874,
    Iso8859_2,
    Koi8R,
    ShiftJis,
    Gb18030,
    Big5,
    EucKr,
    Iso8859_5,
    Iso8859_7,
};

// The encodings a user may choose, in the window's order (ISO-8859-5 and
// ISO-8859-7 left out, see above).
inline constexpr TEncoding ChoosableEncodings[] = {
    TEncoding::Utf8,        TEncoding::Windows1250, TEncoding::Windows1251, TEncoding::Windows1252,
    TEncoding::Windows1253, TEncoding::Windows1254, TEncoding::Windows1255, TEncoding::Windows1256,
    TEncoding::Windows1257, TEncoding::Windows1258, TEncoding::Windows874,  TEncoding::Iso8859_2,
    TEncoding::Koi8R,       TEncoding::ShiftJis,    TEncoding::Gb18030,     TEncoding::Big5,
    TEncoding::EucKr,
};

// "Windows-1251", "EUC-KR/CP949": the name the window shows.
const char* EncodingName(TEncoding encoding);

// "windows-1251", "euc-kr": the IANA name in lower case, for scripts.
const char* EncodingIanaName(TEncoding encoding);

// The encoding of an IANA name as EncodingIanaName gives it, in any letter
// case: "WINDOWS-1250" and "utf-8" name one, "cp1250" and "latin2" none.
std::optional<TEncoding> EncodingOfIanaName(std::string_view name);

}  // namespace subtrak
