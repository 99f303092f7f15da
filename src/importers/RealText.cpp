// RealText (.rt): HTML-like markup inside a <window> element; every subtitle
// starts with a tag <time begin="0:00:01.0"/> whose first value is a clock
// time, its text following the tag on the same line and on the lines after
// it. Only that first value is read (an end="..." is ignored): each entry
// ends on the frame on which the next one starts, and the last stays open.
// Everything before the first time line is dropped, a line holding
// "</WINDOW" is taken and then ends the import. The value is cut at quotes
// when the line holds any (wherever they stand), else between "=" and the
// first "/" or ">". Errors name the line number.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Importers.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

bool IsTimeLine(const std::string& line)
{
    return HoldsNoCase(line, "<TIME") && Holds(line, "=");
}

class TRealTextFormat final : public TImportFormat {
public:
    bool OpensEntry(const std::string& line) const override { return IsTimeLine(line); }

    void Handle(TImportRun& run, const std::string& line) override
    {
        if (IsTimeLine(line))
            HandleTimeLine(run, line);
        else if (run.EntryCount() > 0)
            run.AddText(StripHtml(MarkLineBreaks(line)));
        // before the first time line: the window's opening tag, dropped
    }

    bool EndsRun(const std::string& line) const override { return HoldsNoCase(line, "</WINDOW"); }

    void ReportFormatError(const TImportRun& run) override
    {
        ReportLineError(run.LineCount(), run.Line());
    }

private:
    static void HandleTimeLine(TImportRun& run, const std::string& line)
    {
        TSubLine& entry = run.OpenEntry();

        // A line without quotes always holds "=".
        std::size_t cut = Pos("\"", line);
        if (cut == 0)
            cut = Pos("=", line);
        const std::string_view rest = std::string_view(line).substr(cut);

        std::size_t valueEnd = Pos("\"", rest);
        if (valueEnd == 0)
            valueEnd = Pos("/", rest);
        if (valueEnd == 0)
            valueEnd = Pos(">", rest);
        const std::string_view value = valueEnd > 0 ? rest.substr(0, valueEnd - 1) : rest;

        // The text after the tag; a line that never closes its tag keeps all
        // of the rest, value included.
        const std::size_t tagEnd = Pos(">", rest);
        const std::string_view ownText = tagEnd > 0 ? rest.substr(tagEnd) : rest;

        double from = 0;
        if (!TimeToFrame(value, from, Fps)) {
            run.FailFormat();
            return;
        }
        run.StoreStart(from);
        entry.Text = StripHtml(MarkLineBreaks(ownText));
    }
};

}  // namespace

bool ImportRealText(const std::string& fileName)
{
    TRealTextFormat format;
    return RunImport(fileName, format);
}

}  // namespace subtrak
