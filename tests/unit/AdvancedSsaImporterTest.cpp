/*
 * Runs literal and real scripts through ImportAdvancedSsa and checks the subtitle table it leaves
 * in SubLines, with the messages shown for a bad line. In a typical case Dialogue builds an event,
 * a shared helper imports the bytes, and each row is compared as start frame, end frame and text.
 * DropDrawings and MarkHardSpaces are also called directly. The table is shared, so it has to be
 * checked before the next import.
 */
#include <gtest/gtest.h>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "convert/AssCleanup.h"
#include "importers/Formats.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using namespace testing::imports;

// A dialogue line of the default layout around `times` and `text`.
std::string Dialogue(const std::string& times, const std::string& text)
{
    // Nine commas stand before the text, one of them supplied by `times`, to match the ten fields
    // of the default layout. The text comes last, so it may hold commas of its own.
    return "Dialogue: 0," + times + ",Default,,0,0,0,," + text + "\n";
}

TEST(AdvancedSsaImporter, ImportsAScript)
{
    // The object is not passed to the import, yet the messages are read from it afterwards, so it
    // has to exist before ImportBytes runs.
    TScriptedServices ui;
    EXPECT_TRUE(ImportBytes(ImportAdvancedSsa,
                            "[Script Info]\n"
                            "ScriptType: v4.00+\n"
                            "\n"
                            "[V4+ Styles]\n"
                            "Format: Name, Fontname, Fontsize\n"
                            "Style: Default,Arial,20\n"
                            "\n"
                            "[Events]\n"
                            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                            "Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,a note\n"
                            "Dialogue: 0,0:00:01.00,0:00:03.40,Default,,0,0,0,,Hello, world\n"
                            "Dialogue: 1,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\\i1}First{\\i0}\\Nsecond\\hline\n"));
    // Frames are seconds times 25: 0:00:03.40 gives 3.4 * 25 = 85. The Comment event leaves no
    // row, so the second Dialogue line is row 2.
    EXPECT_TRUE(TableIs({{25, 85, "Hello, world"}, {100, 150, "First|second line"}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(AdvancedSsaImporter, FindsTheFieldsByTheFormatLineOfTheEvents)
{
    // In the reordered case the line splits at its first three commas into end, style, start and
    // text, so "Hi, there" stays whole. The cases with a rejected or misplaced Format line use
    // ten-field events, which come out right only if the default layout is still in force. They
    // also show that a Dialogue line is taken outside [Events], while a Format line counts only
    // inside it.
    ExpectTables(ImportAdvancedSsa, {
        {"without a Format line the layout is Layer, Start, End, Style, Name, three margins, Effect, Text",
         Dialogue("0:00:01.00,0:00:03.40", "a, b, c"), {{25, 85, "a, b, c"}}},
        {"another order, names in any case with blanks around them",
         "[Events]\nformat:  eNd ,Style,  START ,text\nDialogue: 0:00:03.40,D,0:00:01.00,Hi, there\n",
         {{25, 85, "Hi, there"}}},
        {"fewer fields", "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:03.40,Hi\n",
         {{25, 85, "Hi"}}},
        {"a Format line without Text last is read past",
         "[Events]\nFormat: Layer, Start, End, Text, Style\n" + Dialogue("0:00:01.00,0:00:03.40", "Hi"),
         {{25, 85, "Hi"}}},
        {"and so is one without Start", "[Events]\nFormat: Layer, End, Text\n" + Dialogue("0:00:01.00,0:00:03.40", "Hi"),
         {{25, 85, "Hi"}}},
        {"a later Format line replaces an earlier one",
         "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:03.40,A\n"
         "Format: Layer, Start, End, Text\nDialogue: 0,0:00:04.00,0:00:06.00,B\n",
         {{25, 85, "A"}, {100, 150, "B"}}},
        {"the styles' Format line is not the events'",
         "[V4+ Styles]\nFormat: Start, End, Text\n[Events]\n" + Dialogue("0:00:01.00,0:00:03.40", "Hi"),
         {{25, 85, "Hi"}}},
        {"a line beginning with [ ends the events",
         "[Events]\n[Fonts]\nFormat: Start, End, Text\n" + Dialogue("0:00:01.00,0:00:03.40", "Hi"),
         {{25, 85, "Hi"}}},
        {"the events header with blanks around it, in any case; an indented Format line",
         " [events] \n  FORMAT:Start,End,Text\nDialogue: 0:00:01.00,0:00:03.40,Hi\n", {{25, 85, "Hi"}}},
        {"Comment events and other lines are read past; indented dialogue lines are taken",
         "[Events]\nComment: 0,0:00:09.00,0:00:10.00,D,,0,0,0,,note\n" + Dialogue("0:00:01.00,0:00:03.40", "A") +
             "Not understood line\n  dialogue:0,0:00:04.00,0:00:06.00,D,,0,0,0,,B\n",
         {{25, 85, "A"}, {100, 150, "B"}}},
        {"an empty text", "Dialogue: 0,0:00:01.00,0:00:03.40,D,,0,0,0,,\n", {{25, 85, ""}}},
        {"an end at frame 0 is stored as it is", Dialogue("0:00:01.00,0:00:00.00", "Hi"), {{25, 0, "Hi"}}},
        {"overlapping events keep file order",
         Dialogue("0:00:04.00,0:00:06.00", "B") + Dialogue("0:00:01.00,0:00:05.00", "A"),
         {{100, 150, "B"}, {25, 125, "A"}}},
        {"byte-order mark, CR LF, no line end after the last line",
         "\xEF\xBB\xBF[Script Info]\r\n[Events]\r\nFormat: Start, End, Text\r\nDialogue: 0:00:01.00,0:00:03.40,Hi",
         {{25, 85, "Hi"}}},
        {"a script without dialogue lines", "[Script Info]\nScriptType: v4.00+\n", {}},
    });
}

struct TTextCase {
    const char* Name;
    std::string Text;
    std::string Expected;
};

// What a MicroDVD line can carry: no drawings, no override blocks.
TEST(AdvancedSsaImporter, CleansTheText)
{
    // In the third case \pos is passed over because no digit follows its p, \p2 starts the
    // drawing, \pbo3 is passed over likewise and \p0 ends it. For "{a{b}c}d" the removal runs from
    // the first opening brace to the first closing one, so "{a{b}" goes and "c}d" stays. A \p0
    // behind an unclosed brace ends no drawing, so the text after it is dropped too.
    const TTextCase cases[] = {
        {"a drawing between \\p1 and \\p0 is dropped", "{\\p1}m 0 0 l 100 0{\\p0}Hi", "Hi"},
        {"a drawing that is never ended runs to the end", "Hi {\\an5\\p1}m 0 0 l 1 1 {\\fs5} l 2 2", "Hi"},
        {"the first \\p with a digit counts, after other tags", "{\\pos(1,2)\\p2}m 0 0{\\pbo3\\p0}Hi", "Hi"},
        {"\\pos and \\pbo alone start no drawing", "{\\pos(1,2)\\pbo5}Hi", "Hi"},
        {"blocks without \\p leave the drawing on", "{\\p1}m 0 0{\\c&H0&}l 1 1{\\p0}Hi", "Hi"},
        {"an unclosed brace is no block", "{\\p1}m 0 0 {\\p0 x", ""},
        {"\\N and \\n become |", "a\\Nb\\nc", "a|b|c"},
        {"\\h becomes a blank; \\H does not", "a\\hb\\h\\hc\\Hd", "a b  c\\Hd"},
        {"hard spaces at the ends are trimmed with the blanks", " \\hHi\\h ", "Hi"},
        {"override blocks are removed and the rest trimmed", "  {\\i1}Hi{\\i0}, {\\b1}you{\\b0}  ", "Hi, you"},
        {"brace groups go as in StripBraces", "{a{b}c}d", "c}d"},
        {"a closing brace before the first opening one stops the removal", "x}{\\i1}y", "x}{\\i1}y"},
        {"drawings go before line breaks are marked", "{\\p1}m\\N0{\\p0}Hi", "Hi"},
    };
    for (const TTextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_TRUE(ImportBytes(ImportAdvancedSsa, Dialogue("0:00:01.00,0:00:03.40", c.Text)));
        EXPECT_TRUE(TableIs({{25, 85, c.Expected}}));
    }
}

TEST(AdvancedSsaImporter, DropDrawingsKeepsTheBlocksAndWorksInPlace)
{
    // The blocks have to survive this step, since they mark where a drawing begins and ends; the
    // full import of the same text removes them as well and gives "Hi".
    EXPECT_EQ(DropDrawings("{\\p1}m 0 0 l 100 0{\\p0}Hi"), "{\\p1}{\\p0}Hi");
    // Piece by piece: a is kept, \p1 drops b and d around the kept block {c}, \p0 lets e through,
    // and the last \p1 drops f up to the end.
    EXPECT_EQ(DropDrawings("a{\\p1}b{c}d{\\p0}e{\\p1}f"), "a{\\p1}{c}{\\p0}e{\\p1}");
    EXPECT_EQ(DropDrawings("no blocks"), "no blocks");
    // The in-place form moves each kept piece over what was dropped before it.
    std::string huge = "{\\p1}" + std::string(100000, 'm') + "{\\p0}" + std::string(100000, 'x');
    // The two blocks take 10 bytes, so the run of x moves from offset 100010 down to 10.
    EXPECT_EQ(DropDrawings(std::move(huge)), "{\\p1}{\\p0}" + std::string(100000, 'x'));
    // Read from the left, \h becomes a blank, the next backslash stays because another follows it,
    // that one joins the h to give a blank, and the last stays with nothing after it.
    EXPECT_EQ(MarkHardSpaces("\\h\\\\h\\"), " \\ \\");
}

TEST(AdvancedSsaImporter, ReportsABadLineWithTheNumberOfTheDialogueLine)
{
    // One comma short of the nine the default layout needs, so "Hi" would fall into the Effect
    // field.
    const std::string eightCommas = "Dialogue: 0,0:00:01.00,0:00:03.40,D,,0,0,0,Hi";
    const std::string shortLine = "Dialogue: 0,0:00:04.00";
    const std::string badEnd = "Dialogue: 0,0:00:04.00,0:00:0x.00,Default,,0,0,0,,B";
    const std::string badStart = "Dialogue: 0,1:xx,0:00:03.40,Default,,0,0,0,,A";
    // The number reported counts Dialogue lines, the failing one included: the bad end follows one
    // good event and a Comment, so it is subtitle 2. The import stops there and event C gets no
    // row. The failing row keeps -1, -1 and no text, even where its start, 0:00:04.00, could be
    // read.
    const std::vector<TSubtitleErrorCase> cases = {
        {"too few commas for the default layout", eightCommas + "\n", {{-1, -1, ""}}, "",
         "Subtitle number 1: \r" + eightCommas},
        {"too few commas for the layout of the Format line; other lines are not counted",
         "[Events]\nFormat: Layer, Start, End, Text\nComment: x\nDialogue: 0,0:00:01.00,0:00:03.40,A\n" + shortLine +
             "\n" + Dialogue("0:00:07.00,0:00:08.00", "C"),
         {{25, 85, "A"}, {-1, -1, ""}}, "", "Subtitle number 2: \r" + shortLine},
        {"a bad end after a good start",
         Dialogue("0:00:01.00,0:00:03.40", "A") + "Comment: y\n" + badEnd + "\n", {{25, 85, "A"}, {-1, -1, ""}},
         "Invalid time format (hh:mm:ss,ttt): \"0:00:0x.00\"", "Subtitle number 2: \r" + badEnd},
        {"a bad start on the first dialogue line", badStart + "\n", {{-1, -1, ""}},
         "Invalid time format (hh:mm:ss,ttt): \"1:xx\"", "Subtitle number 1: \r" + badStart},
    };
    ExpectSubtitleErrors(ImportAdvancedSsa, cases);
}

std::string NumberedDialogue(int i)
{
    // The override block sends each line through the cleaning, and the number tells which line a
    // row came from.
    return Dialogue("0:00:01.00,0:00:02.00", "{\\i1}Line " + std::to_string(i));
}

TEST(AdvancedSsaImporter, Keeps2500DialogueLinesAndSaysSoWhenThereAreMore)
{
    // The row given is the last one kept, so lines past the limit must not push out earlier ones.
    ExpectCap(ImportAdvancedSsa, "[Script Info]\nScriptType: v4.00+\n[Events]\n", NumberedDialogue,
              {25, 50, "Line 2500"});
}

// The real scripts. The two UTF-16 ones are read as their UTF-8 twins.
TEST(AdvancedSsaImporter, ImportsTheRealScripts)
{
    ExpectCorpus("ass",
        {
            // Six fields: Layer, Start, End, Style, Name, Text. The third
            // event's "0:00:04:56" is read as 4 minutes 56 seconds.
            {"exoplayer_utf16be", sfAdvancedSsa, true, 3, ""},
            {"exoplayer_utf16le_crlf", sfAdvancedSsa, true, 3, ""},
            // Negative times; the sign belongs to the hours part only.
            {"gaupol_ass.ass", sfAdvancedSsa, true, 10, ""},
            // ";" lines and blank lines among the events; commas in the text.
            {"libasstests_effect_delay_crlf.ass", sfAdvancedSsa, true, 12, ""},
            // Five fields: the text keeps its comma.
            {"libasstests_ffmpeg_short_format.ass", sfAdvancedSsa, true, 1, ""},
            // Drawings, empty texts and a Comment event holding a drawing.
            {"libasstests_generic_bom_drawings.ass", sfAdvancedSsa, true, 64, ""},
            {"nomalab_fansub_fr.ass", sfAdvancedSsa, true, 383, ""},
            // No [Script Info]: the first dialogue line decides.
            {"nomalab_negative_times.ass", sfAdvancedSsa, true, 908, ""},
            // The first event is a Comment; a drawing with no \p0.
            {"octopus_aegisub_tests_crlf.ass", sfAdvancedSsa, true, 40, ""},
            // uuencoded images before the events: a uuencoded line holding
            // "[", ":" and "]" passes the weak QTtext test, which the
            // script's own lines outrank. Its one dialogue has no text.
            {"pysubs2_graphics_before_events.ass", sfAdvancedSsa, true, 1, ""},
            // Every line indented, " ScriptType: v4.00+" among them.
            {"subsrt_one_event.ass", sfAdvancedSsa, true, 1, ""},
        },
        [](const std::string& file) {
            // The prefix takes in both byte orders, so the two files must give the same table. The
            // third start is 4 minutes 56 seconds: 296 * 25 = 7400.
            if (file.starts_with("exoplayer_")) {
                EXPECT_TRUE(TableIs({{0, 31, "This is the first subtitle."},
                                     {58, 86, "This is the second subtitle |with a newline |and another."},
                                     {7400, 14250, "This is the third subtitle, with a comma."}}));
            } else if (file == "gaupol_ass.ass") {
                // Negative frames are stored, not raised to 0. -6.84 * 25 is exactly -171, while
                // -2.85 * 25 is -71.25 and must give -71; rounding down would give -72.
                EXPECT_EQ(SubLines[1].FromFrame, -171);  // -0:00:06.84, all of it before the start
                EXPECT_EQ(SubLines[1].ToFrame, -71);     // -0:00:02.85
                EXPECT_EQ(SubLines[1].Text, "I always wanted to leave my country|and go somewhere else.");
                EXPECT_EQ(SubLines[7].Text, "I couldn't tell cruelty from kindness.");
            } else if (file == "libasstests_effect_delay_crlf.ass") {
                EXPECT_EQ(SubLines[11].Text, "Effect: Scroll down, delay=25 - to 90 (PlayResY)");
            } else if (file == "libasstests_ffmpeg_short_format.ass") {
                EXPECT_TRUE(TableIs({{186, 259, "Senator, we're making|our final approach into Coruscant."}}));
            } else if (file == "libasstests_generic_bom_drawings.ass") {
                // An event whose text cleans to nothing still takes a row; leaving it out would
                // shift the indexes checked after it.
                EXPECT_EQ(SubLines[3].Text, "");  // a drawing alone
                EXPECT_EQ(SubLines[11].Text, "Some shapes|for title");
            } else if (file == "octopus_aegisub_tests_crlf.ass") {
                EXPECT_TRUE(SubLines[1].Text.starts_with("This is a test of the ASS format"));
                EXPECT_EQ(SubLines[25].Text, "");  // the feather drawing
                EXPECT_EQ(SubLines[28].Text, "This line is pushed left by adding some hard spaces to the right");
            } else if (file == "subsrt_one_event.ass") {
                EXPECT_TRUE(TableIs({{30, 171, "Like an Angel with pity on nobody|The second line in subtitle"}}));
            }
        });
}

}  // namespace
}  // namespace subtrak
