#include "export/SubtitleWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/TimeCode.h"
#include "model/FileAccess.h"
#include "model/FormatFixed.h"
#include "model/Paths.h"
#include "model/Strings.h"
#include "text/Decoding.h"

namespace subtrak {

namespace {

struct TTypeInfo {
    TOutputType Type;
    const char* Extension;
    const char* Name;
};

constexpr TTypeInfo Types[] = {
    {TOutputType::MicroDvd, ".mDVD", "MicroDVD"},
    {TOutputType::SubRip, ".srt", "SubRip"},
    {TOutputType::WebVtt, ".vtt", "WebVTT"},
};

const TTypeInfo& InfoOf(TOutputType type)
{
    for (const TTypeInfo& info : Types)
        if (info.Type == type)
            return info;
    return Types[0];
}

constexpr double MaxEndGap = 5000;  // ms: the longest an end filled in lasts
// The largest time written: 277,777 hours and more is no film's.
constexpr double MaxMs = 1e15;

// The output, written to the file a piece at a time when there is one: a
// small buffer used over and over costs far less than the whole text built
// in memory, whose every new page has to be supplied by the system.
class TPieces {
public:
    explicit TPieces(TReplacingFile* file) : File(file)
    {
        if (File)
            Text.reserve(PieceSize + 256);
    }
    std::string Text;

    // Hands a full piece on; call after each entry.
    void Next()
    {
        if (File && Text.size() >= PieceSize) {
            Failed = Failed || !File->Write(Text);
            Text.clear();
        }
    }
    bool Finish() { return !File || (!Failed && File->Write(Text)); }

private:
    static constexpr std::size_t PieceSize = 16 * 1024;
    TReplacingFile* File;
    bool Failed = false;
};

// A frame number as FormatFixed(frame, 0) writes it. Frame numbers are
// almost always whole and small: those are written directly.
void AppendFrame(std::string& out, double frame)
{
    const double magnitude = std::fabs(frame);
    if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
        char digits[24];
        char* end = digits;
        if (frame < 0)
            *end++ = '-';
        end = std::to_chars(end, digits + sizeof digits, static_cast<std::uint64_t>(magnitude)).ptr;
        out.append(digits, end);
    } else {
        out += FormatFixed(frame, 0);
    }
}

// Appends `value` with at least `width` digits.
void AppendNumber(std::string& out, std::uint64_t value, int width)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto length = end - digits; length < width; ++length)
        out += '0';
    out.append(digits, end);
}

// Writes `value` (< 10^width) with exactly `width` digits, ending at `end`.
void PutDigits(char* end, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// "HH:MM:SS,mmm" (SubRip) or "HH:MM:SS.mmm" (WebVTT) of a time of 0 or more,
// hours written with two digits or as many as they take.
void AppendClock(std::string& out, double ms, char decimal)
{
    const auto total = static_cast<std::uint64_t>(std::min(ms, MaxMs));
    const std::uint64_t hours = total / 3600000;
    if (hours < 100) {
        char hh[2];
        PutDigits(hh + 2, hours, 2);
        out.append(hh, 2);
    } else {
        AppendNumber(out, hours, 2);
    }
    char rest[10] = {':', 0, 0, ':', 0, 0, decimal, 0, 0, 0};
    PutDigits(rest + 3, total / 60000 % 60, 2);
    PutDigits(rest + 6, total / 1000 % 60, 2);
    PutDigits(rest + 10, total % 1000, 3);
    out.append(rest, sizeof rest);
}

// The entries that give a subtitle: those with a text.
std::vector<const TSubLine*> Written(std::span<const TSubLine> entries)
{
    std::vector<const TSubLine*> written;
    written.reserve(entries.size());
    for (const TSubLine& entry : entries)
        if (!entry.Text.empty())
            written.push_back(&entry);
    return written;
}

// Where a subtitle without an end ends: `next`, the start of the one after
// it, unless that is more than `gap` later or not after `start` at all.
double FilledEnd(double start, std::optional<double> next, double gap)
{
    if (next && *next > start)
        return std::min(*next, start + gap);
    return start + gap;
}

double StartMs(const TSubLine& entry, const TFilmRate& rate)
{
    return entry.FromMs ? *entry.FromMs : FrameToMs(entry.FromFrame, rate);
}

// The lines of a text: its "|"-separated parts, UTF-8, those left empty
// dropped (an empty line would end the block), each handed to `line`.
template <class TLine>
void ForEachLine(std::string_view utf8, TLine line)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = utf8.find('|', start);
        const std::string_view part = utf8.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (!part.empty())
            line(part);
        if (bar == std::string_view::npos)
            return;
        start = bar + 1;
    }
}

// WebVTT's text: "&", "<" and ">" as references, so that a browser shows
// them and a text never holds "-->". The rest is copied a run at a time.
void AppendVttLine(std::string& out, std::string_view line)
{
    // Most lines hold none of them: those are copied whole.
    if (!std::memchr(line.data(), '&', line.size()) && !std::memchr(line.data(), '<', line.size()) &&
        !std::memchr(line.data(), '>', line.size())) {
        out += line;
        return;
    }
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char* reference = nullptr;
        switch (line[at]) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        default: continue;
        }
        out.append(line.data() + start, at - start);
        out += reference;
        start = at + 1;
    }
    out.append(line.data() + start, line.size() - start);
}

