// JACOsub (.jss): one subtitle per line, "start end {directive} text", the
// line break inside a text written "\n". A line is a subtitle line only when
// a colon (of the start time) comes first and a brace group follows far
// enough on to leave room for two times; headers ("#...") and comments are
// read past without a rule of their own. Only the first brace group is the
// directive; further groups belong to the text.
#include <algorithm>

#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

bool IsJacoSubLine(std::string_view line)
{
    const std::size_t colon = Pos(":", line);
    const std::size_t open = Pos("{", line);
    const std::size_t close = Pos("}", line);
    return colon >= 2 && open > colon && open >= 12 && close > open;
}

namespace {

class TJacoSubFormat final : public TImportFormat {
public:
    bool Qualifies(const std::string& line) const override { return IsJacoSubLine(line); }

    bool OpensEntry(const std::string&) const override { return true; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        run.OpenEntry();
        std::string_view start = line;
        std::string_view rest = line;
        if (const std::size_t blank = Pos(" ", line); blank > 0) {
            start = start.substr(0, blank - 1);
            rest = rest.substr(blank);
        }
        // Several blanks may stand between the two times.
        rest = TrimView(rest);

        // The end time stops at a blank or directly at the directive.
        const std::size_t blank = Pos(" ", rest);
        const std::size_t open = Pos("{", rest);
        const std::size_t cut = (blank > 0 && open > 0) ? std::min(blank, open) : std::max(blank, open);
        const std::string_view end = cut > 0 ? rest.substr(0, cut - 1) : rest;
        const std::string_view text = rest.substr(Pos("}", rest));

        if (run.StoreTimes(start, end))
            run.Entry().Text = TrimSpaces(MarkLineBreaks(text));
    }
};

}  // namespace

bool ImportJacoSub(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TJacoSubFormat>(reader, target);
}

}  // namespace subtrak
