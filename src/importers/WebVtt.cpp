// WebVTT (.vtt): a header block opened by "WEBVTT", then blocks separated by
// empty lines. A cue block is an optional identifier line, a timing line
// "start --> end settings" and text lines; any block whose first two lines
// hold no "-->" (NOTE, STYLE, REGION and the like) is read past whole. Times
// may leave out the hours ("01:02.500"), and cue settings after the end time
// are ignored. Text lines lose their tags (<i>, <c.yellow>, <v Anna>, inline
// times) and then have their character references decoded; "\n" is text
// here, not a line break. A text line that holds "-->" starts the next cue,
// as WebVTT players read a file whose empty line before a cue is missing;
// so does a header line after the first, which ends the header block.
#include "convert/HtmlEntities.h"
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

// What the block being read is; its first line, or its first two, decide.
enum class TWebVttBlock {
    Header,     // from line 1 to the first empty line or timing line: read past
    Undecided,  // no timing line among the lines read of it so far
    Cue,        // a cue: its timing line was read, text lines follow
    Other,      // NOTE, STYLE, REGION or anything else: read past to its end
};

bool IsTimingLine(const std::string& line)
{
    return Holds(line, "-->");
}

class TWebVttFormat final : public TImportFormat {
public:
    void Filter(TImportRun& run, std::string& line) override
    {
        Block.Filter(line);
        if (line.empty())
            Kind = TWebVttBlock::Undecided;
        PastFirstLine = run.LineCount() > 1;
    }

    bool OpensEntry(const std::string& line) const override
    {
        // Only the first two lines of a block can be its timing line; in the
        // header, any line after the signature's.
        const bool mayTime = Kind == TWebVttBlock::Cue || (Kind == TWebVttBlock::Undecided && Block.Current() < 2) ||
                             (Kind == TWebVttBlock::Header && PastFirstLine);
        return mayTime && IsTimingLine(line);
    }

    void Handle(TImportRun& run, const std::string& line) override
    {
        const int position = Block.Next();
        switch (Kind) {
        case TWebVttBlock::Header:
            // The signature line's header text may hold an arrow of its own.
            if (PastFirstLine && IsTimingLine(line))
                HandleTimingLine(run, line);  // the first cue, the empty line before it missing
            break;
        case TWebVttBlock::Other:
            break;
        case TWebVttBlock::Undecided:
            if (IsTimingLine(line))
                HandleTimingLine(run, line);
            else if (position == 2)
                Kind = TWebVttBlock::Other;
            // else the cue identifier, ignored
            break;
        case TWebVttBlock::Cue:
            if (IsTimingLine(line))
                HandleTimingLine(run, line);  // the next cue, its empty line missing
            else
                run.AddText(TrimSpaces(DecodeHtmlEntities(StripTags(line))));
            break;
        }
    }

private:
    void HandleTimingLine(TImportRun& run, const std::string& line)
    {
        run.OpenEntry();
        Kind = TWebVttBlock::Cue;
        const std::size_t arrow = Pos("-->", line);
        const std::string_view start = TrimView(std::string_view(line).substr(0, arrow - 1), " \t");
        std::string_view end = TrimView(std::string_view(line).substr(arrow - 1 + 3), " \t");
        end = end.substr(0, end.find_first_of(" \t"));  // cue settings follow
        run.StoreTimes(start, end);
    }

    TBlockCounter Block;
    TWebVttBlock Kind = TWebVttBlock::Header;
    bool PastFirstLine = false;  // the line handled is not the file's first
};

}  // namespace

bool ImportWebVtt(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TWebVttFormat>(reader, target);
}

}  // namespace subtrak
