// TTML and DFXP (.ttml, .dfxp, .xml): the W3C's XML subtitle format, which
// streaming services, YouTube exports and broadcasters write; DFXP is TTML 1's
// earlier name. It is not read by lines: the whole file is one XML document,
// parsed in order by expat from its bytes as they are, so a BOM, the XML
// declaration or UTF-8 decide its encoding, and its texts are stored as
// UTF-8. Names are matched by their local part, whatever the prefix (EBU-TT's
// "tt:p" is a p), and namespaces are not processed, so a "ttp:" prefix left
// undeclared, common in hand-made files, is no error; the root's own
// namespace says that the document is TTML.
//
// Every p inside the body, at any depth and not inside another p, is a
// subtitle. Its times follow TTML's timing through the body, the divs above
// it and itself: each begins at its parent's begin plus its own begin, and
// ends at the earliest of its parent's begin plus its own end, its begin
// plus its dur, and its parent's end; with none of them it lasts as long as
// its container, and with no time anywhere it starts at 0 and stays open.
// In a container with timeContainer="seq" the children follow one another:
// each one's times count from the end of the one before (the first one's
// from the container's begin), and after a child that never ends the rest
// never begin. A p that begins at or after its parent's end, or never, is
// outside its parent and left out. Times on spans (karaoke, roll-up) are
// not read. Its text is
// the character data of the p and its spans, a br breaking the line, white
// space treated as xml:space says. The document's frame rate, when it gives
// none, is the film's: "hh:mm:ss:ff" frames are frames of the film.
//
// A document that is not well-formed XML fails whole, as browsers' TTML
// players show nothing of it; so does one whose root is not tt in a TTML
// namespace or that has a document type declaration (TTML uses no DTD, and
// a DTD's entities can blow a small file up without bound), and a time
// expression that does not read stops the import at the first subtitle it
// times, as every importer's unreadable time does.
#include <expat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/LineScan.h"
#include "model/MessageServices.h"
#include "model/Strings.h"
#include "model/SubTable.h"
#include "model/TextLines.h"

