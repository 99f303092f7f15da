// Which encoding a table's texts are written in, for the display. The table
// keeps the file's bytes and the output writes them unchanged; only what the
// window draws is decoded, and this names the code page to decode it in.
// uchardet does the guessing; nothing else in the program sees it.
#pragma once

#include <string>

namespace subtrak {

class TSubTable;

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

// The encoding of entries 1..count of `table`, decided for all the texts
// together (a single short text says little about its code page):
// - all texts valid UTF-8 with a letter beyond ASCII, or plain ASCII read
//   from a file that began with a byte-order mark: UTF-8, without asking;
// - texts that are UTF-8 but for a few damaged bytes: UTF-8 as well, the
//   damaged bytes being shown as such;
// - otherwise uchardet's answer for the texts that are not valid UTF-8,
//   where it names an encoding it tells apart reliably (TrustedAnswers in
//   the source); the ISO forms are taken as their Windows forms, which
//   hold the same letters at the same places: ISO-8859-2 as Windows-1250,
//   ISO-8859-1 as Windows-1252, ISO-8859-7 as Windows-1253 (unless the
//   texts show ISO-8859-7's own capital Alpha with tonos), ISO-8859-9 as
//   Windows-1254, ISO-8859-8 as Windows-1255, ISO-8859-13 as Windows-1257
//   and TIS-620 (ISO-8859-11) as Windows-874;
// - anything else (ASCII without a mark, no answer, an encoding the display
//   does not decode): Windows-1250, the code page of older Czech and Slovak
//   files.
TEncoding GuessEncoding(const TSubTable& table, int count);

// EncodingName of GuessEncoding: the guess as a report of many files names
// it ("UTF-8", "Windows-1250").
std::string GuessedEncodingName(const TSubTable& table, int count);

// What uchardet alone answers for the texts of entries 1..count that are
// not valid UTF-8 ("WINDOWS-1251", "" for no answer), for measuring it.
std::string UchardetAnswer(const TSubTable& table, int count);

}  // namespace subtrak
