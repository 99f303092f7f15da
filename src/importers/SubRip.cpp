// SubRip (.srt): blocks separated by empty lines, each a counter line, a time
// line "start --> end" and text lines. Lines of a block are told apart only
// by their place in it; the counter itself is never read, so numbering
// faults do not matter. A line of blanks is not empty: it takes a place in
// the block. Comment lines (";") are skipped without ending a block.
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Importers.h"
#include "model/Strings.h"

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
            run.AddText(TrimSpaces(MarkLineBreaks(line)));
        }
    }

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
            run.Entry().ToFrame = -1;  // an end at frame 0 is taken for no end
    }

    TBlockCounter Block;
};

}  // namespace

bool ImportSubRip(const std::string& fileName)
{
    return ImportWith<TSubRipFormat>(fileName);
}

bool ImportSubRip(TTextReader& reader)
{
    return ImportWith<TSubRipFormat>(reader);
}

}  // namespace subtrak