namespace subtrak {

namespace {

constexpr std::array<std::string_view, 3> TtmlNamespaces = {
    "http://www.w3.org/ns/ttml",
    "http://www.w3.org/2006/10/ttaf1",  // DFXP
    "http://www.w3.org/2006/04/ttaf1",  // DFXP
};

bool IsTtmlNamespace(std::string_view name)
{
    return std::find(TtmlNamespaces.begin(), TtmlNamespaces.end(), name) != TtmlNamespaces.end();
}

std::string_view LocalName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The value of the attribute whose local name is `local`, if any.
const char* FindAttribute(const char** attributes, std::string_view local)
{
    for (const char** a = attributes; *a; a += 2)
        if (LocalName(a[0]) == local)
            return a[1];
    return nullptr;
}

// A parameter of the document: a number above 0, or nothing.
std::optional<double> ReadParameter(const char* value)
{
    if (!value)
        return std::nullopt;
    const TParsedReal parsed = ParseReal(TrimBlanks(value));
    if (parsed.ErrorPosition != 0 || !(parsed.Value > 0))
        return std::nullopt;
    return parsed.Value;
}

// The rates that time expressions are read by.
struct TTimeBase {
    double FrameRate = 0;     // E, the effective frame rate
    double SubFrameRate = 1;
    double TickRate = 1;
};

TTimeBase ReadTimeBase(const char** attributes, double fps)
{
    const std::optional<double> frameRate = ReadParameter(FindAttribute(attributes, "frameRate"));
    const std::optional<double> subFrameRate = ReadParameter(FindAttribute(attributes, "subFrameRate"));
    const std::optional<double> tickRate = ReadParameter(FindAttribute(attributes, "tickRate"));
    double numerator = 1;
    double denominator = 1;
    if (const char* multiplier = FindAttribute(attributes, "frameRateMultiplier")) {
        const std::string_view both = TrimBlanks(multiplier);
        const std::size_t blank = both.find(' ');
        if (blank != std::string_view::npos) {
            const std::string first(both.substr(0, blank));
            const std::string second(SkipBlanks(both.substr(blank)));
            const std::optional<double> n = ReadParameter(first.c_str());
            const std::optional<double> d = ReadParameter(second.c_str());
            if (n && d) {
                numerator = *n;
                denominator = *d;
            }
        }
    }
    TTimeBase base;
    // The application defines the frame rate where the document does not:
    // ours is the film's, just given.
    base.FrameRate = frameRate.value_or(fps) * numerator / denominator;
    base.SubFrameRate = subFrameRate.value_or(1);
    base.TickRate = tickRate ? *tickRate : frameRate ? base.FrameRate * base.SubFrameRate : 1;
    return base;
}

std::string_view Taken(std::string_view from, std::string_view rest)
{
    return from.substr(0, from.size() - rest.size());
}

double ReadNumber(std::string_view digits)
{
    return ParseReal(digits).Value;
}

// A time expression in seconds, or nothing when it does not read:
// 'H:MM:SS', 'H:MM:SS.fff', 'H:MM:SS:FF', 'H:MM:SS:FF.S', or an offset
// 'N' or 'N.F' followed by h, m, s, ms, f or t. Hours and frames may have
// one digit, as converters write them; nothing else reads (a comma, a sign,
// a blank inside, wallclock()).
std::optional<double> ReadTimeExpression(std::string_view text, const TTimeBase& base)
{
    const std::string_view value = TrimBlanks(text);
    std::string_view rest = value;
    const std::string_view hoursFrom = rest;
    if (!Skip(rest, 1, AnyCount, IsDigitChar))
        return std::nullopt;
    const std::string_view leading = Taken(hoursFrom, rest);

    if (Skip(rest, ":")) {
        const std::string_view minutesFrom = rest;
        if (!Skip(rest, 2, 2, IsDigitChar))
            return std::nullopt;
        const std::string_view minutes = Taken(minutesFrom, rest);
        if (!Skip(rest, ":"))
            return std::nullopt;
        const std::string_view secondsFrom = rest;
        if (!Skip(rest, 2, 2, IsDigitChar))
            return std::nullopt;
        if (Skip(rest, ".") && !Skip(rest, 1, AnyCount, IsDigitChar))
            return std::nullopt;
        const std::string_view seconds = Taken(secondsFrom, rest);
        double clock = ReadNumber(leading) * 3600 + ReadNumber(minutes) * 60 + ReadNumber(seconds);
        if (seconds.size() == 2 && Skip(rest, ":")) {
            const std::string_view framesFrom = rest;
            if (!Skip(rest, 1, AnyCount, IsDigitChar))
                return std::nullopt;
            double frames = ReadNumber(Taken(framesFrom, rest));
            if (Skip(rest, ".")) {
                const std::string_view subFrom = rest;
                if (!Skip(rest, 1, AnyCount, IsDigitChar))
                    return std::nullopt;
                frames += ReadNumber(Taken(subFrom, rest)) / base.SubFrameRate;
            }
            clock += frames / base.FrameRate;
        }
        if (!rest.empty())
            return std::nullopt;
        return clock;
    }

    if (Skip(rest, ".") && !Skip(rest, 1, AnyCount, IsDigitChar))
        return std::nullopt;
    const double n = ReadNumber(Taken(hoursFrom, rest));
    if (rest == "h")
        return n * 3600;
    if (rest == "m")
        return n * 60;
    if (rest == "s")
        return n;
    if (rest == "ms")
        return n / 1000;
    if (rest == "f")
        return n / base.FrameRate;
    if (rest == "t")
        return n / base.TickRate;
    return std::nullopt;
}

// An element's span in time, in seconds from the start; no end is open.
struct TInterval {
    double Begin = 0;
    std::optional<double> End;
};

enum class TWhiteSpace { Default, Preserve };

// A time attribute that does not read, on the element where it stands: the
// subtitles under that element cannot be timed.
struct TTimeFault {
    std::string Attribute;  // 'begin="1.5x"'
    int Line = 0;
};

// What the parser keeps of each open element. Everything a descendant needs
// of its ancestors is worked out when the element opens and handed down, so
// no event walks the open elements: a document is read in time linear in its
// size, however deep it nests.
struct TElement {
    std::string Name;          // the local name
    bool Timed = false;        // body, a div in it, or a subtitle's p
    bool CollectsText = false;  // a subtitle's p, or a span within it
    TWhiteSpace Space = TWhiteSpace::Default;
    // The nearest timed element, itself included, as its place in the open
    // elements; -1 above the body.
    int Container = -1;
    // A timed element's span in time, and whether it lies outside its
    // parent's (it begins at or after the parent's end, or never).
    TInterval Interval;
    bool Outside = false;
    std::shared_ptr<const TTimeFault> Fault;  // its own or an ancestor's
    // A time container whose children follow one another
    // (timeContainer="seq"), and where the next of them begins: the end of
    // the one before; none when that one never ends.
    bool Sequence = false;
    std::optional<double> NextBegin;
    bool HasEntry = false;  // a subtitle's p that opened its entry
};

// Why the run stopped.
enum class TTtmlFailure { None, Xml, Root, Doctype, Time };

class TTtmlFormat final : public TImportFormat {
public:
    bool OpensEntry(const std::string&) const override { return false; }
    void Handle(TImportRun&, const std::string&) override {}

