// Sub Station Alpha (.ssa, v4): a script of many kinds of lines, of which
// only the dialogue lines are taken. Each carries one whole subtitle as
// comma-separated fields: "Dialogue: Marked=0,start,end", six more fields
// (style, name, three margins, effect) and the text, which may hold commas
// of its own and marks its line breaks with "\N". Every other line, header,
// style or comment, is read past. A line is a dialogue line only when its
// "Marked=" field stands after the label and is followed by at least two
// characters before the first colon of the start time; the later "Dialogue:
// 0,..." layout has no "Marked=" field and is not taken.
#include "convert/TextCleanup.h"
#include "importers/ImporterFrame.h"
#include "importers/Formats.h"
#include "model/Strings.h"

namespace subtrak {

bool IsSsaDialogueLine(std::string_view line)
{
    // Room for the nine characters of "DIALOGUE:" before "Marked=".
    return HoldsNoCase(line, "DIALOGUE:") && PosNoCase("MARKED=", line) >= 10;
}

namespace {

class TSsaFormat final : public TImportFormat {
public:
    bool Qualifies(const std::string& line) const override
    {
        // In what follows the "M" of "Marked=" ("ARKED=0,0:00:...") the first
        // colon, that of the start time, must stand at its 9th character or
        // later.
        return IsSsaDialogueLine(line) && Pos(":", std::string_view(line).substr(PosNoCase("MARKED=", line))) >= 9;
    }

    bool OpensEntry(const std::string&) const override { return true; }

    void Handle(TImportRun& run, const std::string& line) override
    {
        run.OpenEntry();
        std::string_view rest = line;
        DropField(rest);  // the label and the marked field
        const std::string_view start = TakeField(rest);
        const std::string_view end = TakeField(rest);
        // Style, name, three margins and effect; commas after them belong to
        // the text.
        for (int field = 0; field < 6 && Holds(rest, ","); ++field)
            DropField(rest);

        if (run.StoreTimes(start, end))
            run.Entry().Text = TrimSpaces(MarkLineBreaks(rest));
    }

private:
    // Drops everything up to and including the first comma; nothing when
    // there is none.
    static void DropField(std::string_view& rest) { rest.remove_prefix(Pos(",", rest)); }

    // The field before the next comma, which is dropped with it. Without a
    // comma the field is the whole rest and nothing is dropped, so a line
    // that ends after its start time gives that time as start, end and text.
    static std::string_view TakeField(std::string_view& rest)
    {
        const std::size_t comma = Pos(",", rest);
        if (comma == 0)
            return rest;
        const std::string_view field = rest.substr(0, comma - 1);
        rest.remove_prefix(comma);
        return field;
    }
};

}  // namespace

bool ImportSsa(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TSsaFormat>(reader, target);
}

}  // namespace subtrak
