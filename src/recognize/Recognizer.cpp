#include "recognize/Recognizer.h"

#include <algorithm>
#include <span>
#include <utility>

#include "model/LineScan.h"
#include "model/Strings.h"
#include "model/TextLines.h"

namespace subtrak {

namespace {

// Sampling keeps only lines that can tell formats apart: comment lines,
// bracketed headers without a colon and markup lines are dropped, except the
// lines the SubViewer, SAMI, QTtext and RealText tests look for.
bool IsDropped(const std::string& line)
{
    if (line[0] == ';' || line[0] == '#')
        return true;
    if (Holds(line, "[") && !HoldsNoCase(line, "[SUBTITLE]") && !Holds(line, ":"))
        return true;
    if (Holds(line, "<") && !HoldsNoCase(line, "<SAMI>") && !HoldsNoCase(line, "<TIME"))
        return true;
    return false;
}

// A WebVTT file names itself on its first line: "WEBVTT" alone or followed
// by a blank or a tab and a header text.
bool IsWebVttSignature(const std::string& line)
{
    return line.starts_with("WEBVTT") && (line.size() == 6 || line[6] == ' ' || line[6] == '\t');
}

// A TMPlayer line begins with its time: colons after hours, minutes and
// seconds, with two-digit or one-digit hours.
bool HasTmPlayerPrefix(const std::string& line)
{
    if (line.size() < 9)
        return false;
    return (line[2] == ':' && line[5] == ':' && line[8] == ':') || (line[1] == ':' && line[4] == ':' && line[7] == ':');
}

// A script's header line naming its version: "ScriptType:" (blanks before
// it allowed, any letter case) and the version after the colon, blanks at
// its ends and letter case ignored.
bool IsScriptType(std::string_view line, std::string_view version)
{
    const std::string_view header = SkipBlanks(line);
    return StartsWithNoCase(header, "SCRIPTTYPE:") && UpperCase(TrimBlanks(header.substr(11))) == version;
}

bool IsAdvancedSsaScriptType(const std::string& line)
{
    return IsScriptType(line, "V4.00+");
}

bool IsSsaScriptType(const std::string& line)
{
    return IsScriptType(line, "V4.00");
}

// An Advanced Sub Station Alpha script names its version in its header
// ("ScriptType: v4.00+"); its dialogue lines begin with a layer number
// ("Dialogue: 0,0:00:01.00,...") where Sub Station Alpha has "Marked=".
bool IsAdvancedSsa(const std::string& line)
{
    if (IsAdvancedSsaScriptType(line))
        return true;
    if (!StartsWithNoCase(line, "DIALOGUE:"))
        return false;
    std::string_view rest = SkipBlanks(std::string_view(line).substr(9));
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0)
        return false;
    rest = SkipBlanks(rest.substr(digits));
    return !rest.empty() && rest[0] == ',';
}

// "h:mm:ss,ttt": hours of any length, a "," or "." and one to three digits.
bool SkipSubRipTime(std::string_view& rest)
{
    const auto isDecimalSign = [](char c) { return c == ',' || c == '.'; };
    return Skip(rest, 1, AnyCount, IsDigitChar) && Skip(rest, ":") && Skip(rest, 2, 2, IsDigitChar) &&
           Skip(rest, ":") && Skip(rest, 2, 2, IsDigitChar) && Skip(rest, 1, 1, isDecimalSign) &&
           Skip(rest, 1, 3, IsDigitChar);
}

// A SubRip time line: "00:00:01,000 --> 00:00:03,000", blanks or tabs
// before it and, any number of them, around the arrow
// ("00:00:01,000-->00:00:03,000" too, as players read it), and after the
// end time nothing or a blank or tab and anything (display coordinates).
bool IsSubRipTimeLine(const std::string& line)
{
    std::string_view rest = line;
    return SkipBlanksAndTabs(rest) && SkipSubRipTime(rest) && SkipBlanksAndTabs(rest) && Skip(rest, "-->") &&
           SkipBlanksAndTabs(rest) && SkipSubRipTime(rest) && (rest.empty() || IsBlankOrTab(rest[0]));
}

// "h:mm:ss.t": hours of any length and one to three digits after the point.
bool SkipSubViewerTime(std::string_view& rest)
{
    return Skip(rest, 1, AnyCount, IsDigitChar) && Skip(rest, ":") && Skip(rest, 2, 2, IsDigitChar) &&
           Skip(rest, ":") && Skip(rest, 2, 2, IsDigitChar) && Skip(rest, ".") && Skip(rest, 1, 3, IsDigitChar);
}

// A SubViewer time line, the whole line: "0:00:01.000,0:00:03.000", blanks
// or tabs around either time and the comma. A YouTube caption file (.sbv) is
// SubViewer's subtitle section alone, and its time lines are these.
bool IsSubViewerTimeLine(const std::string& line)
{
    std::string_view rest = line;
    return SkipBlanksAndTabs(rest) && SkipSubViewerTime(rest) && SkipBlanksAndTabs(rest) && Skip(rest, ",") &&
           SkipBlanksAndTabs(rest) && SkipSubViewerTime(rest) && SkipBlanksAndTabs(rest) && rest.empty();
}

// A line test over a stored line and the one after it ("" for none).
using TLineTest = bool (*)(const std::string& line, const std::string& next);

// How much a passing test says: a strong test passes on a format's own
// marker; a weak one on a shape that other files take by chance.
enum class TStrength { Strong, Weak };

struct TLineRule {
    TLineTest Test;
    TSubFormat Format;
    TStrength Strength;
};

using L = const std::string&;

// The line tests in the order that decides between them; on one line the
// first test that passes wins, and the first line with a passing test
// decides.
constexpr TLineRule LineRules[] = {
    // A QTtext file announces itself in its header line, which would
    // otherwise pass the MicroDVD test as a line of brace groups.
    {[](L line, L) { return HoldsNoCase(line, "{QTTEXT}"); }, sfQtText, TStrength::Strong},
    {[](L line, L) { return Holds(line, "-->>"); }, sfAqTitle, TStrength::Strong},
    {[](L line, L next) { return line == "1" && Holds(next, ":") && Holds(next, "-->"); }, sfSubRip,
     TStrength::Strong},
    {[](L line, L) { return HoldsNoCase(line, "[SUBTITLE]"); }, sfSubViewer, TStrength::Strong},
    {[](L line, L) { return IsSsaDialogueLine(line); }, sfSsa, TStrength::Strong},
    {[](L line, L) { return HoldsNoCase(line, "<SAMI>"); }, sfSami, TStrength::Strong},
    // Any line with a bracket and a colon: a title such as "[Group] Show",
    // a sound cue "[Music]" in a line with times.
    {[](L line, L) { return Holds(line, "[") && Holds(line, ":") && Holds(line, "]"); }, sfQtText, TStrength::Weak},
    {[](L line, L) { return HoldsNoCase(line, "<TIME"); }, sfRealText, TStrength::Strong},
    // Any line with a colon and a brace group after it, such as a script's
    // dialogue line with an override block.
    {[](L line, L) { return IsJacoSubLine(line); }, sfJacoSub, TStrength::Weak},
    // Any line with a brace group.
    {[](L line, L) { const std::size_t open = Pos("{", line); return open > 0 && Pos("}", line) > open; }, sfMicroDvd,
     TStrength::Weak},
};

// A file's own lines that outrank a weak test, or stand where none passed:
// a script's header or dialogue line passes the weak tests by chance
// ("Title: [Group] Show", a "[Music]" cue, an override block), and a SubRip
// file numbered from elsewhere than 1, or not at all, still has its time
// lines. Each is looked for on the tested lines (1 to 49); the first kind
// found on any of them decides, in this order.
struct TEvidence {
    bool (*Test)(const std::string& line);
    TSubFormat Format;
};

constexpr TEvidence ScriptEvidence[] = {
    {IsAdvancedSsa, sfAdvancedSsa},
    // A Sub Station Alpha script whose dialogue lines stand past the sample
    // behind long style lists still names its version.
    {IsSsaScriptType, sfSsa},
    // A script's dialogue line is no SubRip time line.
    {IsSubRipTimeLine, sfSubRip},
};

// Then the lines of the evidence sample, which no drop rule thinned: every
// line of these formats holds "[" or "<", and a TTML document or a short
// MPL2 file may be one line long. Most specific first; a file rarely holds
// two kinds. Each is strict enough never to pass on a file of the formats
// above: TTML must be declared, not named; the SubViewer line needs two
// whole times; MPL2 two bracketed numbers at the very start; LRC a text
// after its stamps (QTtext writes its stamps on lines of their own).
constexpr TEvidence SampleEvidence[] = {
    {[](L line) { return DeclaresTtmlNamespace(line); }, sfTtml},
    {IsSubViewerTimeLine, sfSubViewer},
    {[](L line) { return IsMpl2Line(line); }, sfMpl2},
    {[](L line) { return IsLrcLineWithText(line); }, sfLrc},
};

std::span<const std::string> TestedLines(const std::vector<std::string>& sample)
{
    return std::span(sample).first(std::min<std::size_t>(sample.size(), SampleSlots - 1));
}

struct TDecision {
    TSubFormat Format = sfUnrecognized;
    TStrength Strength = TStrength::Weak;
};

TDecision DecideLines(const std::vector<std::string>& sample)
{
    static const std::string Empty;
    // Slot 50 is only ever looked at as the successor of slot 49.
    const std::span<const std::string> tested = TestedLines(sample);
    for (std::size_t k = 0; k < tested.size(); ++k) {
        const std::string& next = k + 1 < sample.size() ? sample[k + 1] : Empty;
        for (const TLineRule& rule : LineRules)
            if (rule.Test(tested[k], next))
                return {rule.Format, rule.Strength};
    }
    return {};
}

TSubFormat FindEvidence(std::span<const TEvidence> kinds, std::span<const std::string> lines)
{
    for (const TEvidence& kind : kinds)
        if (std::any_of(lines.begin(), lines.end(), kind.Test))
            return kind.Format;
    return sfUnrecognized;
}

}  // namespace

