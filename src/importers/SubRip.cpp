// SubRip (.srt): blocks separated by empty lines, each a counter line, a time
// line "start --> end" and text lines. Lines of a block are told apart only
// by their place in it; the counter itself is never read, so numbering
// faults do not matter. A line of blanks is not empty: it takes a place in
// the block. Comment lines (";") are skipped without ending a block.
//
// A file that breaks that layout (a block that lost its number or its empty
// line, a typo in one time) stops the reading by blocks with a format error.
// Players read such a file by its time lines, and so does the second
// reading, from the file's start: every line holding "-->" whose start and
// end read as times opens a subtitle, and the lines up to the next line
// holding "-->" are its text, but for empty lines and the cue number (a
// line of digits right before a line holding "-->"). A line holding "-->"
// that gives no times is left out with the lines up to the next one, and so
// are the lines before the first time line; the lines left out are counted.
// When that reading finds a time line its table is the import's, and an
// information box tells what was read again in place of the error report;
// when it finds none, the format error stands as reported by the blocks.
#include <string_view>

#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "importers/SubRip.h"
#include "model/MessageServices.h"
#include "model/Strings.h"
#include "model/TextLines.h"

namespace subtrak {

namespace {

class TSubRipFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        Block.Filter(line);
        BlankComment(line);
    }

    bool OpensEntry(const std::string&) const override { return Block.AtBlockStart(); }

    void Handle(TImportRun& run, const std::string& line) override
    {
        const int position = Block.Next();
        if (position == 1) {
            run.OpenEntry();  // the counter line; its content does not matter
        } else if (position == 2) {
            HandleTimeLine(run, line);
        } else {
            run.AddText(CleanText(line));
        }
    }

    static std::string CleanText(const std::string& line) { return TrimSpaces(MarkLineBreaks(line)); }

private:
    static void HandleTimeLine(TImportRun& run, const std::string& line)
    {
        std::string_view start = line;
        std::string_view end = line;
        if (const std::size_t arrow = Pos("-->", line); arrow > 0) {
            start = std::string_view(line).substr(0, arrow - 1);
            end = std::string_view(line).substr(arrow - 1 + 3);
        }
        // Display coordinates may follow the end time after a blank
        // ("00:00:03,000 X1:40 ..."); a blank within the first seven
        // characters is taken as part of the layout around the arrow.
        if (const std::size_t blank = Pos(" ", end); blank > 7)
            end = end.substr(0, blank - 1);

        if (run.StoreTimes(start, end) && run.Entry().ToFrame == 0)
            LeaveOpen(run.Entry());
    }

    TBlockCounter Block;
};

// The frames of a time line whose first "-->" stands at `arrow`: the start
// is what stands before it, the end what follows it up to the first blank
// or tab (display coordinates may come after), each without blanks and tabs
// around. Both must be there and read as times; a line that merely holds an
// arrow says nothing of its times, so no status text is put up for it.
bool ReadTimeLine(std::string_view line, std::size_t arrow, double fps, TClockTime& from, TClockTime& to)
{
    const std::string_view start = TrimView(line.substr(0, arrow), " \t");
    std::size_t at = arrow + 3;
    while (at < line.size() && IsBlankOrTab(line[at]))
        ++at;
    std::size_t stop = at;
    while (stop < line.size() && !IsBlankOrTab(line[stop]))
        ++stop;
    const std::string_view end = line.substr(at, stop - at);
    return !start.empty() && !end.empty() && ReadClockTime(start, from, fps) && ReadClockTime(end, to, fps);
}

// A cue number: digits, with blanks and tabs around. Asked of every text
// line, so it looks at each character once.
bool IsNumberLine(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlankOrTab(line[at]))
        ++at;
    const std::size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    if (at == digits)
        return false;
    while (at < line.size() && IsBlankOrTab(line[at]))
        ++at;
    return at == line.size();
}

// Where the second reading stands: what the lines it reads now are.
enum class TTimeLinePart {
    BeforeFirst,  // before the first time line: left out
    Text,         // after a time line: its text
    LeftOut,      // after a line holding "-->" that gives no times
};

class TSubRipTimeLines final : public TImportFormat {
public:
    explicit TSubRipTimeLines(double fps) : Fps(fps) {}

    int LeftOut() const { return LinesLeftOut; }
    bool FoundTimeLine() const { return TimeLines > 0; }

