// Advanced Sub Station Alpha (.ass, "ScriptType: v4.00+"): the script that
// current subtitle editors write. As in Sub Station Alpha only the dialogue
// lines are taken, one whole subtitle each, but their comma-separated
// fields are named by the Format line of the [Events] section, so the times
// are found by name and the text is the last field, commas and all. A Format
// line that does not name Start and End and end with Text could not be
// read, and is passed over. "Comment:" events and every other line are read
// past. A dialogue line with fewer fields than the layout, or with a time
// that cannot be read, stops the import with its subtitle number. Texts
// lose their vector drawings ("{\p1}m 0 0 l ...{\p0}") and their override
// blocks ("{\i1}"), which MicroDVD players would take for their own brace
// codes; hard spaces "\h" become blanks.
#include <vector>

#include "convert/AssCleanup.h"
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

enum class TAssSection {
    Other,   // header, styles, fonts, graphics...: Format lines there are the styles'
    Events,  // from an "[Events]" line to the next line that begins with "["
};

// Where the times stand among the fields of a dialogue line (0-based), and
// how many fields it has; the text is always the last.
struct TEventLayout {
    std::size_t Fields;
    std::size_t Start;
    std::size_t End;
};

// Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text.
constexpr TEventLayout DefaultLayout{10, 1, 2};

bool IsEventsHeader(std::string_view line)
{
    const std::string_view header = TrimBlanks(line);
    return header.size() == 8 && StartsWithNoCase(header, "[EVENTS]");
}

// The layout a Format line names ("Layer, Start, End, ..., Text", any letter
// case, blanks around the names), when it names Start and End and ends with
// Text; otherwise `layout` stays as it was.
bool ReadLayout(std::string_view names, TEventLayout& layout)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = names.find(',');
        fields.push_back(TrimBlanks(names.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        names.remove_prefix(comma + 1);
    }
    const auto named = [&](std::string_view name, std::size_t& index) {
        for (index = 0; index + 1 < fields.size(); ++index) {
            if (fields[index].size() == name.size() && StartsWithNoCase(fields[index], name))
                return true;
        }
        return false;
    };
    const std::string_view last = fields.back();
    TEventLayout read{fields.size(), 0, 0};
    if (!(last.size() == 4 && StartsWithNoCase(last, "TEXT")) || !named("START", read.Start) || !named("END", read.End))
        return false;
    layout = read;
    return true;
}

// The text of an event as a MicroDVD line can carry it.
std::string CleanText(std::string_view text)
{
    return StripBraces(MarkHardSpaces(MarkLineBreaks(DropDrawings(text))));
}

class TAdvancedSsaFormat final : public TImportFormat {
public:
    void Filter(TImportRun&, std::string& line) override
    {
        if (IsEventsHeader(line)) {
            Section = TAssSection::Events;
        } else if (!line.empty() && line[0] == '[') {
            Section = TAssSection::Other;
        } else if (Section == TAssSection::Events) {
            // A later Format line replaces an earlier one; one that cannot
            // be read leaves the layout as it was.
            if (const std::string_view head = SkipBlanks(line); StartsWithNoCase(head, "FORMAT:"))
                ReadLayout(head.substr(7), Layout);
        }
    }

    bool Qualifies(const std::string& line) const override
    {
        return StartsWithNoCase(SkipBlanks(line), "DIALOGUE:");
    }

    bool OpensEntry(const std::string&) const override { return true; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        run.OpenEntry();
        std::string_view rest = SkipBlanks(std::string_view(line).substr(Pos(":", line)));
        std::string_view start;
        std::string_view end;
        // Only the first Fields - 1 commas separate fields: the text may hold
        // commas of its own.
        for (std::size_t field = 0; field + 1 < Layout.Fields; ++field) {
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) {
                run.FailFormat();  // too few fields for the layout
                return;
            }
            if (field == Layout.Start)
                start = rest.substr(0, comma);
            if (field == Layout.End)
                end = rest.substr(0, comma);
            rest.remove_prefix(comma + 1);
        }
        if (run.StoreTimes(start, end))
            run.Entry().Text = CleanText(rest);
    }

private:
    TAssSection Section = TAssSection::Other;
    TEventLayout Layout = DefaultLayout;
};

}  // namespace

bool ImportAdvancedSsa(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TAdvancedSsaFormat>(reader, target);
}

}  // namespace subtrak