TSubFormat RecognizeSample(const std::vector<std::string>& sample, const std::vector<std::string>& evidence)
{
    // Before the TMPlayer test, which such a line never passes, and before
    // the line tests: a WebVTT file with numbered cues would pass the
    // SubRip test on its first cue.
    if (!sample.empty() && IsWebVttSignature(sample[0]))
        return sfWebVtt;
    if (!sample.empty() && HasTmPlayerPrefix(sample[0]))
        return sfTmPlayer;
    const TDecision decision = DecideLines(sample);
    if (decision.Strength == TStrength::Strong) {
        // Older writers put "Marked=0" on the dialogue lines of an Advanced
        // SSA script too; its header still says which it is, and its layout
        // is read only by the Advanced SSA importer.
        if (decision.Format == sfSsa && std::ranges::any_of(TestedLines(sample), IsAdvancedSsaScriptType))
            return sfAdvancedSsa;
        return decision.Format;
    }
    if (const TSubFormat found = FindEvidence(ScriptEvidence, TestedLines(sample)); found != sfUnrecognized)
        return found;
    if (const TSubFormat found = FindEvidence(SampleEvidence, evidence); found != sfUnrecognized)
        return found;
    return decision.Format;
}

TSubFormat RecognizeFormat(const std::string& fileName)
{
    return RecognizeFile(fileName).Format;
}

