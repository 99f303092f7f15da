// The SubRip, WebVTT and MicroDVD writers on small tables, the rounding of
// frames to times, and every fixture and corpus file written as SubRip and
// WebVTT and read back by the program's own importers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "charset/EncodingGuess.h"
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "export/SubtitleWriter.h"
#include "importers/Formats.h"
#include "model/FilmRate.h"
#include "model/SubTable.h"
#include "model/TextLines.h"
#include "text/Decoding.h"
#include "recognize/Recognizer.h"

namespace subtrak {
namespace {

// Runs SubtitleText with only the type and the byte order mark chosen; the other options keep
// their defaults. The mark is set to off explicitly unless a test asks for it, because the default
// writes one for SubRip.
std::string Write(const std::vector<TSubLine>& entries, TOutputType type, double fps = 25,
                  TEncoding encoding = TEncoding::Utf8, TWriteReport* reportOut = nullptr, bool bom = false)
{
    TWriteOptions options;
    options.Type = type;
    options.ByteOrderMark = bom;
    TWriteReport report;
    std::string text = SubtitleText({entries, fps, encoding}, options, report);
    if (reportOut)
        *reportOut = report;
    return text;
}

// The expected value is frame * 1000 * denominator / numerator, rounded to the nearest
// millisecond. Frame 12 at 24000/1001 gives 12 * 1001000 / 24000 = 500.5 and so 501. Halves go
// towards plus infinity rather than away from zero, which is why frame -12 gives -500 and not
// -501.
TEST(FrameToMsTest, RoundsHalvesUpAtTheExactRate)
{
    struct TCase {
        double Frame;
        TFilmRate Rate;
        double Ms;
    };
    const TCase cases[] = {
        {1, {24000, 1001}, 42},             // 41.708
        {12, {24000, 1001}, 501},           // 500.5: a half, up
        {86313, {24000, 1001}, 3599971},    // 59:59.971375
        {86314, {24000, 1001}, 3600013},    // 01:00:00.013
        {258941, {24000, 1001}, 10799998},  // three hours: no drift
        {15, {30000, 1001}, 501},           // 500.5
        {1, {25, 1}, 40},
        {-1, {25, 1}, -40},
        {-12, {24000, 1001}, -500},         // -500.5: a half, up
        {1e17, {25, 1}, 4e18},              // beyond the integers: in doubles
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FrameToMs(c.Frame, c.Rate), c.Ms) << c.Frame << " at " << c.Rate.Numerator << "/" << c.Rate.Denominator;
    // A numerator of 0 has no time to give and yields NaN. NaN is unequal to itself, so this case
    // cannot stand in the table above, which compares with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(FrameToMs(1, {0, 1})));
}

// A rate close to an NTSC one becomes that fraction: 23.976 and 23.9762 both lie within 0.0002 of
// 24000/1001 = 23.976024. 23.98 is about 0.004 away and stays what was typed, 1199/50. A rate of 0
// becomes 0/1, the rate for which FrameToMs gives NaN.
TEST(FrameToMsTest, TypedRatesBecomeTheirExactFractions)
{
    struct TCase {
        double Fps;
        int Numerator;
        int Denominator;
    };
    const TCase cases[] = {
        {23.976, 24000, 1001}, {23.9762, 24000, 1001}, {29.97, 30000, 1001}, {59.94, 60000, 1001},
        {25, 25, 1},           {23.98, 1199, 50},      {12.5005, 25001, 2000}, {0, 0, 1},
    };
    for (const TCase& c : cases) {
        const TFilmRate rate = RateFraction(c.Fps);
        EXPECT_EQ(rate.Numerator, c.Numerator) << c.Fps;
        EXPECT_EQ(rate.Denominator, c.Denominator) << c.Fps;
    }
}

// Times as read where the source gave them, frames at the rate elsewhere,
// ends filled, texts' bars as line breaks.
TEST(SubtitleWriterTest, SubRipGolden)
{
    // An open end is filled with the next entry's start or with five seconds after its own start,
    // whichever comes first. Frame 100 is 4 s and the next starts at 5 s, so it ends there; frame
    // 125 is 5 s and the next starts at 15 s, so it ends at 10 s. The last has no next one and
    // gets the full five seconds.
    const std::vector<TSubLine> entries = {
        {25, 50, "Hello|world", 1001, 2002},  // the times, not the frames
        {100, -1, "open, next starts 1 s on"},
        {125, -1, "open, next starts 10 s on"},
        {375, 400, "from frames"},
        {500, 510, ""},                        // no text: nothing
        {1000, -1, "the last, open"},
    };
    TWriteReport report;
    const std::string srt = Write(entries, TOutputType::SubRip, 25, TEncoding::Utf8, &report, true);
    EXPECT_EQ(srt, "\xEF\xBB\xBF"
                   "1\r\n00:00:01,001 --> 00:00:02,002\r\nHello\r\nworld\r\n\r\n"
                   "2\r\n00:00:04,000 --> 00:00:05,000\r\nopen, next starts 1 s on\r\n\r\n"
                   "3\r\n00:00:05,000 --> 00:00:10,000\r\nopen, next starts 10 s on\r\n\r\n"
                   "4\r\n00:00:15,000 --> 00:00:16,000\r\nfrom frames\r\n\r\n"
                   "5\r\n00:00:40,000 --> 00:00:45,000\r\nthe last, open\r\n\r\n");
    // The entry without text takes no number, so the last one is written as 5, and it does not
    // count as left out either.
    EXPECT_EQ(report.LeftOut, 0);
    EXPECT_EQ(report.MovedToStart, 0);
}

// Hours, minutes and seconds are carried from the milliseconds: 3723004 is 3600000 + 2 * 60000 +
// 3004, so 01:02:03.004. Hours are padded to two digits but not cut to them, as the 100 hours
// show. The ">" in the text's arrow has to be escaped, since "-->" marks a timing line in WebVTT.
TEST(SubtitleWriterTest, WebVttGoldenEscapesWhatABrowserWouldRead)
{
    const std::vector<TSubLine> entries = {
        {0, 0, "a <b> & c|x --> y", 3723004, 3724005},
        {0, 0, "later", 360000000, 360001000},  // 100 hours
    };
    EXPECT_EQ(Write(entries, TOutputType::WebVtt),
              "WEBVTT\n\n"
              "01:02:03.004 --> 01:02:04.005\na &lt;b&gt; &amp; c\nx --&gt; y\n\n"
              "100:00:00.000 --> 100:00:01.000\nlater\n\n");
}

TEST(SubtitleWriterTest, TimesBeforeTheStartAreLeftOutOrMovedAndCounted)
{
    // The end decides what is left out: an entry ending exactly at 0 would have no length once
    // moved, so it goes too. One that starts at -500 and ends at 1500 keeps its end and only its
    // start becomes 0.
    const std::vector<TSubLine> entries = {
        {0, 0, "ends before 0", -2000, -1000},
        {0, 0, "ends at 0", -2000, 0},
        {0, 0, "starts before 0", -500, 1500},
        {-1, 0, "", {}, {}},
        {10, 20, "ok"},
    };
    TWriteReport report;
    const std::string srt = Write(entries, TOutputType::SubRip, 25, TEncoding::Utf8, &report);
    EXPECT_EQ(srt, "1\r\n00:00:00,000 --> 00:00:01,500\r\nstarts before 0\r\n\r\n"
                   "2\r\n00:00:00,400 --> 00:00:00,800\r\nok\r\n\r\n");
    // Two and not three: the entry at frame -1 has no text and is skipped without being counted,
    // although it also ends at 0.
    EXPECT_EQ(report.LeftOut, 2);
    EXPECT_EQ(report.MovedToStart, 1);
    EXPECT_EQ(WriteNotes(report, TEncoding::Utf8),
              "2 subtitles that end before the film's start were left out.\r"
              "1 subtitle that starts before the film's start starts at 0.");
}

TEST(SubtitleWriterTest, TextsAreDecodedFromTheEncodingShownAndDamageIsCounted)
{
    // F8, ED and 9A are letters in Windows-1250, while 81 has no character there. Each such byte
    // becomes its own U+FFFD, written as EF BF BD, and adds one to the count in the note.
    const std::vector<TSubLine> entries = {{25, 50, "P\xF8\xEDli\x9A \x81\x81\x81"}};
    TWriteReport report;
    const std::string vtt = Write(entries, TOutputType::WebVtt, 25, TEncoding::Windows1250, &report);
    EXPECT_EQ(vtt, "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nPříliš \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n\n");
    EXPECT_EQ(WriteNotes(report, TEncoding::Windows1250), "3 bytes could not be read as Windows-1250.");
}

TEST(SubtitleWriterTest, MicroDvdChoicesAndItsDefaultUnchanged)
{
    // The literal is split after \xE8 because a hex escape takes every hex digit that follows, and
    // the "a" of "au" is one.
    const std::vector<TSubLine> entries = {{851, -1, "\xE8" "au"}, {900, 1000, "b"}, {2000, -1, "c"}};
    TWriteOptions options;
    TWriteReport report;
    const TWriteSource source{entries, 25, TEncoding::Windows1250};
    // By default the text's bytes go out undecoded, E8 staying E8, and an open end stays "{}".
    EXPECT_EQ(SubtitleText(source, options, report), "{851}{}\xE8" "au\r\n{900}{1000}b\r\n{2000}{}c\r\n");
    // With ends filled, 851 ends at 900, where the next entry starts, because that comes before
    // 851 + 125. The last gets five seconds, 125 frames at 25. The mark is left at its default
    // here, and still the UTF-8 text starts without one.
    options.FillEnds = true;
    options.Utf8 = true;
    EXPECT_EQ(SubtitleText(source, options, report), "{851}{900}čau\r\n{900}{1000}b\r\n{2000}{2125}c\r\n");
    // At 24000/1001 five seconds are 120 frames (119.88).
    EXPECT_EQ(SubtitleText({std::span(entries).last(1), 23.976, TEncoding::Windows1250}, options, report),
              "{2000}{2120}c\r\n");
}

// Case does not matter, and the dot in a folder's name is not taken for the extension. An ending
// that names no type, such as the episode number's, gives no value instead of a fallback type.
TEST(SubtitleWriterTest, TypesAreKnownByTheirExtensions)
{
    EXPECT_EQ(OutputTypeOfName("/a.b/film.SRT"), TOutputType::SubRip);
    EXPECT_EQ(OutputTypeOfName("film.vtt"), TOutputType::WebVtt);
    EXPECT_EQ(OutputTypeOfName("film.mdvd"), TOutputType::MicroDvd);
    EXPECT_FALSE(OutputTypeOfName("Show.S01E01"));
    EXPECT_FALSE(OutputTypeOfName("film.sub"));
}

// The table after an import, to be compared with the one read back.
struct TKept {
    // Copies, because the next ImportedTable call resets the SubLines table they came from.
    std::vector<TSubLine> Entries;
    TEncoding Encoding;
};

// Imports through the shared table: Fps has to be set and SubLines emptied before ImportFile,
// which hands both to the importer. No rate is scripted, so an importer that opened the frame-rate
// dialog would end in an exception.
TKept ImportedTable(const std::string& path, double fps)
{
    testing::TScriptedServices ui;
    Fps = fps;
    ResetSubLines();
    const TSubFormat format = RecognizeFormat(path);
    const TFormatInfo* info = FindFormat(format);
    TKept kept{{}, TEncoding::Utf8};
    // An unknown format, one without an importer and a failed import all give an empty table.
    // CheckRoundTrip skips a source file that gives one, but for a file it has written itself the
    // count check then fails.
    if (!info || !info->Import || !ImportFile(info->Import, path))
        return kept;
    const std::span<const TSubLine> entries = SubLines.First(SubLineCount);
    kept.Entries.assign(entries.begin(), entries.end());
    kept.Encoding = GuessEncoding(SubLines, SubLineCount);
    return kept;
}

// A text's lines as reading them back compares them: the importers trim
// each line, and SubRip's takes a written "\n" for a line break; a line
// left empty is not written.
std::string Lines(const std::string& text)
{
    // For example " a |\N|b" gives "a|b": the first piece is trimmed to "a", the two breaks that
    // follow leave empty pieces, which are dropped, and "b" is joined on with a bar.
    std::string lines;
    std::size_t at = 0;
    for (;;) {
        std::size_t bar = text.find('|', at);
        const std::size_t escape = text.find("\\n", at);
        const std::size_t escapeN = text.find("\\N", at);
        std::size_t skip = 1;
        // The nearest break of the three wins. A search that finds nothing gives npos, the largest
        // value, so it never beats a found one, and bar stays npos only when no break is left. A
        // bar is one character to step over, a backslash with its letter two.
        for (const std::size_t e : {escape, escapeN})
            if (e < bar) {
                bar = e;
                skip = 2;
            }
        const std::string line = TrimSpaces(text.substr(at, bar == std::string::npos ? bar : bar - at));
        if (!line.empty())
            lines += (lines.empty() ? "" : "|") + line;
        if (bar == std::string::npos)
            return lines;
        at = bar + skip;
    }
}

// Every file written as SubRip and WebVTT and read back gives the same
// table: the times to the millisecond, the texts, the count.
void CheckRoundTrip(const std::string& path)
{
    SCOPED_TRACE(path);
    const TKept kept = ImportedTable(path, 25);
    if (kept.Entries.empty())
        return;
    for (const TOutputType type : {TOutputType::SubRip, TOutputType::WebVtt}) {
        TWriteOptions options;
        options.Type = type;
        TWriteReport report;
        // The encoding guessed at import is passed on here and used again to decode the expected
        // texts below; the two must agree for the comparison to hold.
        const std::string written = SubtitleText({kept.Entries, 25, kept.Encoding}, options, report);
        const testing::TTempDir dir;
        const std::string out = dir.Write(type == TOutputType::SubRip ? "back.srt" : "back.vtt", written);
        const TKept back = ImportedTable(out, 25);
        // Entries the writer had to leave out or could not write (no text
        // line, a time before 0) are taken from the expected table too.
        std::vector<const TSubLine*> expected;
        // The pointers lead into kept.Entries, which stays unchanged while they are used.
        for (const TSubLine& entry : kept.Entries)
            if (entry.Text.find_first_not_of('|') != std::string::npos)
                expected.push_back(&entry);
        // ASSERT and not EXPECT: it leaves the function on a mismatch, and the loop below relies
        // on equal sizes when it indexes expected with back's positions.
        ASSERT_EQ(back.Entries.size() + static_cast<std::size_t>(report.LeftOut), expected.size()) << OutputTypeName(type);
        if (report.LeftOut > 0 || report.MovedToStart > 0)
            continue;  // the counts are checked; the times moved on purpose
        const TFilmRate rate = RateFraction(25);
        for (std::size_t i = 0; i < back.Entries.size(); ++i) {
            const TSubLine& was = *expected[i];
            const TSubLine& now = back.Entries[i];
            // The same choice the writer makes: a time from the source goes before the one worked
            // out from the frame. The entry read back must hold a time, since an empty FromMs
            // equals no number.
            const double from = was.FromMs ? *was.FromMs : FrameToMs(was.FromFrame, rate);
            EXPECT_EQ(now.FromMs, from) << OutputTypeName(type) << " entry " << i + 1;
            // An entry open in the source, without ToMs and with frame -1, got an end from the
            // writer, so there is no original end to compare.
            if (was.ToMs || was.ToFrame != -1) {
                const double to = was.ToMs ? *was.ToMs : FrameToMs(was.ToFrame, rate);
                EXPECT_EQ(now.ToMs, to) << OutputTypeName(type) << " entry " << i + 1;
            }
            EXPECT_EQ(Lines(now.Text), Lines(DecodeToUtf8(was.Text, kept.Encoding).Utf8))
                << OutputTypeName(type) << " entry " << i + 1;
        }
    }
}

TEST(SubtitleWriterTest, EveryFixtureAndCorpusFileReadsBackAsItWasRead)
{
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(SUBTRAK_FIXTURES))
        if (item.is_regular_file() && item.path().extension() != ".mDVD" && item.path().extension() != ".md")
            files.push_back(item.path().string());
    // The corpus is optional: CorpusDir gives "" where it is absent, and then the fixtures alone
    // are checked.
    if (const std::string corpus = testing::CorpusDir(); !corpus.empty())
        for (const auto& item : std::filesystem::recursive_directory_iterator(corpus))
            if (item.is_regular_file() && item.path().extension() != ".md")
                files.push_back(item.path().string());
    // A failed ASSERT in CheckRoundTrip ends the check of that one file only; the loop goes on to
    // the next.
    for (const std::string& file : files)
        CheckRoundTrip(file);
}

// A plain SubRip file in UTF-8 with CR LF, numbered from 1, is written back
// to the byte, and so is it after a detour through WebVTT.
TEST(SubtitleWriterTest, PlainSubRipComesBackToTheByte)
{
    const std::string srt = "\xEF\xBB\xBF"
                            "1\r\n00:00:01,234 --> 00:00:02,345\r\nPříliš žluťoučký\r\nkůň\r\n\r\n"
                            "2\r\n01:00:00,001 --> 01:00:03,999\r\n- A & b\r\n\r\n";
    const testing::TTempDir dir;
    const TKept kept = ImportedTable(dir.Write("plain.srt", srt), 23.976);
    ASSERT_EQ(kept.Entries.size(), 2u);
    TWriteOptions options;
    // ByteOrderMark keeps its default, which must write the mark for the result to equal srt. The
    // rate of 23.976 must not show in the output, because both entries carry their own times.
    options.Type = TOutputType::SubRip;
    TWriteReport report;
    EXPECT_EQ(SubtitleText({kept.Entries, 23.976, kept.Encoding}, options, report), srt);

    options.Type = TOutputType::WebVtt;
    // The "&" of the second text is written as "&amp;" and has to be turned back on reading, or
    // the SubRip text below would differ.
    const TKept vtt = ImportedTable(dir.Write("plain.vtt", SubtitleText({kept.Entries, 23.976, kept.Encoding}, options, report)), 23.976);
    options.Type = TOutputType::SubRip;
    EXPECT_EQ(SubtitleText({vtt.Entries, 23.976, TEncoding::Utf8}, options, report), srt);
}

TEST(MicroDvdImporterTest, ReadsFramesTextsAndTheRateLine)
{
    namespace imports = testing::imports;
    testing::TScriptedServices ui;
    // The rate line, the empty line and the line without frame numbers give no entry. An empty end
    // is stored as -1, the value the writers take for open. Codes in braces go in either case of
    // letter, while the brace that is never closed stays in the text.
    ASSERT_TRUE(imports::ImportBytes(ImportMicroDvd,
                                     "{1}{1}23.976\r\n"
                                     "{851}{}{y:i}Open|end\r\n"
                                     "\r\n"
                                     "not a subtitle\r\n"
                                     "{900}{1000}{c:$0000FF}Blue {Y:b}bold{ not a code\r\n"));
    EXPECT_TRUE(imports::TableIs({{851, -1, "Open|end"}, {900, 1000, "Blue bold{ not a code"}}));
    // MicroDVD gives frames only, so no time is stored and the writers have to work it out from
    // the frame and the rate.
    EXPECT_FALSE(SubLines[1].FromMs);

    TTextReader reader;
    // The rate line is found after an empty line, and a decimal comma is read like a point.
    reader.OpenMemory("\r\n{1}{1}25,000\r\n{5}{6}a\r\n");
    EXPECT_EQ(MicroDvdFileRate(reader), 25);
    TTextReader other;
    other.OpenMemory("{1}{1}Hello\r\n");
    EXPECT_FALSE(MicroDvdFileRate(other));
    // "{1}{1}" with a text is a subtitle like any other.
    ASSERT_TRUE(imports::ImportBytes(ImportMicroDvd, "{1}{1}Hello\r\n"));
    EXPECT_TRUE(imports::TableIs({{1, 1, "Hello"}}));
}

}  // namespace
}  // namespace subtrak
