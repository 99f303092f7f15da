// SubViewer (.sub): a header of bracketed tag lines ([INFORMATION], [TITLE]...,
// [SUBTITLE]), then blocks separated by empty lines, each a time line
// "start,end" followed by text lines in which "[br]" breaks a line. Bracketed
// lines are header only until the first subtitle: after it a line beginning
// with "[" is ordinary, so a text line may start with "[br]". The time line is
// split at its first comma, so a comma used as a decimal sign is a fault.
// Errors name the line number in the file.
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

class TSubViewerFormat final : public TImportFormat {
public:
    void Filter(TImportRun& run, std::string& line) override
    {
        Block.Filter(line);
        if (!line.empty() && line[0] == '[' && run.EntryCount() == 0)
            line.clear();  // a header line
        BlankComment(line);
    }

    bool OpensEntry(const std::string&) const override { return Block.AtBlockStart(); }

    void Handle(TImportRun& run, const std::string& line) override
    {
        if (Block.Next() == 1)
            HandleTimeLine(run, line);
        else
            run.AddText(TrimSpaces(MarkLineBreaks(line)));
    }

    TErrorReport ErrorReport() const override { return TErrorReport::LineNumber; }

private:
    static void HandleTimeLine(TImportRun& run, const std::string& line)
    {
        TSubLine& entry = run.OpenEntry();
        std::string_view start = line;
        std::string_view end = line;
        if (const std::size_t comma = Pos(",", line); comma > 0) {
            start = std::string_view(line).substr(0, comma - 1);
            end = std::string_view(line).substr(comma);
        }

        if (run.StoreTimes(start, end) && entry.ToFrame == 0)
            LeaveOpen(entry);
    }

    TBlockCounter Block;
};

}  // namespace

bool ImportSubViewer(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TSubViewerFormat>(reader, target);
}

}  // namespace subtrak