    void Read(TImportRun& run, TTextReader& reader) override
    {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                                  XML_ParserFree);
        if (!parser) {
            run.FailReading();
            return;
        }
        Parser = parser.get();
        Run = &run;
        XML_SetUserData(Parser, this);
        XML_SetElementHandler(Parser, OnStart, OnEnd);
        XML_SetCharacterDataHandler(Parser, OnText);
        XML_SetStartDoctypeDeclHandler(Parser, OnDoctype);

        for (;;) {
            std::string_view chunk;
            if (!reader.ReadBytes(chunk)) {
                run.FailReading();
                return;
            }
            const bool last = chunk.empty();
            if (XML_Parse(Parser, chunk.data(), static_cast<int>(chunk.size()), last) == XML_STATUS_ERROR) {
                // A stop of ours has its reason already; the cap is no failure.
                if (Failure == TTtmlFailure::None && !run.Stopped()) {
                    Failure = TTtmlFailure::Xml;
                    ErrorLine = static_cast<int>(XML_GetErrorLineNumber(Parser));
                    ErrorText = XML_ErrorString(XML_GetErrorCode(Parser));
                    run.FailFormat();
                }
                return;
            }
            if (last)
                return;
        }
    }

    // One line that names the cause and where it stands: a batch of files
    // shows a failure by its report's first line.
    void ReportFormatError(const TImportRun& run) override
    {
        const std::string at = "At line number " + std::to_string(ErrorLine) + ": ";
        switch (Failure) {
        case TTtmlFailure::Xml:
            ReportInvalidFormat(run.ImportTarget(), at + ErrorText);
            break;
        case TTtmlFailure::Root:
            ReportInvalidFormat(run.ImportTarget(), at + "root element is not tt in a TTML namespace");
            break;
        case TTtmlFailure::Doctype:
            ReportInvalidFormat(run.ImportTarget(), at + "a document type declaration (<!DOCTYPE>), which TTML does not use");
            break;
        case TTtmlFailure::Time:
            ReportInvalidFormat(run.ImportTarget(), "Subtitle number " + std::to_string(ErrorSubtitle) + ": " + ErrorText +
                                " at line " + std::to_string(ErrorLine) + " is no time expression");
            break;
        case TTtmlFailure::None:
            break;
        }
    }

private:
    static void XMLCALL OnStart(void* self, const char* name, const char** attributes)
    {
        static_cast<TTtmlFormat*>(self)->Start(name, attributes);
    }
    static void XMLCALL OnEnd(void* self, const char*) { static_cast<TTtmlFormat*>(self)->End(); }
    static void XMLCALL OnText(void* self, const char* text, int length)
    {
        static_cast<TTtmlFormat*>(self)->Text(std::string_view(text, static_cast<std::size_t>(length)));
    }
    // TTML has no document type, and a DTD's entities could make a small
    // file expand without bound: a document that declares one fails at once.
    static void XMLCALL OnDoctype(void* self, const char*, const char*, const char*, int)
    {
        static_cast<TTtmlFormat*>(self)->Refuse(TTtmlFailure::Doctype);
    }

    // Stops the parse; expat may still report an event or two (the end of
    // an empty element), which are not handled.
    void Stop()
    {
        Stopped = true;
        XML_StopParser(Parser, XML_FALSE);
    }

    void Refuse(TTtmlFailure failure)
    {
        Failure = failure;
        ErrorLine = static_cast<int>(XML_GetCurrentLineNumber(Parser));
        Run->FailFormat();
        Stop();
    }

    void Start(std::string_view name, const char** attributes)
    {
        if (Stopped)
            return;
        TElement element;
        element.Name = LocalName(name);
        if (Open.empty()) {
            StartRoot(name, element, attributes);
            return;
        }
        const TElement& parent = Open.back();
        element.Space = parent.Space;
        element.Container = parent.Container;
        if (const char* space = FindSpace(attributes))
            element.Space = std::string_view(space) == "preserve" ? TWhiteSpace::Preserve : TWhiteSpace::Default;

        const bool inBody = BodyDepth > 0;
        const bool subtitle = inBody && PDepth == 0 && element.Name == "p";
        if (element.Name == "body" && Open.size() == 1 && BodyDepth == 0) {
            BodyDepth = 1;
            element.Timed = true;
        } else if (inBody && PDepth == 0 && element.Name == "div") {
            element.Timed = true;
        } else if (subtitle) {
            element.Timed = true;
        } else if (element.Name == "span" && parent.CollectsText) {
            element.CollectsText = true;
        } else if (element.Name == "br" && parent.CollectsText) {
            Lines.emplace_back();
        }
        if (element.Timed)
            TimeElement(element, attributes);
        if (element.Name == "p" && inBody)
            ++PDepth;
        Open.push_back(std::move(element));
        if (subtitle)
            StartSubtitle();
    }

