#include "recognize/Recognizer.h"

#include <algorithm>
#include <utility>

#include "model/Strings.h"
#include "model/TextLines.h"
#include "model/MessageServices.h"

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

// An Advanced Sub Station Alpha script names its version in its header
// ("ScriptType: v4.00+"); its dialogue lines begin with a layer number
// ("Dialogue: 0,0:00:01.00,...") where Sub Station Alpha has "Marked=".
bool IsAdvancedSsa(const std::string& line)
{
    if (const std::string_view header = SkipBlanks(line); StartsWithNoCase(header, "SCRIPTTYPE:"))
        return UpperCase(TrimBlanks(header.substr(11))) == "V4.00+";
    if (!StartsWithNoCase(line, "DIALOGUE:"))
        return false;
    std::string_view rest = SkipBlanks(std::string_view(line).substr(9));
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0)
        return false;
    rest = SkipBlanks(rest.substr(digits));
    return !rest.empty() && rest[0] == ',';
}

bool IsMicroDvd(const std::string& line)
{
    const std::size_t open = Pos("{", line);
    return open > 0 && Pos("}", line) > open;
}

// Passes over what `take` accepts at the front of `rest`, at most `most`
// characters; false when fewer than `least` stood there.
template <class TTake>
bool Skip(std::string_view& rest, std::size_t least, std::size_t most, TTake take)
{
    std::size_t n = 0;
    while (n < rest.size() && n < most && take(rest[n]))
        ++n;
    rest.remove_prefix(n);
    return n >= least;
}

// Passes over `piece` at the front of `rest`; false when it does not stand there.
bool Skip(std::string_view& rest, std::string_view piece)
{
    if (!rest.starts_with(piece))
        return false;
    rest.remove_prefix(piece.size());
    return true;
}

constexpr std::size_t AnyCount = std::string_view::npos;

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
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
// before it and around the arrow, and after the end time nothing or a blank
// or tab and anything (display coordinates).
bool IsSubRipTimeLine(const std::string& line)
{
    std::string_view rest = line;
    return Skip(rest, 0, AnyCount, IsBlankOrTab) && SkipSubRipTime(rest) && Skip(rest, 1, AnyCount, IsBlankOrTab) &&
           Skip(rest, "-->") && Skip(rest, 1, AnyCount, IsBlankOrTab) && SkipSubRipTime(rest) &&
           (rest.empty() || IsBlankOrTab(rest[0]));
}

// What a line test decides, and how much that says: a strong test passes on
// a format's own marker; a weak one on a shape that other files take by
// chance.
struct TDecision {
    TSubFormat Format = sfUnrecognized;
    bool Weak = false;
};

// The line tests in the order that decides between them; on one line the
// first test that passes wins. `next` is the stored line after `line`
// (empty when there is none).
TDecision TestLine(const std::string& line, const std::string& next)
{
    // A QTtext file announces itself in its header line, which would
    // otherwise pass the MicroDVD test as a line of brace groups.
    if (HoldsNoCase(line, "{QTTEXT}"))
        return {sfQtText};
    if (Holds(line, "-->>"))
        return {sfAqTitle};
    if (line == "1" && Holds(next, ":") && Holds(next, "-->"))
        return {sfSubRip};
    if (HoldsNoCase(line, "[SUBTITLE]"))
        return {sfSubViewer};
    if (IsSsaDialogueLine(line))
        return {sfSsa};
    if (HoldsNoCase(line, "<SAMI>"))
        return {sfSami};
    // Any line with a bracket and a colon: a title such as "[Group] Show",
    // a sound cue "[Music]" in a line with times.
    if (Holds(line, "[") && Holds(line, ":") && Holds(line, "]"))
        return {sfQtText, true};
    if (HoldsNoCase(line, "<TIME"))
        return {sfRealText};
    // Any line with a colon and a brace group after it, such as a script's
    // dialogue line with an override block.
    if (IsJacoSubLine(line))
        return {sfJacoSub, true};
    // Any line with a brace group.
    if (IsMicroDvd(line))
        return {sfMicroDvd, true};
    return {};
}

TDecision DecideLines(const std::vector<std::string>& sample)
{
    static const std::string Empty;
    // Slot 50 is only ever looked at as the successor of slot 49.
    const std::size_t tested = std::min<std::size_t>(sample.size(), SampleSlots - 1);
    for (std::size_t k = 0; k < tested; ++k) {
        const std::string& next = k + 1 < sample.size() ? sample[k + 1] : Empty;
        const TDecision decision = TestLine(sample[k], next);
        if (decision.Format != sfUnrecognized)
            return decision;
    }
    return {};
}

// Whether any of the tested lines (1 to 49) passes `test`.
bool AnyTested(const std::vector<std::string>& sample, bool (*test)(const std::string&))
{
    const std::size_t tested = std::min<std::size_t>(sample.size(), SampleSlots - 1);
    return std::any_of(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(tested), test);
}

}  // namespace

TSubFormat RecognizeSample(const std::vector<std::string>& sample)
{
    // Before the TMPlayer test, which such a line never passes, and before
    // the line tests: a WebVTT file with numbered cues would pass the
    // SubRip test on its first cue.
    if (!sample.empty() && IsWebVttSignature(sample[0]))
        return sfWebVtt;
    if (!sample.empty() && HasTmPlayerPrefix(sample[0]))
        return sfTmPlayer;
    // A format's own marker decides, as it always did.
    const TDecision decision = DecideLines(sample);
    if (decision.Format != sfUnrecognized && !decision.Weak)
        return decision.Format;
    // Where only a weak test, or none, passed, a file's own lines outrank
    // it: a script's header or dialogue line passes the weak tests by
    // chance ("Title: [Group] Show", a "[Music]" cue, an override block),
    // and a SubRip file numbered from elsewhere than 1, or not at all, still
    // has its time lines. A script's dialogue line is no SubRip time line.
    if (AnyTested(sample, IsAdvancedSsa))
        return sfAdvancedSsa;
    if (AnyTested(sample, IsSubRipTimeLine))
        return sfSubRip;
    return decision.Format;
}

TSubFormat RecognizeFormat(const std::string& fileName)
{
    TTextReader reader;
    if (!reader.Open(fileName)) {
        ReportIoError();
        return sfUnrecognized;
    }
    return RecognizeFormat(reader);
}

TSubFormat RecognizeFormat(TTextReader& reader)
{
    std::vector<std::string> sample;
    std::string line;
    bool readFailed = false;
    while (sample.size() < SampleSlots) {
        // The next accepted line: dropped and blank lines count as empty.
        bool accepted = false;
        while (!reader.Eof()) {
            if (!reader.ReadLine(line)) {
                readFailed = true;
                break;
            }
            if (!line.empty() && !IsDropped(line)) {
                accepted = true;
                break;
            }
        }
        // The line that stands last in the file is never stored: only a line
        // with something after it counts as a sample.
        if (readFailed || reader.Eof())
            break;
        // Moved, not copied: a sampled line may be megabytes long, and
        // ReadLine starts the next one afresh.
        if (accepted)
            sample.push_back(std::move(line));
    }
    reader.Close();
    if (readFailed) {
        ReportIoError();
        return sfUnrecognized;
    }
    return RecognizeSample(sample);
}

}  // namespace subtrak
