// TMPlayer: one subtitle per line, "hh:mm:ss:text" or "h:mm:ss:text", the
// lines of a subtitle already joined by "|" in the file. Only start times are
// given, so every entry's end frame stays unset. The colon that ends the time
// is found by its place in either layout, so a text may hold colons of its
// own. A line at time zero with nothing after its time is the film's empty
// title line, not a subtitle, and is skipped. Comment lines (";") and empty
// lines are skipped.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/LineScan.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

// A line at time zero with no text after its time ("00:00:00:" alone) is
// the film's empty title line, not a subtitle. A line at zero with a text is
// the first subtitle.
bool IsEmptyTitleLine(std::string_view line)
{
    std::string_view rest = line;
    if (!Skip(rest, "00:00:00") && !Skip(rest, "0:00:00"))
        return false;
    return rest.empty() || (Skip(rest, ":") && SkipBlanksAndTabs(rest) && rest.empty());
}

class TTmPlayerFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        BlankComment(line);
        if (IsEmptyTitleLine(line))
            line.clear();
    }

    bool OpensEntry(const std::string&) const override { return true; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        run.OpenEntry();
        // The last colon ends the time unless the text holds colons; then the
        // colon at 9 (hh:mm:ss) or at 8 (h:mm:ss) is the one after the time.
        std::size_t colon = LastPos(':', line);
        if (colon > 9) {
            if (CharAt(line, 9) == ':')
                colon = 9;
            else if (CharAt(line, 8) == ':')
                colon = 8;
        }
        std::string_view time = line;
        std::string_view text = line;
        if (colon > 0) {
            time = time.substr(0, colon - 1);
            text = text.substr(colon);
        }

        TClockTime from;
        if (!run.TimeToFrame(time, from)) {
            run.FailFormat();
            return;
        }
        TSubLine& entry = run.Entry();
        entry.FromFrame = from.Frame;
        entry.ToFrame = -1;
        entry.FromMs = from.Ms;
        entry.Text = TrimSpaces(MarkLineBreaks(text));
    }
};

}  // namespace

bool ImportTmPlayer(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TTmPlayerFormat>(reader, target);
}

}  // namespace subtrak
