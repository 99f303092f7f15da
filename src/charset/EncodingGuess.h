// Which encoding a table's texts are written in, guessed from their bytes.
// The table keeps the file's bytes; the window decodes what it draws, and
// the SubRip and WebVTT writers what they write, in the encoding named here
// (text/Decoding.h). uchardet does the guessing; nothing else sees it.
#pragma once

#include <string>

#include "text/Encoding.h"

namespace subtrak {

class TSubTable;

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