    void StartRoot(std::string_view name, TElement& element, const char** attributes)
    {
        // The namespace the root declares for its own prefix.
        const std::size_t colon = name.rfind(':');
        const std::string declaration =
            colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
        const char* ns = nullptr;
        for (const char** a = attributes; *a; a += 2)
            if (declaration == a[0])
                ns = a[1];
        if (element.Name != "tt" || !ns || !IsTtmlNamespace(ns)) {
            Refuse(TTtmlFailure::Root);
            return;
        }
        Base = ReadTimeBase(attributes, Run->Fps());
        if (const char* space = FindSpace(attributes))
            element.Space = std::string_view(space) == "preserve" ? TWhiteSpace::Preserve : TWhiteSpace::Default;
        Open.push_back(std::move(element));
    }

    static const char* FindSpace(const char** attributes)
    {
        for (const char** a = attributes; *a; a += 2)
            if (std::string_view(a[0]) == "xml:space")
                return a[1];
        return nullptr;
    }

    // A timed element's interval, from its container's and its own times.
    // In a parallel container (the default) a child's times count from the
    // container's begin; in a sequence from the end of the child before it,
    // the first child's from the container's begin. It begins at that base
    // plus its begin, and ends at the earliest of the base plus its end, its
    // begin plus its dur, and the container's end.
    void TimeElement(TElement& element, const char** attributes)
    {
        if (const char* kind = FindAttribute(attributes, "timeContainer"))
            element.Sequence = TrimBlanks(kind) == "seq";
        TElement* container =
            element.Container >= 0 ? &Open[static_cast<std::size_t>(element.Container)] : nullptr;
        element.Container = static_cast<int>(Open.size());  // its own place, once pushed
        TInterval parent;
        std::optional<double> base = 0.0;
        if (container) {
            element.Fault = container->Fault;
            element.Outside = container->Outside;
            parent = container->Interval;
            base = container->Sequence ? container->NextBegin : parent.Begin;
        }
        element.Interval = parent;
        if (element.Fault || element.Outside)
            return;  // what lies under it follows it
        std::optional<double> begin, end, dur;
        if (!ReadTime(attributes, "begin", begin, element) || !ReadTime(attributes, "end", end, element) ||
            !ReadTime(attributes, "dur", dur, element))
            return;
        if (!base) {
            // After a child of a sequence that never ends: it never begins.
            element.Outside = true;
            return;
        }
        TInterval& interval = element.Interval;
        interval.Begin = *base + begin.value_or(0);
        std::optional<double> earliest;
        const auto consider = [&earliest](std::optional<double> candidate) {
            if (candidate && (!earliest || *candidate < *earliest))
                earliest = candidate;
        };
        if (end)
            consider(*base + *end);
        if (dur)
            consider(interval.Begin + *dur);
        consider(parent.End);
        interval.End = earliest;
        element.Outside = parent.End && interval.Begin >= *parent.End;
        element.NextBegin = interval.Begin;
        if (container && container->Sequence)
            container->NextBegin = interval.End;
    }

    bool ReadTime(const char** attributes, std::string_view name, std::optional<double>& seconds, TElement& element)
    {
        const char* value = FindAttribute(attributes, name);
        if (!value)
            return true;
        seconds = ReadTimeExpression(value, Base);
        if (seconds)
            return true;
        element.Fault = std::make_shared<TTimeFault>(
            TTimeFault{std::string(name) + "=\"" + value + "\"", static_cast<int>(XML_GetCurrentLineNumber(Parser))});
        return false;
    }

