// Writing the subtitle table as a MicroDVD file: one line "{from}{to}text"
// with CR LF per entry that has a text.
#pragma once

#include <string>

#include "model/MessageServices.h"
#include "model/SubTable.h"

namespace subtrak {

// The name of the output: the extension of the final path component (from
// its last ".") replaced by ".mDVD", or ".mDVD" appended when it has none:
// '/subs/film.en.srt' -> '/subs/film.en.mDVD', '/my.subs/film' ->
// '/my.subs/film.mDVD', 'film.' -> 'film.mDVD'. Components are separated as
// the system does it (model/Paths.h): on Windows 'C:\my.subs\film' ->
// 'C:\my.subs\film.mDVD' and 'C:film' -> 'C:film.mDVD'.
std::string MicroDvdName(const std::string& fileName);

// All lines of the table (entries 1..Count with a text), CR LF after each,
// e.g. '{63}{125}Hello|world' or '{100}{}Bye' (a negative end frame leaves
// the second braces empty). Empty when no entry has a text.
std::string MicroDvdText(const TSubTable& table);

// Writes the table to `fileName` and returns whether it worked, without any
// message. The file is replaced only after it was written completely: the
// text goes to a temporary file in the same folder that is renamed over the
// name at the end, and removed again on any failure, so an existing file of
// that name is never left half-written. A name that stands for something
// other than a regular file (a device, a FIFO) is written in place.
bool WriteMicroDvd(const TSubTable& table, const std::string& fileName);

// WriteMicroDvd with the user told through `messages`: "Saved as: <name>"
// captioned "Successful" on success, the I/O error box otherwise. Returns
// success.
bool SaveMicroDvd(const TSubTable& table, const std::string& fileName, TMessageServices& messages);

}  // namespace subtrak
