#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"
#include "model/TextLines.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

// Runs the importer over bytes in memory, as the import command would over
// a file of them, at 25 fps.
bool ImportVtt(const std::string& bytes)
{
    Fps = 25;
    ResetSubLines();
    TTextReader reader;
    reader.OpenMemory(bytes);
    return ImportFrom(ImportWebVtt, reader);
}

TEST(WebVttImporter, WorkedExample)
{
    TScriptedServices ui;
    const std::string file =
        "WEBVTT - Film\n"
        "\n"
        "NOTE a comment\n"
        "that spans two lines\n"
        "\n"
        "STYLE\n"
        "::cue { color: yellow }\n"
        "\n"
        "1\n"
        "00:00:01.000 --> 00:00:03.000 align:start position:10%\n"
        "<v Anna>Hello <i>there</i>.\n"
        "Tom &amp; Jerry\n"
        "\n"
        "00:05.000 --> 00:07.400\n"
        "&lt;i&gt; stays\n";
    EXPECT_TRUE(ImportVtt(file));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there.|Tom & Jerry"}, {125, 185, "<i> stays"}}));
    EXPECT_TRUE(ui.Boxes.empty());
    // The same file from disk, through the file-name form.
    EXPECT_TRUE(ImportBytes(ImportWebVtt, file));
    EXPECT_TRUE(TableIs({{25, 75, "Hello there.|Tom & Jerry"}, {125, 185, "<i> stays"}}));
}

struct TVttCase {
    const char* Name;
    std::string Body;  // after "WEBVTT" and an empty line
    std::vector<TEntry> Entries;
};

