/*
 * Runs ImportTtml on small documents and compares the frames and texts it leaves in the table,
 * with times turned into frames at 25 per second. The cases go from single time expressions to
 * times inherited through nested elements, then to text, encodings, faults and the cap of 2500
 * subtitles. Faulty input is checked through the table as well as the message, since subtitles
 * read before the fault stay in it. The last test reads .sbv files, which go through
 * ImportSubViewer instead.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "importers/Formats.h"

namespace subtrak {
namespace {

using namespace testing::imports;
using testing::TScriptedServices;

// Wraps a body in a whole document. The p in the head is a trap: each case built here also checks
// that a p outside the body makes no subtitle.
std::string Tt(const std::string& attributes, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" " + attributes +
           ">\n<head><metadata><p>not a subtitle</p></metadata></head>\n<body>\n" + body + "\n</body>\n</tt>\n";
}

// Halves round to the even frame: 1.5 s is 37.5 and gives 38, while 2.5 s is 62.5 and gives 62. A
// dur counts from the begin, so 60 s with a dur of 2 s ends at 62 s, frame 1550.
TEST(TtmlImporter, TimeExpressions)
{
    // The 25 at the end of the call is the film's rate, which "f" and the frames field use when
    // the document gives none: 00:00:01:12 is 25 + 12 = 37. With parameters, frames are first
    // turned into seconds at the document's rate: 120 ticks at 59.94 per second are 2.002 s, which
    // is frame 50 of the film.
    ExpectTables(ImportTtml, {
        {"clock times, one-digit hours",
         Tt("", "<p begin=\"00:00:01.5\" end=\"0:00:03\">a</p><p begin=\" 00:01:00.000 \" dur=\"2s\">b</p>"),
         {{38, 75, "a"}, {1500, 1550, "b"}}},
        {"offsets of each metric", Tt("", "<p begin=\"1h\" end=\"61m\">a</p><p begin=\"1500ms\" end=\"2.5s\">b</p>"),
         {{90000, 91500, "a"}, {38, 62, "b"}}},
        {"frames at the film's rate without parameters", Tt("", "<p begin=\"00:00:01:12\" end=\"50f\">a</p>"),
         {{37, 50, "a"}}},
        {"frames, sub-frames and ticks by the parameters",
         Tt("xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" ttp:frameRate=\"30\" ttp:frameRateMultiplier=\"1000 1001\" "
            "ttp:subFrameRate=\"2\"",
            "<p begin=\"00:00:01:00.1\" end=\"120t\">a</p>"),
         {{25, 50, "a"}}},  // 1 + 0.5/29.97 s; 120 ticks at 29.97 * 2 per second
        {"tickRate given", Tt("ttp:tickRate=\"10000000\"", "<p begin=\"10000000t\" end=\"30000000t\">a</p>"),
         {{25, 75, "a"}}},
        {"a parameter that does not read keeps its default", Tt("ttp:frameRate=\"0\"", "<p begin=\"25f\">a</p>"),
         {{25, -1, "a"}}},
    }, 25);
}

// Times are relative to the parent. In the first case body, div and p each add 1 s, so "a" begins
// at 3 s, frame 75. The div's end of 5 s counts from the body's begin and falls at 6 s, which cuts
// the p's own end to frame 150. Where dur and end are both given the earlier one wins: "c" ends at
// 2 + 1 s, not at 2 + 2 s.
TEST(TtmlImporter, TimingThroughBodyAndDivs)
{
    // In the sequence "b" ends at 5 s, and both times of "c" count from there: it runs from 6 to 7
    // s, frames 150 to 175. An end is exclusive, so a p that begins exactly at its parent's end is
    // left out, as "at the end" and "out" are.
    ExpectTables(ImportTtml, {
        {"begins add up; the container's end cuts",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body begin='1s'><div begin='1s' end='5s'>"
         "<p begin='1s' end='10s'>a</p><p>b</p><p dur='1s' end='2s'>c</p></div></body></tt>",
         {{75, 150, "a"}, {50, 150, "b"}, {50, 75, "c"}}},
        {"an untimed p starts at 0 and stays open; spans' times are not read",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><div><p>a<span begin='5s'>b</span></p></div></body></tt>",
         {{0, -1, "ab"}}},
        {"in a sequence each child begins where the one before ends, offsets counting from there",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><div timeContainer='seq' begin='1s'>"
         "<p dur='2s'>a</p><p dur='2s'>b</p><p begin='1s' end='2s'>c</p><div dur='1s'><p>d</p></div></div></body></tt>",
         {{25, 75, "a"}, {75, 125, "b"}, {150, 175, "c"}, {175, 200, "d"}}},
        {"after a child of a sequence that never ends the rest never begin",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body timeContainer='seq'><p>a</p><p dur='1s'>b</p></body></tt>",
         {{0, -1, "a"}}},
        {"a p that begins at or after its parent's end is left out, text and all",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><div end='5s'><p begin='10s'>late<br/>x</p>"
         "<p begin='5s'>at the end</p><p begin='1s'>kept</p></div>"
         "<div begin='6s' end='5s'><p>after the end of a div that ends before it begins</p></div>"
         "<div timeContainer='seq' dur='3s'><p dur='2s'>a</p><p dur='2s'>cut</p><p>out</p></div></body></tt>",
         {{25, 125, "kept"}, {0, 50, "a"}, {50, 75, "cut"}}},
        {"a p in a p opens nothing, and its text is not the outer's",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><p begin='1s'>a<p>b</p>c</p></body></tt>", {{25, -1, "ac"}}},
    });
}

// A "|" in the expected text is a line break. Two br in a row keep the empty line between them,
// giving "a b||c"; only empty lines at the two ends are dropped. A "|" or "[br]" typed in the
// document passes through as it stands.
TEST(TtmlImporter, TextAndWhiteSpace)
{
    ExpectTables(ImportTtml, {
        {"default: blanks collapse, line breaks by br only, empty lines at the ends dropped",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><p>\n  <br/>a \t b<br/><br/>\n c <br/></p></body></tt>",
         {{0, -1, "a b||c"}}},
        {"preserve: every LF breaks, CR dropped, each line trimmed",
         "<tt xmlns='http://www.w3.org/ns/ttml' xml:space='preserve'><body><p>a\r\n  b\tc</p></body></tt>",
         {{0, -1, "a|b\tc"}}},
        {"entities, spans in spans, metadata and prefixed names",
         "<tt:tt xmlns:tt='http://www.w3.org/ns/ttml'><tt:body><tt:div><tt:p>&lt;i&gt; &amp; &#233;"
         "<tt:span><tt:span>x</tt:span><tt:metadata>no</tt:metadata></tt:span>|[br]</tt:p></tt:div></tt:body></tt:tt>",
         {{0, -1, "<i> & \xC3\xA9x|[br]"}}},
        {"DFXP's namespace, one line", "<tt xmlns=\"http://www.w3.org/2006/10/ttaf1\"><body><p begin=\"1s\">a</p></body></tt>",
         {{25, -1, "a"}}},
        {"no p: no subtitles", "<tt xmlns='http://www.w3.org/ns/ttml'><head/><body/></tt>", {}},
    });
}

TEST(TtmlImporter, EncodingsByTheDocument)
{
    // Builds UTF-16 LE by hand: the mark FF FE, then each byte followed by a zero. That also works
    // for E9, because the codes up to FF are the same in ISO-8859-1 and Unicode, so E9 00 is
    // U+00E9, in UTF-8 C3 A9.
    const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
        std::string s;
        for (const char c : std::string("<tt xmlns='http://www.w3.org/ns/ttml'><body><p>\xE9</p></body></tt>")) {
            s += c;
            s += '\0';
        }
        return s;
    }();
    ExpectTables(ImportTtml, {
        {"UTF-16 with its mark", utf16, {{0, -1, "\xC3\xA9"}}},
        {"ISO-8859-1 by its declaration",
         "<?xml version='1.0' encoding='ISO-8859-1'?><tt xmlns='http://www.w3.org/ns/ttml'><body><p>\xE9</p></body></tt>",
         {{0, -1, "\xC3\xA9"}}},
    });
}

// A fault stops the import with exactly one box. Faults in the XML or its root name the line
// alone; a bad time also names the subtitle and the attribute.
TEST(TtmlImporter, Errors)
{
    struct TCase {
        const char* Name;
        std::string Bytes;
        // Subtitles in the table after the failure, with the one being read included: 1 when the
        // fault lies inside the first p, 0 when it comes before any p.
        int Count;
        // Filled only for a time that does not read; other faults leave the status empty.
        std::string Status;
        std::string Box;
    };
    const TCase cases[] = {
        {"not well-formed", "<tt xmlns='http://www.w3.org/ns/ttml'>\n<body><p>a</div>", 1, "",
         "At line number 2: mismatched tag"},
        {"an HTML entity", "<tt xmlns='http://www.w3.org/ns/ttml'><body><p>&nbsp;</p></body></tt>", 1, "",
         "At line number 1: undefined entity"},
        {"an unknown encoding", "<?xml version='1.0' encoding='Windows-1250'?>\n<tt/>", 0, "",
         "At line number 1: unknown encoding"},
        {"a file cut short", "<tt xmlns='http://www.w3.org/ns/ttml'><body>", 0, "",
         "At line number 1: no element found"},
        {"the root is not tt", "<?xml version='1.0'?>\n\n<html xmlns='http://www.w3.org/ns/ttml'/>", 0, "",
         "At line number 3: root element is not tt in a TTML namespace"},
        {"the root's namespace is not TTML", "<tt xmlns='http://www.w3.org/ns/ttml#styling'/>", 0, "",
         "At line number 1: root element is not tt in a TTML namespace"},
        {"a time that does not read",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body><p begin='1s'>a</p>\n<div dur='x'><p begin='00:00:05,500'>b</p>"
         "</div></body></tt>",
         2, "Invalid time expression: \"x\"", "Subtitle number 2: dur=\"x\" at line 2 is no time expression"},
        {"a time on the p itself",
         "<tt xmlns='http://www.w3.org/ns/ttml'><body>\n\n<p\nbegin='00:00:05,500'>b</p></body></tt>", 1,
         "Invalid time expression: \"00:00:05,500\"",
         "Subtitle number 1: begin=\"00:00:05,500\" at line 3 is no time expression"},
        {"a document type declaration",
         "<?xml version='1.0'?>\n<!DOCTYPE tt [<!ENTITY a 'aaaa'>]>\n<tt xmlns='http://www.w3.org/ns/ttml'><body>"
         "<p>&a;</p></body></tt>",
         0, "", "At line number 2: a document type declaration (<!DOCTYPE>), which TTML does not use"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_FALSE(ImportBytes(ImportTtml, c.Bytes));
        EXPECT_EQ(SubLineCount, c.Count);
        EXPECT_EQ(ui.Status, c.Status);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, c.Box);
        EXPECT_EQ(ui.Boxes[0].Caption, "Invalid format");
    }
}

TEST(TtmlImporter, TheCapStopsTheParse)
{
    const std::string head = "<tt xmlns='http://www.w3.org/ns/ttml'><body>";
    // The begin grows with the number, so the start frame tells which subtitle was kept last: 2500
    // s * 25 = 62500.
    const auto subtitle = [](int i) { return "<p begin='" + std::to_string(i) + "s'>Line</p>\n"; };
    {
        TScriptedServices ui;
        // Exactly 2500 subtitles fill the table without passing the cap, so there is no box.
        EXPECT_TRUE(ImportBytes(ImportTtml, ManySubtitles(head, 2500, subtitle, "</body></tt>")));
        EXPECT_EQ(SubLineCount, 2500);
        EXPECT_TRUE(ui.Boxes.empty());
    }
    // Nothing after the 2501st p's start tag is read, not even checked.
    TScriptedServices ui;
    // The tail has a bad time, an unknown entity and a cut tag. The import still succeeds, which
    // it could not do if the parse went on past the cap.
    EXPECT_TRUE(ImportBytes(ImportTtml, ManySubtitles(head, 2501, subtitle, "<p begin='?'>&bad;<")));
    ASSERT_EQ(SubLineCount, 2500);
    EXPECT_EQ(SubLines[2500].FromFrame, 62500);
    EXPECT_EQ(SubLines[2500].Text, "Line");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Caption, "Import");

    // An empty 2501st p: its end tag follows its start tag at once, and the
    // 2500th keeps its text.
    for (const std::string tail : {"<p/>", "<p begin='1s'/></body></tt>"}) {
        TScriptedServices capped;
        // The tail "<p/>" leaves body and tt open, which would be an error at the end of the file,
        // but the parse has stopped by then.
        EXPECT_TRUE(ImportBytes(ImportTtml, ManySubtitles(head, 2500, subtitle, tail)));
        ASSERT_EQ(SubLineCount, 2500);
        EXPECT_EQ(SubLines[2500].Text, "Line");
    }
}

TEST(TtmlImporter, RealFiles)
{
    // The file that fails has a count of 1 because the subtitle whose time did not read is already
    // in the table.
    ExpectCorpus("ttml", {
        {"exoplayer_netflix_ja_ticks.xml", sfTtml, true, 142, ""},
        {"popcorn_2006_04_ns.ttml", sfTtml, true, 10, ""},
        // "3:58.640" has no hours: no TTML time expression.
        {"pysubs2_apple_lyrics_nested.ttml", sfTtml, false, 1, "Subtitle number 1: dur=\"3:58.640\" at line 22 is no time expression"},
        {"scf_ebutt_smpte_frames_de.xml", sfTtml, true, 64, ""},
    });
}

// These files are recognized as sfSubViewer and need no importer of their own. 4.5 s is frame
// 112.5 and rounds to the even 112.
TEST(SbvFiles, ReadAsSubViewer)
{
    ExpectTables(ImportSubViewer, {
        {"a YouTube caption file", "0:00:01.000,0:00:03.000\nHello[br]there\n\n0:00:04.500,0:00:06.000\nBye\n",
         {{25, 75, "Hello|there"}, {112, 150, "Bye"}}},
    });
    ExpectCorpus("sbv", {
        {"popcorn_starwars.sbv", sfSubViewer, true, 3, ""},
        {"quoidneufdocker_fr.sbv", sfSubViewer, true, 434, ""},
        {"rootcourse_en_trailing_nbsp.sbv", sfSubViewer, true, 848, ""},
    });
}

}  // namespace
}  // namespace subtrak
