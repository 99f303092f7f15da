// LRC lyrics (.lrc): "[mm:ss.xx]Line" lines, one or more stamps before a
// text that is shown from each stamp on ('[00:10.00][00:50.00]Chorus' puts
// the chorus at two times), and ID tags such as '[ar:Artist]' above them.
// A stamp has no hours; a "-" before its minutes puts it before the start.
// An '[offset:+500]' tag, in milliseconds, moves the stamps of the lines
// after it: a positive offset makes the lyrics come sooner. Enhanced LRC's
// word times ('<00:12.50>') are dropped from the text. Every other line (ID
// tags, text without a stamp, damaged stamps, stamps after some text) is
// read past. Entries end where the next one starts, in time order, as
// ffmpeg orders them; the last stays open, as AQTitle's and SAMI's do, and
// a stamp without text ends the lyric before it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/LineScan.h"
#include "model/Strings.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

// "[", an optional "-", minutes, ":", seconds, optionally "." and digits,
// "]": its time in seconds in `seconds`.
bool SkipStamp(std::string_view& rest, double& seconds)
{
    std::string_view at = rest;
    if (!Skip(at, "["))
        return false;
    const bool negative = Skip(at, "-");
    const std::string_view minutesFrom = at;
    if (!Skip(at, 1, AnyCount, IsDigitChar))
        return false;
    const std::string_view minutes = minutesFrom.substr(0, minutesFrom.size() - at.size());
    if (!Skip(at, ":"))
        return false;
    const std::string_view secondsFrom = at;
    if (!Skip(at, 1, AnyCount, IsDigitChar) || (Skip(at, ".") && !Skip(at, 1, AnyCount, IsDigitChar)))
        return false;
    const std::string_view secondsText = secondsFrom.substr(0, secondsFrom.size() - at.size());
    if (!Skip(at, "]"))
        return false;
    // Minutes and seconds added as a clock time adds them; the sign is the
    // whole stamp's.
    const double t = ParseReal(minutes).Value * 60 + ParseReal(secondsText).Value;
    seconds = negative ? -t : t;
    rest = at;
    return true;
}

// The stamps at the front of a line (after blanks and tabs, with blanks and
// tabs between them) and what follows them and the blanks after them.
struct TStampLine {
    std::vector<double> Seconds;
    std::string_view Text;
};

bool ReadStampLine(std::string_view line, TStampLine& read)
{
    std::string_view rest = line;
    SkipBlanksAndTabs(rest);
    double seconds = 0;
    while (SkipStamp(rest, seconds)) {
        read.Seconds.push_back(seconds);
        SkipBlanksAndTabs(rest);
    }
    read.Text = rest;
    return !read.Seconds.empty();
}

// '[offset:+500]' in any letter case: the value between the colon and the
// first "]", without blanks and tabs at its ends.
bool ReadOffsetTag(std::string_view line, std::string_view& value)
{
    std::string_view rest = line;
    SkipBlanksAndTabs(rest);
    if (!StartsWithNoCase(rest, "[OFFSET:") || !Holds(rest, "]"))
        return false;
    rest.remove_prefix(8);
    value = TrimView(rest.substr(0, rest.find(']')), " \t");
    return true;
}

// Enhanced LRC's word times: "<", digits, ":", digits, optionally "." and
// digits, ">".
std::string DropWordTimes(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        std::string_view rest = text;
        if (Skip(rest, "<") && Skip(rest, 1, AnyCount, IsDigitChar) && Skip(rest, ":") &&
            Skip(rest, 1, AnyCount, IsDigitChar) &&
            (Skip(rest, ">") || (Skip(rest, ".") && Skip(rest, 1, AnyCount, IsDigitChar) && Skip(rest, ">")))) {
            text = rest;
        } else {
            kept += text[0];
            text.remove_prefix(1);
        }
    }
    return kept;
}

class TLrcFormat final : public TImportFormat {
public:
    bool Qualifies(const std::string& line) const override
    {
        std::string_view value;
        TStampLine stamps;
        return ReadOffsetTag(line, value) || ReadStampLine(line, stamps);
    }

    bool OpensEntry(const std::string& line) const override
    {
        TStampLine stamps;
        return ReadStampLine(line, stamps);
    }

    void Handle(TImportRun& run, const std::string& line) override
    {
        std::string_view value;
        if (ReadOffsetTag(line, value)) {
            // A value that does not read leaves the offset as it was.
            if (const TParsedReal parsed = ParseReal(value); parsed.ErrorPosition == 0)
                OffsetSeconds = parsed.Value / 1000;
            return;
        }
        TStampLine stamps;
        ReadStampLine(line, stamps);
        const std::string text = TrimSpaces(DropWordTimes(stamps.Text));
        for (const double seconds : stamps.Seconds) {
            TSubLine* entry = run.OpenEntryUnderCap();
            if (!entry)
                return;  // the cap, within the line too
            entry->FromFrame = std::nearbyint((seconds - OffsetSeconds) * run.Fps());
            entry->FromMs = SecondsToMs(seconds - OffsetSeconds);
            entry->Text = text;
        }
    }

    // Time order, equal starts in file order; each entry ends where the
    // next one starts.
    void Complete(TImportRun& run) override
    {
        const int count = run.EntryCount();
        std::vector<TSubLine> entries;
        entries.reserve(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i)
            entries.push_back(std::move(run.Table()[i]));
        // A time that is no number (an offset beyond a double's range) sorts
        // last, so that the order stays a strict one.
        std::stable_sort(entries.begin(), entries.end(), [](const TSubLine& a, const TSubLine& b) {
            return !std::isnan(a.FromFrame) && (std::isnan(b.FromFrame) || a.FromFrame < b.FromFrame);
        });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].ToFrame = i + 1 < entries.size() ? entries[i + 1].FromFrame : -1;
            entries[i].ToMs = i + 1 < entries.size() ? entries[i + 1].FromMs : std::nullopt;
            run.Table()[static_cast<int>(i) + 1] = std::move(entries[i]);
        }
    }

private:
    double OffsetSeconds = 0;
};

}  // namespace

bool IsLrcLineWithText(std::string_view line)
{
    TStampLine stamps;
    return ReadStampLine(line, stamps) && !stamps.Text.empty();
}

bool ImportLrc(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TLrcFormat>(reader, target);
}

}  // namespace subtrak