    void Filter(TImportRun& run, std::string& line) override
    {
        // A number only counts as one right before its time line: after an
        // empty line it is text. A comment is passed over as if it were not
        // there.
        if (line.empty())
            TakeHeldNumber(run);
        BlankComment(line);
    }

    bool OpensEntry(const std::string& line) const override
    {
        const std::size_t arrow = line.find("-->");
        TClockTime from;
        TClockTime to;
        return arrow != std::string::npos && ReadTimeLine(line, arrow, Fps, from, to);
    }

    void Handle(TImportRun& run, const std::string& line) override
    {
        if (const std::size_t arrow = line.find("-->"); arrow != std::string::npos) {
            HeldNumber.clear();  // it was this line's number
            TClockTime from;
            TClockTime to;
            if (ReadTimeLine(line, arrow, Fps, from, to)) {
                // Written whole: the entry may still hold what the reading
                // by blocks put there. An end at frame 0 is taken for no end.
                TSubLine& entry = run.OpenEntry();
                entry = TSubLine{from.Frame, to.Frame, {}, from.Ms, to.Ms};
                if (to.Frame == 0)
                    LeaveOpen(entry);
                ++TimeLines;
                Part = TTimeLinePart::Text;
            } else {
                Part = TTimeLinePart::LeftOut;
                ++LinesLeftOut;
            }
            return;
        }
        TakeHeldNumber(run);
        if (IsNumberLine(line))
            HeldNumber = line;  // a number or text: the next line tells
        else
            Take(run, line);
    }

    void Finish(TImportRun& run) override { TakeHeldNumber(run); }

private:
    // A line of digits that turned out not to be a number is a line like any.
    void TakeHeldNumber(TImportRun& run)
    {
        if (HeldNumber.empty())
            return;
        Take(run, HeldNumber);
        HeldNumber.clear();
    }

    void Take(TImportRun& run, const std::string& line)
    {
        if (Part == TTimeLinePart::Text)
            run.AddText(TSubRipFormat::CleanText(line));
        else
            ++LinesLeftOut;
    }

    double Fps;
    TTimeLinePart Part = TTimeLinePart::BeforeFirst;
    int TimeLines = 0;
    int LinesLeftOut = 0;
    std::string HeldNumber;  // a line of digits, until the line after it is read
};

}  // namespace

bool ImportSubRipBlocks(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TSubRipFormat>(reader, target);
}

bool ImportSubRip(TTextReader& reader, TImportTarget& target)
{
    // The reading by blocks is shown as it stands unless it ends with a
    // format error that the second reading can make good. A file that cannot
    // be opened again keeps that error.
    THeldMessages byBlocks;
    TImportTarget blocksTarget(target.Table, target.Fps, byBlocks);
    TSubRipFormat blocks;
    const bool imported = RunImport(reader, blocks, blocksTarget);
    const auto keep = [&target](const TImportTarget& reading, const THeldMessages& held) {
        target.Status = reading.Status;
        target.Report = reading.Report;
        held.Show(target.Messages);
    };
    if (blocksTarget.Status != TRunStatus::FormatError || !reader.Reopen()) {
        keep(blocksTarget, byBlocks);
        return imported;
    }
    TSubTable& table = target.Table;
    const int failedAt = table.Count;  // the subtitle its report names

    THeldMessages byTimeLines;
    TImportTarget timeLinesTarget(table, target.Fps, byTimeLines);
    TSubRipTimeLines timeLines(target.Fps);
    const bool read = RunImport(reader, timeLines, timeLinesTarget);
    if (!timeLines.FoundTimeLine()) {
        // It wrote no entry: the table is the first reading's.
        table.Count = failedAt;
        keep(blocksTarget, byBlocks);
        return false;
    }
    // Entries the blocks filled beyond those read again are no subtitles.
    for (int i = table.Count + 1; i <= failedAt; ++i)
        table[i] = TSubLine{-1, -1, {}};
    if (read)
        target.Messages.ShowBox("Subtitle number " + std::to_string(failedAt) + " breaks the SubRip layout.\r" +
                                    "Read again by its time lines: " + std::to_string(table.Count) + " subtitles, " +
                                    std::to_string(timeLines.LeftOut()) + " lines left out.",
                                "Import", TBoxKind::Information);
    keep(timeLinesTarget, byTimeLines);  // the cap's box, or the error that ended the reading
    return read;
}

}  // namespace subtrak