TEST(WebVttImporter, ReadsBlocksByTheirFirstTwoLines)
{
    const std::string cue = "00:01.000 --> 00:02.000\n";
    const TVttCase cases[] = {
        {"a cue without identifier", cue + "A\n", {{25, 50, "A"}}},
        {"an identifier line is ignored", "intro\n" + cue + "A\n", {{25, 50, "A"}}},
        {"an identifier that looks like a SubRip counter", "1\n" + cue + "A\n", {{25, 50, "A"}}},
        {"NOTE, STYLE and REGION blocks are read past",
         "NOTE x\ny\n\nSTYLE\n::cue {}\n\nREGION\nid:fred\nwidth:40%\n\n" + cue + "A\n", {{25, 50, "A"}}},
        // Only the first two lines can hold the timing line.
        {"a block with -->  on its third line opens nothing", "NOTE\nx\n" + cue + "A\n\n" + cue + "B\n",
         {{25, 50, "B"}}},
        {"a cue without the empty line before it", cue + "A\n00:03.000 --> 00:04.000\nB\n",
         {{25, 50, "A"}, {75, 100, "B"}}},
        {"several empty lines between cues", cue + "A\n\n\n\n" + cue + "B\n", {{25, 50, "A"}, {25, 50, "B"}}},
        {"a line of blanks is a text line, not a block end", cue + "A\n   \nB\n", {{25, 50, "A||B"}}},
        {"a cue without text", cue + "\n" + cue + "B\n", {{25, 50, ""}, {25, 50, "B"}}},
        {"hours, and more than two of them", "266:18:35.679 --> 266:18:37.305\nA\n", {{23967892, 23967933, "A"}}},
        {"blanks and tabs around the times, settings after",
         "  00:01.000 \t-->\t 00:02.000\tline:0 align:start\nA\n", {{25, 50, "A"}}},
        {"an arrow without blanks", "00:01.000-->00:02.000\nA\n", {{25, 50, "A"}}},
        {"tags go, entities are decoded, then blanks are trimmed",
         cue + " <c.yellow>x</c> <00:00:01.500><b>y</b>&nbsp;\n", {{25, 50, "x y"}}},
        {"tags first: an escaped tag stays visible", cue + "&lt;i&gt;a&lt;/i&gt;\n", {{25, 50, "<i>a</i>"}}},
        {"ruby and voice spans", cue + "<v.loud Anna><ruby>A<rt>a</rt></ruby>\n", {{25, 50, "Aa"}}},
        {"a backslash-n is text, a | passes", cue + "a\\nb|c\n", {{25, 50, "a\\nb|c"}}},
        {"CR LF line ends", "00:01.000 --> 00:02.000\r\nA\r\n\r\n00:03.000 --> 00:04.000\r\nB\r\n",
         {{25, 50, "A"}, {75, 100, "B"}}},
        {"no cue at all", "NOTE only\n", {}},
    };
    for (const TVttCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_TRUE(ImportVtt("WEBVTT\n\n" + c.Body));
        EXPECT_TRUE(TableIs(c.Entries));
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

TEST(WebVttImporter, TheHeaderEndsAtItsEmptyLineOrAtATimingLine)
{
    const TVttCase cases[] = {
        {"header lines are read past", "X-TIMESTAMP-MAP=LOCAL:00:00:00.000,MPEGTS:0\nKind: captions\n\n"
                                       "00:01.000 --> 00:02.000\nA\n", {{25, 50, "A"}}},
        // As WebVTT players read it: a line with an arrow after the first
        // ends the header and is the first cue's timing line.
        {"cues right after the signature", "00:01.000 --> 00:02.000\nA\n\n00:03.000 --> 00:04.000\nB\n",
         {{25, 50, "A"}, {75, 100, "B"}}},
        {"cues right after header lines", "Kind: captions\nLanguage: en\n00:01.000 --> 00:02.000\nA\n",
         {{25, 50, "A"}}},
        {"no cue at all", "Kind: captions\n", {}},
    };
    for (const TVttCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_TRUE(ImportVtt("WEBVTT\n" + c.Body));
        EXPECT_TRUE(TableIs(c.Entries));
        EXPECT_TRUE(ui.Boxes.empty());
    }
    // An arrow in the signature line's header text is header text.
    EXPECT_TRUE(ImportVtt("WEBVTT - a --> b\n\n00:01.000 --> 00:02.000\nA\n"));
    EXPECT_TRUE(TableIs({{25, 50, "A"}}));
    EXPECT_TRUE(ImportVtt("WEBVTT"));
    EXPECT_TRUE(TableIs({}));
}

TEST(WebVttImporter, ABadTimeNamesTheSubtitle)
{
    TScriptedServices ui;
    EXPECT_FALSE(ImportVtt("WEBVTT\n\n00:01.000 --> 00:02.000\nA\n\nNOTE x\n\n2\n00:0x.000 --> 00:04.000\nB\n"));
    EXPECT_TRUE(TableIs({{25, 50, "A"}, {-1, -1, ""}}));
    EXPECT_EQ(ui.Status, "Invalid time format (hh:mm:ss,ttt): \"00:0x.000\"");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Subtitle number 2: \r00:0x.000 --> 00:04.000");
    EXPECT_EQ(ui.Boxes[0].Caption, "Invalid format");

    // The end value stops at the first blank or tab after the arrow.
    TScriptedServices ui2;
    EXPECT_FALSE(ImportVtt("WEBVTT\n\n00:01.000 --> 00:02,0x00 align:start\nA\n"));
    ASSERT_EQ(ui2.Boxes.size(), 1u);
    EXPECT_EQ(ui2.Status, "Invalid time format (hh:mm:ss,ttt): \"00:02,0x00\"");
}

TEST(WebVttImporter, ReadsUtf16AsItsUtf8Twin)
{
    // "WEBVTT", "", "00:01.000 --> 00:02.000", "A" + U+1F600, in UTF-16 LE.
    const std::u16string text = u"WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\nA\U0001F600";
    std::string le = "\xFF\xFE";
    std::string be = "\xFE\xFF";
    for (const char16_t unit : text) {
        le += static_cast<char>(unit & 0xFF);
        le += static_cast<char>(unit >> 8);
        be += static_cast<char>(unit >> 8);
        be += static_cast<char>(unit & 0xFF);
    }
    for (const std::string& bytes : {le, be}) {
        EXPECT_TRUE(ImportVtt(bytes));
        EXPECT_TRUE(TableIs({{25, 50, "A\xF0\x9F\x98\x80"}}));
    }
}

std::string NumberedCue(int i)
{
    return std::to_string(i) + "\n00:00:01.000 --> 00:00:02.000\nLine " + std::to_string(i) + "\nsecond\n\n";
}

TEST(WebVttImporter, StopsAt2500Cues)
{
    ExpectCap(ImportWebVtt, "WEBVTT\n\n", NumberedCue, {25, 50, "Line 2500|second"});
}

// Real files. Every one that begins with the signature is recognised and
// imports, but for the two noted.
TEST(WebVttImporter, ImportsTheRealFiles)
{
    ExpectCorpus("webvtt",
        {
            // NOTE and STYLE blocks, a STYLE block cut in two by an empty
            // line (its second half has no timing line either), old
            // "Region:" header lines, a time without fraction.
            {"astisub_bom_note_style_region.vtt", sfWebVtt, true, 6, ""},
            // The same file in UTF-16 LE: the same table.
            {"astisub_utf16le_bom.vtt", sfWebVtt, true, 6, ""},
            // An HLS map line in the header block, hours of three digits.
            {"exoplayer_hls_timestamp_map", sfWebVtt, true, 2, ""},
            {"exoplayer_tags_entities", sfWebVtt, true, 4, ""},
            // Its cue 15 is "MALFORMEDCUE -->": a line with the arrow is a
            // timing line, and a start that is no time ends the import.
            {"nodewebvtt_acid_test.vtt", sfWebVtt, false, 15, "Subtitle number 15: \rMALFORMEDCUE -->"},
            {"vttjs_voices_no_hours.vtt", sfWebVtt, true, 13, ""},
            {"w3c_entities.vtt", sfWebVtt, true, 25, ""},
            // Its first line ends in lone CRs, which are dropped: line 1 is
            // "WEBVTTcr00:00:00.000 --> ...", no signature, and its later
            // time lines, of hours, minutes and seconds, make it SubRip. So
            // read, line 1 is the number of an empty first subtitle, and the
            // line after an LF CR pair ("lfcr" glued to its timing line) is
            // text of the third.
            {"w3c_newlines_cr_lf_crlf.vtt", sfSubRip, true, 3, ""},
            // REGION blocks read past; region settings ignored.
            {"w3c_regions.vtt", sfWebVtt, true, 9, ""},
            {"webvttpy_notes_identifiers.vtt", sfWebVtt, true, 3, ""},
            // One cue follows the text of the one before without an empty
            // line; a text line " </c>" cleans to nothing after "telling".
            {"webvttpy_youtube_settings.vtt", sfWebVtt, true, 4, ""},
        },
        [](const std::string& file) {
            if (file == "astisub_bom_note_style_region.vtt" || file == "astisub_utf16le_bom.vtt") {
                EXPECT_TRUE(TableIs({{2475, 2526, "(deep rumbling)"},
                                     {3102, 3178, "MAN:|How did we end up here?"},
                                     {3304, 3380, "This place is horrible."},
                                     {3506, 3557, "Smells like balls."},
                                     {3708, 3784, "We don't belong|in this shithole."},
                                     {3785, 3836, "(computer playing|electronic melody)"}}));
            } else if (file == "exoplayer_tags_entities") {
                EXPECT_TRUE(TableIs({{0, 31, "This is the first subtitle."},
                                     {59, 86, "This is the second subtitle."},
                                     {100, 125, "This is the third subtitle."},
                                     {150, 175, "This is the <fourth> &subtitle."}}));
            } else if (file == "w3c_entities.vtt") {
                EXPECT_EQ(SubLines[1].Text, "&");
                EXPECT_EQ(SubLines[2].Text, "&amp");
                EXPECT_EQ(SubLines[25].Text, "&notit;");
            } else if (file == "webvttpy_notes_identifiers.vtt") {
                EXPECT_EQ(SubLines[1].Text, "- Ta en kopp varmt te.|- Det \xC3\xA4r inte varmt.");
                EXPECT_EQ(SubLines[3].Text, "- Ta en kopp");
            } else if (file == "webvttpy_youtube_settings.vtt") {
                EXPECT_EQ(SubLines[4].Text, "this will happen is I'm telling|");
            }
        },
        sfWebVtt);
}

}  // namespace
}  // namespace subtrak
