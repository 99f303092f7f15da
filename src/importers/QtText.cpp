// QTtext (.txt): a header of brace directives ({QTtext} {font:Tahoma} ...),
// then time stamps "[00:00:01.00]" on lines of their own, each followed by the
// text lines shown from that time on. A subtitle lasts until the next stamp,
// so each stamp also ends the entry before it; the last entry stays open.
// A stamp is any line that begins with "[" and holds ":" and "]" (so a text
// line "[Anna]: Hello" is taken for one and fails); anything after its "]" is
// dropped. Brace directives inside text lines are removed. A line holding
// "[END]" in any case ends the import and adds nothing. Errors name the line
// number.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

enum class TQtTextPhase {
    BeforeFirstStamp,  // header lines: dropped
    Stamp,             // the line just read is a time stamp
    Text,              // text lines of the current entry
};

bool IsEndMarker(const std::string& line)
{
    return HoldsNoCase(line, "[END]");
}

class TQtTextFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        BlankComment(line);
        if (!line.empty() && line[0] == '[' && Holds(line, ":") && Holds(line, "]"))
            Phase = TQtTextPhase::Stamp;
    }

    bool OpensEntry(const std::string& line) const override
    {
        return Phase == TQtTextPhase::Stamp && !IsEndMarker(line);
    }

    void Handle(TImportRun& run, const std::string& line) override
    {
        if (IsEndMarker(line))
            return;  // EndsRun stops the import right after it
        switch (Phase) {
        case TQtTextPhase::BeforeFirstStamp:
            break;
        case TQtTextPhase::Stamp:
            HandleStamp(run, line);
            break;
        case TQtTextPhase::Text:
            run.AddText(StripBraces(MarkLineBreaks(line)));
            break;
        }
    }

    bool EndsRun(const std::string& line) const override { return IsEndMarker(line); }

    TErrorReport ErrorReport() const override { return TErrorReport::LineNumber; }

private:
    void HandleStamp(TImportRun& run, const std::string& line)
    {
        run.OpenEntry();
        Phase = TQtTextPhase::Text;
        // The stamp begins with "[" and holds a "]", so the time is what stands
        // between them; text after the "]" is dropped.
        const std::string_view time = std::string_view(line).substr(1, Pos("]", line) - 2);

        TClockTime from;
        if (!run.TimeToFrame(time, from)) {
            run.FailFormat();
            return;
        }
        run.StoreStart(from);
    }

    TQtTextPhase Phase = TQtTextPhase::BeforeFirstStamp;
};

}  // namespace

bool ImportQtText(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TQtTextFormat>(reader, target);
}

}  // namespace subtrak
