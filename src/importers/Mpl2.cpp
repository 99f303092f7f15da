// MPL2 (.txt, .mpl2; Polish subtitle sites and MPlayer write it): one
// subtitle per line, "[start][end]text", the times in tenths of a second,
// "|" between the text's lines. An empty end ("[12][]") leaves the subtitle
// open. The text is written as MicroDVD writes its own: "|" between lines,
// "/" for italics, MicroDVD's brace codes. So it is kept as it stands, only
// trimmed: a "\" at a line's start is MPL2's bold marker, no line break, and
// MicroDVD shows it and the "_" of underlining as characters, the one loss.
// Every other line (comments, a line that begins with a blank) is read past,
// as ffmpeg and MPlayer read past it. Times are kept as written: negative
// times, and an end before its start.
#include <cmath>

#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/LineScan.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

struct TMpl2Line {
    std::string_view Start;
    std::string_view End;  // empty for an open end
    std::string_view Text;
};

// "[", an optional "-", digits, "]", then "[", optionally an optional "-"
// and digits, "]", at the very start of the line.
bool ReadMpl2Line(std::string_view line, TMpl2Line& read)
{
    std::string_view rest = line;
    if (!(Skip(rest, "[") && SkipSignedDigits(rest, read.Start, 1) && Skip(rest, "][") && SkipSignedDigits(rest, read.End, 0) && Skip(rest, "]")))
        return false;
    read.Text = rest;
    return true;
}

// Tenths of a second to a frame: the division comes first, in doubles, and
// the product is rounded half to even: '[13091]' at 25 fps is
// 1309.1 * 25 = 32727.499999999996, so frame 32727.
double TenthsToFrame(std::string_view tenths, double fps)
{
    return std::nearbyint(ParseReal(tenths).Value / 10 * fps);
}

double TenthsToMs(std::string_view tenths)
{
    return SecondsToMs(ParseReal(tenths).Value / 10);
}

class TMpl2Format final : public TImportFormat {
public:
    bool Qualifies(const std::string& line) const override { return IsMpl2Line(line); }

    bool OpensEntry(const std::string&) const override { return true; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        TMpl2Line read;
        ReadMpl2Line(line, read);
        TSubLine& entry = run.OpenEntry();
        entry.FromFrame = TenthsToFrame(read.Start, run.Fps());
        entry.FromMs = TenthsToMs(read.Start);
        entry.ToFrame = read.End.empty() ? -1 : TenthsToFrame(read.End, run.Fps());
        if (!read.End.empty())
            entry.ToMs = TenthsToMs(read.End);
        entry.Text = TrimSpaces(read.Text);
    }
};

}  // namespace

bool IsMpl2Line(std::string_view line)
{
    TMpl2Line read;
    return ReadMpl2Line(line, read);
}

bool ImportMpl2(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TMpl2Format>(reader, target);
}

}  // namespace subtrak
