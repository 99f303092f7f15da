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
#include "importers/Formats.h"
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

    TErrorReport ErrorReport() const override { return TErrorReport::LineNumber; }

private:
    static void HandleTimeLine(TImportRun& run, const std::string& line)
    {
        TSubLine& entry = run.OpenEntry();

        // The value stops at "/" too ('<time begin=0:00:01.0/>'). The text
        // after the tag; a line that never closes its tag keeps all of the
        // rest, value included.
        const TTagValue tag = CutTagValue(line, "/>");
        const std::string_view ownText = tag.TagClosed ? tag.AfterTag : tag.Rest;

        TClockTime from;
        if (!run.TimeToFrame(tag.Value, from)) {
            run.FailFormat();
            return;
        }
        run.StoreStart(from);
        entry.Text = StripHtml(MarkLineBreaks(ownText));
    }
};

}  // namespace

bool ImportRealText(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TRealTextFormat>(reader, target);
}

}  // namespace subtrak