    // A p's start tag: its entry, under the cap, with its times. A p outside
    // its container's time opens none and its text is not collected.
    void StartSubtitle()
    {
        TElement& p = Open.back();
        if (p.Outside && !p.Fault)
            return;
        TSubLine* entry = Run->OpenEntryUnderCap();
        if (!entry) {
            Stop();  // the cap: nothing after this start tag is read
            return;
        }
        p.HasEntry = true;
        if (p.Fault) {
            Run->Messages().SetStatusText("Invalid time expression: \"" + FaultValue(p.Fault->Attribute) + "\"");
            Failure = TTtmlFailure::Time;
            ErrorSubtitle = Run->EntryCount();
            ErrorText = p.Fault->Attribute;
            ErrorLine = p.Fault->Line;
            Run->FailFormat();
            Stop();
            return;
        }
        p.CollectsText = true;
        SubtitleSpace = p.Space;
        entry->FromFrame = std::nearbyint(p.Interval.Begin * Run->Fps());
        entry->ToFrame =
            p.Interval.End ? std::optional<double>(std::nearbyint(*p.Interval.End * Run->Fps())) : std::nullopt;
        entry->FromMs = SecondsToMs(p.Interval.Begin);
        if (p.Interval.End)
            entry->ToMs = SecondsToMs(*p.Interval.End);
        Lines.assign(1, std::string());
    }

    // 'begin="1.5x"' -> '1.5x'
    static std::string FaultValue(const std::string& attribute)
    {
        const std::size_t quote = attribute.find('"');
        return attribute.substr(quote + 1, attribute.size() - quote - 2);
    }

    void Text(std::string_view text)
    {
        if (Stopped || Open.empty() || !Open.back().CollectsText)
            return;
        std::string& line = Lines.back();
        if (SubtitleSpace == TWhiteSpace::Preserve) {
            // Every LF breaks the line; a CR is dropped.
            for (const char c : text) {
                if (c == '\n')
                    Lines.emplace_back();
                else if (c != '\r')
                    Lines.back() += c;
            }
            return;
        }
        // Tabs, CRs and LFs are blanks, and a run of blanks is one.
        line.reserve(line.size() + text.size());
        for (const char c : text) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (!blank)
                line += c;
            else if (line.empty() || line.back() != ' ')
                line += ' ';
        }
    }

    void End()
    {
        if (Stopped || Open.empty())
            return;
        const TElement element = std::move(Open.back());
        Open.pop_back();
        if (element.Name == "body" && element.Timed)
            BodyDepth = 0;
        if (element.Name == "p" && BodyDepth > 0)
            --PDepth;
        if (element.HasEntry)
            Run->Entry().Text = JoinLines();
    }

    // The subtitle's lines, each trimmed, without empty lines at the start
    // and at the end, joined with "|".
    std::string JoinLines()
    {
        std::size_t first = 0;
        std::size_t last = Lines.size();
        for (std::string& line : Lines)
            line = TrimSpaces(std::move(line));
        while (first < last && Lines[first].empty())
            ++first;
        while (last > first && Lines[last - 1].empty())
            --last;
        std::string text;
        for (std::size_t i = first; i < last; ++i) {
            if (i > first)
                text += '|';
            text += Lines[i];
        }
        Lines.clear();
        return text;
    }

    XML_Parser Parser = nullptr;
    TImportRun* Run = nullptr;
    TTimeBase Base;
    std::vector<TElement> Open;
    int BodyDepth = 0;  // 1 while the root's body is open
    int PDepth = 0;     // p elements open inside the body
    bool Stopped = false;
    std::vector<std::string> Lines;  // the text of the subtitle being read
    TWhiteSpace SubtitleSpace = TWhiteSpace::Default;  // its p's xml:space

    TTtmlFailure Failure = TTtmlFailure::None;
    int ErrorLine = 0;
    int ErrorSubtitle = 0;
    std::string ErrorText;
};

}  // namespace

bool DeclaresTtmlNamespace(std::string_view line)
{
    for (std::size_t at = line.find("xmlns"); at != std::string_view::npos; at = line.find("xmlns", at + 1)) {
        std::string_view rest = line.substr(at + 5);
        if (Skip(rest, ":") &&
            !Skip(rest, 1, AnyCount, [](char c) { return std::string_view(" \t=\"'<>/").find(c) == std::string_view::npos; }))
            continue;
        if (!(SkipBlanksAndTabs(rest) && Skip(rest, "=") && SkipBlanksAndTabs(rest)) || rest.empty())
            continue;
        const char quote = rest[0];
        if (quote != '"' && quote != '\'')
            continue;
        rest.remove_prefix(1);
        const std::size_t close = rest.find(quote);
        if (close != std::string_view::npos && IsTtmlNamespace(rest.substr(0, close)))
            return true;
    }
    return false;
}

bool ImportTtml(TTextReader& reader, TImportTarget& target)
{
    return ImportWith<TTtmlFormat>(reader, target);
}

}  // namespace subtrak