void WriteTimed(TPieces& out, const TWriteSource& source, const TWriteOptions& options, TWriteReport& report)
{
    const bool srt = options.Type == TOutputType::SubRip;
    const char* const lineEnd = srt ? "\r\n" : "\n";
    if (srt && options.ByteOrderMark)
        out.Text += "\xEF\xBB\xBF";
    if (!srt)
        out.Text += "WEBVTT\n\n";

    const TFilmRate rate = RateFraction(source.Fps);
    const std::vector<const TSubLine*> written = Written(source.Entries);
    std::uint64_t number = 0;
    std::string text;  // each entry's text in UTF-8, the same buffer for all
    double nextStart = written.empty() ? 0 : StartMs(*written[0], rate);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const TSubLine& entry = *written[i];
        double start = nextStart;
        std::optional<double> following;
        if (i + 1 < written.size()) {
            nextStart = StartMs(*written[i + 1], rate);
            following = nextStart;
        }
        double end = entry.ToMs                ? *entry.ToMs
                     : entry.ToFrame           ? FrameToMs(*entry.ToFrame, rate)
                                               : FilledEnd(start, following, MaxEndGap);
        if (std::isnan(start) || std::isnan(end) || end <= 0) {
            ++report.LeftOut;
            continue;
        }
        if (start < 0) {
            start = 0;
            ++report.MovedToStart;
        }
        text.clear();
        report.Unreadable += AppendDecoded(text, entry.Text, source.Encoding);
        if (srt) {
            char digits[24];
            out.Text.append(digits, std::to_chars(digits, digits + sizeof digits, ++number).ptr);
            out.Text += lineEnd;
        }
        AppendClock(out.Text, start, srt ? ',' : '.');
        out.Text += " --> ";
        AppendClock(out.Text, end, srt ? ',' : '.');
        out.Text += lineEnd;
        ForEachLine(text, [&](std::string_view line) {
            if (srt)
                out.Text += line;
            else
                AppendVttLine(out.Text, line);
            out.Text += lineEnd;
        });
        out.Text += lineEnd;
        out.Next();
    }
}

void WriteMicroDvdLines(TPieces& out, const TWriteSource& source, const TWriteOptions& options,
                        TWriteReport& report)
{
    const TFilmRate rate = RateFraction(source.Fps);
    const double gap = rate.Numerator > 0 ? std::round(5.0 * rate.Numerator / rate.Denominator) : 0;
    const bool fill = options.FillEnds && gap > 0;
    const std::vector<const TSubLine*> written = Written(source.Entries);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const TSubLine& entry = *written[i];
        out.Text += '{';
        AppendFrame(out.Text, entry.FromFrame);
        out.Text += "}{";
        if (entry.ToFrame) {
            AppendFrame(out.Text, *entry.ToFrame);
        } else if (fill) {
            std::optional<double> next;
            if (i + 1 < written.size())
                next = written[i + 1]->FromFrame;
            AppendFrame(out.Text, FilledEnd(entry.FromFrame, next, gap));
        }
        out.Text += '}';
        if (options.Utf8) {
            report.Unreadable += AppendDecoded(out.Text, entry.Text, source.Encoding);
        } else {
            out.Text += entry.Text;
        }
        out.Text += "\r\n";
        out.Next();
    }
}

bool Write(TPieces& out, const TWriteSource& source, const TWriteOptions& options, TWriteReport& report)
{
    report = {};
    if (options.Type == TOutputType::MicroDvd)
        WriteMicroDvdLines(out, source, options, report);
    else
        WriteTimed(out, source, options, report);
    return out.Finish();
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

const char* OutputExtension(TOutputType type)
{
    return InfoOf(type).Extension;
}

const char* OutputTypeName(TOutputType type)
{
    return InfoOf(type).Name;
}

std::optional<TOutputType> OutputTypeOfName(std::string_view fileName)
{
    const std::string extension = LowerCase(ExtensionPart(fileName));
    for (const TTypeInfo& info : Types)
        if (extension == LowerCase(info.Extension))
            return info.Type;
    return std::nullopt;
}

std::string SubtitleText(const TWriteSource& source, const TWriteOptions& options, TWriteReport& report)
{
    TPieces out(nullptr);
    // Room for the usual file at once: the texts and some 60 bytes an entry
    // (number, times, line ends; UTF-8 may take more, and gets it).
    std::size_t expected = 64;
    for (const TSubLine& entry : source.Entries)
        expected += entry.Text.size() + 60;
    out.Text.reserve(expected);
    Write(out, source, options, report);
    return std::move(out.Text);
}

bool WriteSubtitles(const std::string& fileName, const TWriteSource& source, const TWriteOptions& options,
                    TWriteReport& report, TTemporaryFileWatch* watch)
{
    TReplacingFile file(watch);
    if (!file.Open(fileName))
        return false;
    TPieces out(&file);
    return Write(out, source, options, report) && file.Commit();
}

std::string WriteNotes(const TWriteReport& report, TEncoding encoding)
{
    std::string notes;
    auto add = [&](const std::string& line) {
        if (!notes.empty())
            notes += '\r';
        notes += line;
    };
    if (report.LeftOut > 0)
        add(Counted(static_cast<std::size_t>(report.LeftOut), "subtitle that ends before the film's start was",
                    "subtitles that end before the film's start were") +
            " left out.");
    if (report.MovedToStart > 0)
        add(Counted(static_cast<std::size_t>(report.MovedToStart), "subtitle that starts before the film's start",
                    "subtitles that start before the film's start") +
            (report.MovedToStart == 1 ? " starts at 0." : " start at 0."));
    if (report.Unreadable > 0)
        add(Counted(report.Unreadable, "byte", "bytes") + " could not be read as " + EncodingName(encoding) + ".");
    return notes;
}

TWriteSource TableSource(const TSubTable& table, double fps, TEncoding encoding)
{
    return {table.First(table.Count), fps, encoding};
}

}  // namespace subtrak
