// MicroDVD (.sub, .txt): one subtitle per line, "{start}{end}text", the
// times in frames of the film the file was made for, "|" between the text's
// lines. An empty end ("{851}{}") leaves the subtitle open. A first line
// "{1}{1}23.976" names that film's rate and is no subtitle. Codes such as
// "{y:i}" (italics), "{c:$0000FF}" (colour) or "{f:Arial}" style the text
// and are left out of it; "|" and everything else is kept. Frames are kept
// as stored, so that the table is the file. Every other line (an empty one,
// a comment) is read past, as players read past it.
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/LineScan.h"
#include "model/SubTable.h"
#include "model/TextLines.h"

namespace subtrak {

namespace {

struct TMicroDvdLine {
    std::string_view Start;
    std::string_view End;  // empty for an open end
    std::string_view Text;
};

// After blanks, "{", an optional "-", digits, "}{", optionally an optional
// "-" and digits, "}".
bool ReadMicroDvdLine(std::string_view line, TMicroDvdLine& read)
{
    std::string_view rest = line;
    if (!(SkipBlanksAndTabs(rest) && Skip(rest, "{") && SkipSignedDigits(rest, read.Start, 1) && Skip(rest, "}{") &&
          SkipSignedDigits(rest, read.End, 0) && Skip(rest, "}")))
        return false;
    read.Text = rest;
    return true;
}

// The text without its style codes: "{", a letter, ":", anything up to "}".
std::string WithoutCodes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '{' && at + 2 < text.size() && IsAsciiLetter(text[at + 1]) && text[at + 2] == ':') {
            const std::size_t close = text.find('}', at);
            if (close != std::string_view::npos) {
                at = close + 1;
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

// The rate a "{1}{1}23.976" line names; nothing for any other line.
std::optional<double> RateOfLine(const TMicroDvdLine& read)
{
    if (read.Start != "1" || read.End != "1")
        return std::nullopt;
    const TParsedReal rate = ParseFrameRate(TrimSpaces(read.Text));
    if (rate.ErrorPosition != 0 || !(rate.Value > 0))
        return std::nullopt;
    return rate.Value;
}

class TMicroDvdFormat final : public TImportFormat {
public:
    bool Qualifies(const std::string& line) const override
    {
        TMicroDvdLine read;
        return ReadMicroDvdLine(line, read);
    }

    bool OpensEntry(const std::string& line) const override { return !(First && RateLine(line)); }

    void Handle(TImportRun& run, const std::string& line) override
    {
        const bool first = First;
        First = false;
        TMicroDvdLine read;
        ReadMicroDvdLine(line, read);
        if (first && RateOfLine(read))
            return;
        TSubLine& entry = run.OpenEntry();
        entry.FromFrame = ParseReal(read.Start).Value;
        entry.ToFrame = read.End.empty() ? -1 : ParseReal(read.End).Value;
        entry.Text = WithoutCodes(read.Text);
    }

private:
    static bool RateLine(const std::string& line)
    {
        TMicroDvdLine read;
        return ReadMicroDvdLine(line, read) && RateOfLine(read);
    }

    bool First = true;  // no line qualified before this one
};

}  // namespace

bool ImportMicroDvd(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TMicroDvdFormat>(reader, target);
}

std::optional<double> MicroDvdFileRate(TTextReader& reader)
{
    std::string line;
    TMicroDvdLine read;
    while (!reader.Eof() && reader.ReadLine(line))
        if (ReadMicroDvdLine(line, read))
            return RateOfLine(read);
    return std::nullopt;
}

}  // namespace subtrak
