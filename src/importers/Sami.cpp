// SAMI (.smi): HTML-like markup in which every subtitle starts with a tag
// <SYNC Start=1000> whose value is a time in milliseconds, its text following
// in markup on the same line and on the lines after it. There are no end
// times: each entry ends on the frame on which the next one starts, and the
// last stays open. Everything before the first SYNC line (the head, the style
// sheet) is dropped, a line holding "</BODY" is taken and then ends the
// import. The value is cut from the SYNC tag: at quotes when it holds any,
// else between "=" and ">". Errors name the line number.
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

// The start value of a SYNC line. When the SYNC tag itself (from "<SYNC" to
// the first ">" after it, or to the line's end) holds an "=", it is cut from
// that tag alone, so a quote in a later tag ('<SYNC Start=7000><P
// Class=KRCC><font color="#FF8040">') is not taken for the value's; the text
// is what follows the tag. Otherwise the line is cut as a whole.
TTagValue CutSyncValue(std::string_view line)
{
    const std::string_view sync = line.substr(PosNoCase("<SYNC", line) - 1);
    const std::size_t close = sync.find('>');
    const std::string_view tag = sync.substr(0, close == std::string_view::npos ? close : close + 1);
    if (!Holds(tag, "="))
        return CutTagValue(line, ">");
    TTagValue cut = CutTagValue(tag, ">");
    cut.AfterTag = close == std::string_view::npos ? std::string_view() : sync.substr(close + 1);
    return cut;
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
        const TTagValue tag = CutSyncValue(line);

        TClockTime from;
        if (!run.MsToFrame(tag.Value, from)) {
            run.FailFormat();
            return;
        }
        run.StoreStart(from);
        entry.Text = StripHtml(MarkLineBreaks(tag.AfterTag));
    }
};

}  // namespace

bool ImportSami(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TSamiFormat>(reader, target);
}

}  // namespace subtrak
