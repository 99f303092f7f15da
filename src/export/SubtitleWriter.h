// Writing the subtitle table as MicroDVD, SubRip or WebVTT: each a pure
// function from the entries, their rate and their encoding to the bytes of
// the file, and one atomic write for all three.
//
// Times. From a time-based source (every format but MicroDVD and AQTitle)
// SubRip and WebVTT write the times as read, to the millisecond (TSubLine's
// FromMs and ToMs). From frames a time is frame * 1000 / rate milliseconds,
// rounded as FrameToMs (convert/TimeCode.h) rounds it, at the exact fraction
// of the table's rate (RateFraction, model/FilmRate.h).
//
// Ends. Where the source gave none (ToFrame not set: TMPlayer, an LRC's last line,
// an MPL2 or RealText entry left open, a SubRip end of 0), the end is the
// start of the next subtitle written, but at most 5 s after the subtitle's
// own start; the last one, and one whose next subtitle does not start after
// it, ends 5 s after its start. SubRip and WebVTT always fill ends (they
// cannot say "no end"); MicroDVD on request, in frames at the rate.
//
// An entry with an empty text gives nothing, as it always did in MicroDVD.
// SubRip and WebVTT cannot hold a time before 0: an entry that ends at or
// before 0 is left out, and one that starts before 0 starts at 0; the
// report counts both.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/SubTable.h"
#include "text/Encoding.h"

namespace subtrak {

class TTemporaryFileWatch;

enum class TOutputType { MicroDvd, SubRip, WebVtt };

// ".mDVD", ".srt", ".vtt"
const char* OutputExtension(TOutputType type);
// "MicroDVD", "SubRip", "WebVTT": as the window's type list, the result
// column and the messages name it.
const char* OutputTypeName(TOutputType type);
// The type the extension of a name's last component names, in any letter
// case: 'film.SRT' -> SubRip, 'film.mdvd' -> MicroDVD, 'Show.S01E01' and
// 'film.sub' -> none.
std::optional<TOutputType> OutputTypeOfName(std::string_view fileName);

// The user's choices. MicroDVD keeps the texts' bytes and leaves open ends
// open unless asked; SubRip and WebVTT always write UTF-8 and always end.
struct TWriteOptions {
    TOutputType Type = TOutputType::MicroDvd;
    bool Utf8 = false;           // MicroDVD: texts converted to UTF-8
    bool FillEnds = false;       // MicroDVD: an end for every subtitle
    bool ByteOrderMark = true;   // SubRip: UTF-8 with a byte-order mark
};

// Whether the texts are decoded for the write (SubRip, WebVTT, MicroDVD in
// UTF-8): only then does their encoding matter, and need guessing.
inline bool DecodesTexts(const TWriteOptions& options)
{
    return options.Type != TOutputType::MicroDvd || options.Utf8;
}

// What the writers need of a table besides its choices.
struct TWriteSource {
    std::span<const TSubLine> Entries;
    double Fps = 0;                                  // the table's rate
    TEncoding Encoding = TEncoding::Windows1250;     // its texts', as the grid shows them
};

// What a write had to change, for the message after it.
struct TWriteReport {
    int LeftOut = 0;             // entries that end at or before 0 (or have no time at all)
    int MovedToStart = 0;        // entries that started before 0, now at 0
    std::size_t Unreadable = 0;  // bytes of the texts written as U+FFFD
};

// The whole file as bytes.
std::string SubtitleText(const TWriteSource& source, const TWriteOptions& options, TWriteReport& report);

// Writes the file atomically (the way WriteMicroDvd does, model/FileAccess.h)
// and returns whether it worked, without any message.
bool WriteSubtitles(const std::string& fileName, const TWriteSource& source, const TWriteOptions& options,
                    TWriteReport& report, TTemporaryFileWatch* watch = nullptr);

// The lines a message adds after a write, CR between them; empty when the
// write changed nothing:
//   "2 subtitles that end before the film's start were left out."
//   "1 subtitle that starts before the film's start starts at 0."
//   "3 bytes could not be read as Windows-1250."
std::string WriteNotes(const TWriteReport& report, TEncoding encoding);

// The table's entries 1..Count at `fps`, for the writers, in `encoding`.
TWriteSource TableSource(const TSubTable& table, double fps, TEncoding encoding);

}  // namespace subtrak
