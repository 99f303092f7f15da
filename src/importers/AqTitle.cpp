// AQTitle (.aqt): blocks opened by a marker line "-->> 000025" that gives the
// start frame directly, followed by the text lines shown from that frame on.
// Being frames already, the numbers need no frame rate and are stored as
// written (a fraction or a sign stays). A subtitle lasts until the next
// marker, so each marker also ends the entry before it; the last entry stays
// open. A marker may stand anywhere in a line, and lines before the first
// marker (a header, a title) are dropped. Errors name the line number.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"
#include "model/MessageServices.h"

namespace subtrak {

namespace {

// The number part of a marker line: what follows its first "-->>", trimmed.
std::string_view FrameTextOf(std::string_view line)
{
    return TrimView(line.substr(Pos("-->>", line) - 1 + 4));
}

enum class TAqTitlePhase {
    BeforeFirstMarker,  // header lines: dropped
    Marker,             // the line just read holds "-->>"
    Text,               // text lines of the current entry
};

class TAqTitleFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        BlankComment(line);
        // Tested after the comment rule: a comment holding "-->>" is no marker.
        if (Holds(line, "-->>"))
            Phase = TAqTitlePhase::Marker;
    }

    bool OpensEntry(const std::string&) const override { return Phase == TAqTitlePhase::Marker; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        switch (Phase) {
        case TAqTitlePhase::BeforeFirstMarker:
            break;
        case TAqTitlePhase::Marker:
            HandleMarker(run, line);
            break;
        case TAqTitlePhase::Text:
            run.AddText(TrimSpaces(MarkLineBreaks(line)));
            break;
        }
    }

    TErrorReport ErrorReport() const override { return TErrorReport::LineNumber; }

    void ReportFormatError(const TImportRun& run) override
    {
        // The failing marker is still the current line.
        run.ImportTarget().Messages.SetStatusText("Invalid frame number format: \"" + std::string(FrameTextOf(run.Line())) + "\"");
        TImportFormat::ReportFormatError(run);
    }

private:
    void HandleMarker(TImportRun& run, const std::string& line)
    {
        run.OpenEntry();
        Phase = TAqTitlePhase::Text;
        const TParsedReal frame = ParseReal(FrameTextOf(line));
        if (frame.ErrorPosition != 0) {
            run.FailFormat();
            return;
        }
        run.StoreStart(frame.Value);
    }

    TAqTitlePhase Phase = TAqTitlePhase::BeforeFirstMarker;
};

}  // namespace

bool ImportAqTitle(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TAqTitleFormat>(reader, target);
}

}  // namespace subtrak
