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

bool IsSsaDialogue(const std::string& line)
{
    if (!HoldsNoCase(line, "DIALOGUE:"))
        return false;
    const std::size_t marked = PosNoCase("MARKED=", line);
    return marked >= 10;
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

bool IsJacoSub(const std::string& line)
{
    const std::size_t colon = Pos(":", line);
    const std::size_t open = Pos("{", line);
    const std::size_t close = Pos("}", line);
    return colon >= 2 && open > colon && open >= 12 && close > open;
}

bool IsMicroDvd(const std::string& line)
{
    const std::size_t open = Pos("{", line);
    return open > 0 && Pos("}", line) > open;
}

// The line tests in the order that decides between them; on one line the
// first test that passes wins. `next` is the stored line after `line`
// (empty when there is none). `advancedSsa` switches the one test that is
// not among the original nine formats' tests.
TSubFormat TestLine(const std::string& line, const std::string& next, bool advancedSsa)
{
    // A QTtext file announces itself in its header line, which would
    // otherwise pass the MicroDVD test as a line of brace groups.
    if (HoldsNoCase(line, "{QTTEXT}"))
        return sfQtText;
    if (Holds(line, "-->>"))
        return sfAqTitle;
    if (line == "1" && Holds(next, ":") && Holds(next, "-->"))
        return sfSubRip;
    if (HoldsNoCase(line, "[SUBTITLE]"))
        return sfSubViewer;
    if (IsSsaDialogue(line))
        return sfSsa;
    if (HoldsNoCase(line, "<SAMI>"))
        return sfSami;
    if (Holds(line, "[") && Holds(line, ":") && Holds(line, "]"))
        return sfQtText;
    if (HoldsNoCase(line, "<TIME"))
        return sfRealText;
    // After the markers of AQTitle to RealText, so that every line those
    // take keeps its format; before JACOsub, whose loose test a dialogue
    // line with an override block ("Dialogue: 0,...,,{\i1}Hi") passes and
    // whose importer then fails on it. A line that passes the MicroDVD test
    // and this one passes the JACOsub test too.
    if (advancedSsa && IsAdvancedSsa(line))
        return sfAdvancedSsa;
    if (IsJacoSub(line))
        return sfJacoSub;
    if (IsMicroDvd(line))
        return sfMicroDvd;
    return sfUnrecognized;
}

TSubFormat DecideLines(const std::vector<std::string>& sample, bool advancedSsa)
{
    static const std::string Empty;
    // Slot 50 is only ever looked at as the successor of slot 49.
    const std::size_t tested = std::min<std::size_t>(sample.size(), SampleSlots - 1);
    for (std::size_t k = 0; k < tested; ++k) {
        const std::string& next = k + 1 < sample.size() ? sample[k + 1] : Empty;
        const TSubFormat format = TestLine(sample[k], next, advancedSsa);
        if (format != sfUnrecognized)
            return format;
    }
    return sfUnrecognized;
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
    // An Advanced SSA script is taken only where the older formats' tests
    // find nothing or take it for JACOsub, whose importer fails on its
    // dialogue lines. Where a line further down passes another format's
    // test (a "[Graphics]" line holding "[", ":" and "]"), that decision
    // stands, so every file read before keeps its result even when its
    // "ScriptType: v4.00+" line comes first.
    const TSubFormat older = DecideLines(sample, false);
    if (older != sfUnrecognized && older != sfJacoSub)
        return older;
    return DecideLines(sample, true);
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
