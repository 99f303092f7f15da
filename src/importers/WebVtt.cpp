// WebVTT (.vtt): a header block opened by "WEBVTT", then blocks separated by
// empty lines. A cue block is an optional identifier line, a timing line
// "start --> end settings" and text lines; any block whose first two lines
// hold no "-->" (NOTE, STYLE, REGION and the like) is read past whole. Times
// may leave out the hours ("01:02.500"), and cue settings after the end time
// are ignored. Text lines lose their tags (<i>, <c.yellow>, <v Anna>, inline
// times) and then have their character references decoded; "\n" is text
// here, not a line break. A text line that holds "-->" starts the next cue,
// as WebVTT players read a file whose empty line before a cue is missing.
#include "convert/HtmlEntities.h"
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Importers.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

enum class TWebVttPhase {
    Header,      // the header block: read past
    BlockStart,  // the next line is the first of a block
    Identifier,  // the block's first line was no timing line: the second decides
    Text,        // text lines of the current cue
    Skipped,     // a block without a cue: read past to its end
};

bool IsTimingLine(const std::string& line)
{
    return Holds(line, "-->");
}

class TWebVttFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        if (line.empty())
            Phase = TWebVttPhase::BlockStart;
    }

    bool OpensEntry(const std::string& line) const override
    {
        return Phase != TWebVttPhase::Header && Phase != TWebVttPhase::Skipped && IsTimingLine(line);
    }

    void Handle(TImportRun& run, const std::string& line) override
    {
        switch (Phase) {
        case TWebVttPhase::Header:
        case TWebVttPhase::Skipped:
            break;
        case TWebVttPhase::BlockStart:
        case TWebVttPhase::Identifier:
        case TWebVttPhase::Text:
            if (IsTimingLine(line))
                HandleTimingLine(run, line);
            else if (Phase == TWebVttPhase::BlockStart)
                Phase = TWebVttPhase::Identifier;
            else if (Phase == TWebVttPhase::Identifier)
                Phase = TWebVttPhase::Skipped;
            else
                run.AddText(TrimSpaces(DecodeHtmlEntities(StripTags(line))));
            break;
        }
    }

private:
    void HandleTimingLine(TImportRun& run, const std::string& line)
    {
        run.OpenEntry();
        Phase = TWebVttPhase::Text;
        const std::size_t arrow = Pos("-->", line);
        const std::string_view start = TrimView(std::string_view(line).substr(0, arrow - 1), " \t");
        std::string_view end = TrimView(std::string_view(line).substr(arrow - 1 + 3), " \t");
        end = end.substr(0, end.find_first_of(" \t"));  // cue settings follow
        run.StoreTimes(start, end);
    }

    TWebVttPhase Phase = TWebVttPhase::Header;
};

}  // namespace

bool ImportWebVtt(const std::string& fileName)
{
    return ImportWith<TWebVttFormat>(fileName);
}

bool ImportWebVtt(TTextReader& reader)
{
    return ImportWith<TWebVttFormat>(reader);
}

}  // namespace subtrak
