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
// subtitle. Its times follow TTML's parallel timing through the body, the
// divs above it and itself: each begins at its parent's begin plus its own
// begin, and ends at the earliest of its parent's begin plus its own end,
// its begin plus its dur, and its parent's end; with none of them it lasts
// as long as its container, and with no time anywhere it starts at 0 and
// stays open. Times on spans (karaoke, roll-up) are not read. Its text is
// the character data of the p and its spans, a br breaking the line, white
// space treated as xml:space says. The document's frame rate, when it gives
// none, is the film's: "hh:mm:ss:ff" frames are frames of the film.
//
// A document that is not well-formed XML fails whole, as browsers' TTML
// players show nothing of it; so does one whose root is not tt in a TTML
// namespace, and a time expression that does not read stops the import as
// every importer's unreadable time does.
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

// What the parser keeps of each open element.
struct TElement {
    std::string Name;          // the local name
    bool Timed = false;        // body, a div in it, or a subtitle's p
    std::string Begin, End, Dur;
    bool HasBegin = false, HasEnd = false, HasDur = false;
    bool CollectsText = false;  // a subtitle's p, or a span within it
    TWhiteSpace Space = TWhiteSpace::Default;
};

// Why the run stopped.
enum class TTtmlFailure { None, Xml, Root, Time };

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

    void ReportFormatError(const TImportRun& run) override
    {
        switch (Failure) {
        case TTtmlFailure::Xml:
            ReportLineError(run.ImportTarget(), ErrorLine, ErrorText);
            break;
        case TTtmlFailure::Root:
            ReportLineError(run.ImportTarget(), ErrorLine, "root element is not tt in a TTML namespace");
            break;
        case TTtmlFailure::Time:
            ReportSubtitleError(run.ImportTarget(), ErrorSubtitle, ErrorText);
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

    void Stop() { XML_StopParser(Parser, XML_FALSE); }

    void Start(std::string_view name, const char** attributes)
    {
        TElement element;
        element.Name = LocalName(name);
        if (Open.empty()) {
            StartRoot(name, element, attributes);
            return;
        }
        const TElement& parent = Open.back();
        element.Space = parent.Space;
        if (const char* space = FindSpace(attributes))
            element.Space = std::string_view(space) == "preserve" ? TWhiteSpace::Preserve : TWhiteSpace::Default;

        const bool inBody = BodyDepth > 0;
        if (element.Name == "body" && Open.size() == 1 && BodyDepth == 0) {
            BodyDepth = 1;
            element.Timed = true;
        } else if (inBody && PDepth == 0 && element.Name == "div") {
            element.Timed = true;
        } else if (inBody && PDepth == 0 && element.Name == "p") {
            element.Timed = true;
            element.CollectsText = true;
        } else if (element.Name == "span" && parent.CollectsText) {
            element.CollectsText = true;
        } else if (element.Name == "br" && parent.CollectsText) {
            Lines.emplace_back();
        }
        if (element.Timed)
            ReadTiming(element, attributes);
        if (element.Name == "p" && inBody)
            ++PDepth;
        const bool opensEntry = element.Timed && element.Name == "p";
        Open.push_back(std::move(element));
        if (opensEntry)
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
            Failure = TTtmlFailure::Root;
            ErrorLine = static_cast<int>(XML_GetCurrentLineNumber(Parser));
            Run->FailFormat();
            Stop();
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

    static void ReadTiming(TElement& element, const char** attributes)
    {
        const auto take = [attributes](std::string_view local, std::string& value, bool& has) {
            if (const char* found = FindAttribute(attributes, local)) {
                value = found;
                has = true;
            }
        };
        take("begin", element.Begin, element.HasBegin);
        take("end", element.End, element.HasEnd);
        take("dur", element.Dur, element.HasDur);
    }

    // A p's start tag: its entry, under the cap, with its times.
    void StartSubtitle()
    {
        TSubLine* entry = Run->OpenEntryUnderCap();
        if (!entry) {
            Stop();  // the cap: nothing after this start tag is read
            return;
        }
        TInterval interval;
        if (!TimeOf(interval)) {
            Run->FailFormat();
            Stop();
            return;
        }
        entry->FromFrame = std::nearbyint(interval.Begin * Run->Fps());
        entry->ToFrame = interval.End ? std::nearbyint(*interval.End * Run->Fps()) : -1;
        entry->FromMs = SecondsToMs(interval.Begin);
        if (interval.End)
            entry->ToMs = SecondsToMs(*interval.End);
        Lines.assign(1, std::string());
    }

    // The p's interval, through the timed elements above it, outermost
    // first; false after a time expression that does not read.
    bool TimeOf(TInterval& interval)
    {
        interval = {};
        for (const TElement& element : Open) {
            if (!element.Timed)
                continue;
            std::optional<double> begin, end, dur;
            if (!ReadTime(element.HasBegin, "begin", element.Begin, begin) ||
                !ReadTime(element.HasEnd, "end", element.End, end) ||
                !ReadTime(element.HasDur, "dur", element.Dur, dur))
                return false;
            const TInterval parent = interval;
            interval.Begin = parent.Begin + begin.value_or(0);
            std::optional<double> earliest;
            const auto consider = [&earliest](std::optional<double> candidate) {
                if (candidate && (!earliest || *candidate < *earliest))
                    earliest = candidate;
            };
            if (end)
                consider(parent.Begin + *end);
            if (dur)
                consider(interval.Begin + *dur);
            consider(parent.End);
            interval.End = earliest;
        }
        return true;
    }

    bool ReadTime(bool present, std::string_view name, const std::string& value, std::optional<double>& seconds)
    {
        if (!present)
            return true;
        seconds = ReadTimeExpression(value, Base);
        if (seconds)
            return true;
        Run->Messages().SetStatusText("Invalid time expression: \"" + value + "\"");
        Failure = TTtmlFailure::Time;
        ErrorSubtitle = Run->EntryCount();
        ErrorText = std::string(name) + "=\"" + value + "\"";
        return false;
    }

    void Text(std::string_view text)
    {
        if (Open.empty() || !Open.back().CollectsText)
            return;
        std::string& line = Lines.back();
        if (SubtitleSpace() == TWhiteSpace::Preserve) {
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

    // The xml:space that rules the subtitle: its p's or the nearest
    // ancestor's; spans do not change it.
    TWhiteSpace SubtitleSpace() const
    {
        for (auto element = Open.rbegin(); element != Open.rend(); ++element)
            if (element->Timed && element->Name == "p")
                return element->Space;
        return TWhiteSpace::Default;
    }

    void End()
    {
        if (Open.empty())
            return;
        const TElement element = std::move(Open.back());
        Open.pop_back();
        if (element.Name == "body" && element.Timed)
            BodyDepth = 0;
        if (element.Name == "p" && BodyDepth > 0)
            --PDepth;
        if (element.Timed && element.Name == "p")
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
    std::vector<std::string> Lines;  // the text of the subtitle being read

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
