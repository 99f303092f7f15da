// The subtitle table: what an import fills, the grid shows and a writer
// saves. A table is a value: the window owns the one it shows, each file of
// a batch run gets its own and subtrak-convert its own, so that a table can
// be handed to a writer, or changed, without touching any other.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace subtrak {

// One subtitle. A frame number of exactly -1 means "not set"; texts are the
// file's own bytes, the lines of a subtitle joined by "|".
struct TSubLine {
    TSubLine() = default;
    // '{63, 125, "Hello"}': an entry of frames; the times follow where the
    // source gave them.
    TSubLine(double fromFrame, double toFrame, std::string text, std::optional<double> fromMs = {},
             std::optional<double> toMs = {})
        : FromFrame(fromFrame), ToFrame(toFrame), Text(std::move(text)), FromMs(fromMs), ToMs(toMs)
    {
    }

    double FromFrame = 0;
    double ToFrame = 0;
    std::string Text;
    // The times the source gave, in whole milliseconds, beside the frames
    // they became: the writers of time-based formats write these, so that a
    // time is written as it was read. Empty where the source gave frames
    // (MicroDVD, AQTitle) or no time at all (an end left open).
    std::optional<double> FromMs;
    std::optional<double> ToMs;
};

inline constexpr int MaxSubLines = 2500;

// Entries are numbered 1..MaxSubLines; there is no entry 0. An index outside
// that range is a programming error and throws std::out_of_range rather than
// touching memory that is not the table's.
class TSubTable {
public:
    TSubTable() = default;
    TSubTable(const TSubTable& other);
    TSubTable& operator=(const TSubTable& other);
    TSubTable(TSubTable&&) noexcept = default;
    TSubTable& operator=(TSubTable&&) noexcept = default;

    TSubLine& operator[](int index) { return Entry(index); }
    const TSubLine& operator[](int index) const { return Entry(index); }
    // Entries 1..count (0..MaxSubLines) in one span, for the writers.
    std::span<const TSubLine> First(int count) const;

    // Entries 1..Count are in use (0..2500).
    int Count = 0;
    // The file the table was imported from, as the import was given its
    // name; empty while the table holds no import (when made and after a
    // reset). Save writes next to this file and nowhere else.
    std::string FileName;
    // What the import learnt of the file besides its entries. The file began
    // with a byte-order mark (UTF-8, or UTF-16 read as UTF-8): its texts are
    // Unicode even where they are plain ASCII.
    bool Marked = false;
    // The file held more subtitles than the table takes: the entries are
    // its first MaxSubLines only.
    bool Cut = false;

    // Blanks every entry (-1, -1, empty) and leaves one blank entry in use:
    // Count becomes 1, so the grid shows one empty row until an import has
    // filled the table. FileName, Marked and Cut are cleared: the blank
    // table comes from no file.
    void Reset();

private:
    // Every importer and the writer ask for entries one by one: the common
    // case stays inline, the rest (making the entries, a wrong index) not.
    TSubLine& Entry(int index) const
    {
        if (index < 1 || index > MaxSubLines || !Entries)
            return FirstOrWrongEntry(index);
        return (*Entries)[static_cast<std::size_t>(index - 1)];
    }
    TSubLine& FirstOrWrongEntry(int index) const;

    // The entries are made at the first access, not with the table: they
    // take 120 KB, which a run that only prints its help or recognises a
    // file would otherwise have to fill page by page.
    mutable std::unique_ptr<std::array<TSubLine, MaxSubLines>> Entries;
};

// The name the table had before it carried its count and file.
using TSubLines = TSubTable;

}  // namespace subtrak