TSubFormat RecognizeFormat(TTextReader& reader)
{
    return RecognizeReader(reader).Format;
}

TRecognition RecognizeFile(const std::string& fileName)
{
    TTextReader reader;
    if (!reader.Open(fileName))
        return {sfUnrecognized, true};
    return RecognizeReader(reader);
}

TRecognition RecognizeReader(TTextReader& reader)
{
    // Both samples in one pass: the accepted lines, and the first lines that
    // are not empty, the file's last line included.
    std::vector<std::string> sample;
    std::vector<std::string> evidence;
    std::string line;
    bool readFailed = false;
    while ((sample.size() < SampleSlots || evidence.size() < SampleSlots) && !reader.Eof()) {
        if (!reader.ReadLine(line)) {
            readFailed = true;
            break;
        }
        if (line.empty())
            continue;
        // The line that stands last in the file is never sampled: only a
        // line with something after it counts. Dropped lines count as empty.
        const bool sampled = sample.size() < SampleSlots && !IsDropped(line) && !reader.Eof();
        if (evidence.size() < SampleSlots) {
            if (sampled)
                evidence.push_back(line);
            else
                evidence.push_back(std::move(line));  // a line may be megabytes long
        }
        if (sampled)
            sample.push_back(std::move(line));
    }
    reader.Close();
    if (readFailed)
        return {sfUnrecognized, true};
    return {RecognizeSample(sample, evidence), false};
}

}  // namespace subtrak
