// SAMI (.smi): HTML-like markup in which every subtitle starts with a tag
// <SYNC Start=1000> whose value is a time in milliseconds, its text following
// in markup on the same line and on the lines after it. There are no end
// times: each entry ends on the frame on which the next one starts, and the
// last stays open. Everything before the first SYNC line (the head, the style
// sheet) is dropped, a line holding "</BODY" is taken and then ends the
// import. The value is cut at quotes when the line holds any (wherever they
// stand), else between "=" and ">". Errors name the line number.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

bool IsSyncLine(const std::string& line)
{
    return HoldsNoCase(line, "<SYNC") && Holds(line, "=");
}

class TSamiFormat final : public TImportFormat {
public:
    bool OpensEntry(const std::string& line) const override { return IsSyncLine(line); }

    void Handle(TImportRun& run, const std::string& line) override
    {
        if (IsSyncLine(line))
            HandleSyncLine(run, line);
        else if (run.EntryCount() > 0)
            run.AddText(StripHtml(MarkLineBreaks(line)));
        // before the first SYNC line: the document head, dropped
    }

    bool EndsRun(const std::string& line) const override { return HoldsNoCase(line, "</BODY"); }

    TErrorReport ErrorReport() const override { return TErrorReport::LineNumber; }

private:
    static void HandleSyncLine(TImportRun& run, const std::string& line)
    {
        TSubLine& entry = run.OpenEntry();

        // '<SYNC Start="3400"><P>' and '<SYNC Start=3400><P>' both give
        // '3400'. The text after the tag: '<SYNC Start=1000><P Class=ENCC>Hello'
        // is the common layout and gives 'Hello'; a tag never closed, nothing.
        const TTagValue tag = CutTagValue(line, ">");

        double from = 0;
        if (!MsToFrame(tag.Value, from, Fps)) {
            run.FailFormat();
            return;
        }
        run.StoreStart(from);
        entry.Text = StripHtml(MarkLineBreaks(tag.AfterTag));
    }
};

}  // namespace

bool ImportSami(TTextReader& reader)
{
    return ImportWith<TSamiFormat>(reader);
}

}  // namespace subtrak
