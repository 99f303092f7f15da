// The subtitle table: the one data structure every part of the program shares.
// The import command resets it, the importers fill it, the grid shows it and
// the MicroDVD writer saves it. It lives for the whole run of the program.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace subtrak {

// One subtitle; texts are the file's own bytes, the lines of a subtitle
// joined by "|". A start of exactly -1 is a blank entry's. The end has a
// marker of its own for "not set" (a subtitle that stays until the next one,
// or a blank entry): every frame number, -1 included, can come from a time
// ('-00:00:00,040' at 25 fps), and such an end is a real one.
struct TSubLine {
    double FromFrame = 0;
    std::optional<double> ToFrame = 0.0;
    std::string Text;
};

inline constexpr int MaxSubLines = 2500;

// Entries are numbered 1..MaxSubLines; there is no entry 0. An index outside
// that range is a programming error and throws std::out_of_range rather than
// touching memory that is not the table's.
class TSubLines {
public:
    TSubLine& operator[](int index) { return Entry(index); }
    const TSubLine& operator[](int index) const { return Entry(index); }

    // What the import learnt of the file besides its entries. The file began
    // with a byte-order mark (UTF-8, or UTF-16 read as UTF-8): its texts are
    // Unicode even where they are plain ASCII.
    bool Marked = false;
    // The file held more subtitles than the table takes: the entries are
    // its first MaxSubLines only.
    bool Cut = false;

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

    // The entries are made at the first access, not when the program starts:
    // they take 120 KB, which a run that only prints its help or recognises a
    // file would otherwise have to fill page by page before main.
    mutable std::unique_ptr<std::array<TSubLine, MaxSubLines>> Entries;
};

extern TSubLines SubLines;
extern int SubLineCount;     // entries 1..SubLineCount are in use (0..2500)
extern double Fps;           // frame rate of the current import; kept between imports
extern std::string FpsNote;  // tail of the success message: "." or " (25.000 fps)."
// The file the table was imported from, as the import was given its name;
// empty while the table holds no import (at start and after a reset). Save
// writes next to this file and nowhere else.
extern std::string SubFileName;

// Blanks every entry (start -1, no end, empty) and leaves one blank entry in use:
// SubLineCount becomes 1, so the grid shows one empty row until an import
// has filled the table. SubFileName, Marked and Cut are cleared: the blank
// table comes from no file. Fps and FpsNote are left alone.
void ResetSubLines();

}  // namespace subtrak
