#include <gtest/gtest.h>

#include "TestSupport.h"
#include "recognize/Recognizer.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using testing::TTempDir;

struct TSampleCase {
    const char* Name;
    std::vector<std::string> Sample;
    TSubFormat Expected;
};

// The decision over sampled lines, in the order the tests are made.
TEST(Recognizer, DecidesFromTheSampledLines)
{
    const TSampleCase cases[] = {
        // WebVTT first: its cues may be numbered like SubRip blocks.
        {"WebVTT signature alone", {"WEBVTT", "1", "00:00:01.000 --> 00:00:03.000"}, sfWebVtt},
        {"WebVTT signature with a header text", {"WEBVTT - Translation"}, sfWebVtt},
        {"WebVTT signature and a tab", {"WEBVTT\tx"}, sfWebVtt},
        {"WebVTT in lower case is no signature", {"webvtt", "1", "00:00:01.000 --> 00:00:03.000"}, sfSubRip},
        {"WebVTT glued to more is no signature", {"WEBVTTX"}, sfUnrecognized},
        {"WebVTT signature only on line 1", {"x", "WEBVTT"}, sfUnrecognized},
        {"TMPlayer, two-digit hours", {"00:00:05:Hello"}, sfTmPlayer},
        {"TMPlayer, one-digit hours", {"0:00:05:Hello"}, sfTmPlayer},
        {"TMPlayer prefix of 9 characters", {"00:00:05:"}, sfTmPlayer},
        {"8 characters are too short", {"0:00:05:", "x"}, sfUnrecognized},
        {"TMPlayer prefix only counts on line 1", {"hello", "00:00:05:Hello"}, sfUnrecognized},
        {"TMPlayer wins over anything later", {"00:00:05:Hi", "-->> 1"}, sfTmPlayer},
        {"AQTitle marker", {"-->> 000025"}, sfAqTitle},
        {"SubRip block 1", {"1", "00:00:01,000 --> 00:00:03,000"}, sfSubRip},
        {"SubRip time line without colon", {"1", "x --> y"}, sfUnrecognized},
        {"SubRip needs a line after the 1", {"1"}, sfUnrecognized},
        {"SubViewer header, any case", {"[subtitle]"}, sfSubViewer},
        {"SSA dialogue", {"Dialogue: Marked=0,0:00:01.00,0:00:03.00,Default,,0000,0000,0000,,Hello"}, sfSsa},
        {"SSA in lower case", {"dialogue: marked=0"}, sfSsa},
        {"SSA without blank", {"Dialogue:Marked=0,0:00:01.00"}, sfSsa},
        {"Marked= too early", {"Marked=0 Dialogue:"}, sfUnrecognized},
        {"SAMI", {"<sami>"}, sfSami},
        {"QTtext time stamp", {"[00:00:01.00]"}, sfQtText},
        {"QTtext header", {"{QTtext} {font:Tahoma} {timeScale:25}"}, sfQtText},
        {"QTtext header in any case", {"{qttext}{font:x}"}, sfQtText},
        {"RealText", {"<time begin=\"0:00:01\"/>"}, sfRealText},
        // Advanced SSA stands after RealText: a line that passes any test
        // before it keeps that test's format.
        {"Advanced SSA script type", {"ScriptType: v4.00+"}, sfAdvancedSsa},
        {"script type after blanks, any case, blanks around the version", {"  scripttype:  V4.00+  "},
         sfAdvancedSsa},
        {"the Sub Station Alpha script type", {"ScriptType: v4.00"}, sfSsa},
        {"more after the version", {"ScriptType: v4.00+ (fixed)"}, sfUnrecognized},
        {"Advanced SSA dialogue: a layer where SSA has Marked=",
         {"Dialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,Hello"}, sfAdvancedSsa},
        {"the layer between blanks, several digits", {"DIALOGUE:  12  ,x"}, sfAdvancedSsa},
        {"with an override block, no longer JACOsub", {"Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,{\\i1}Hi"},
         sfAdvancedSsa},
        {"Marked= is no layer: SSA keeps its lines", {"Dialogue: Marked=0,0:00:01.00,0:00:03.00,D,,0,0,0,,{\\i1}Hi"},
         sfSsa},
        {"no layer digits", {"Dialogue: ,0:00:01.00,0:00:03.00,D,,0,0,0,,Hi"}, sfUnrecognized},
        {"no comma after the layer", {"Dialogue: 0 0:00:01.00"}, sfUnrecognized},
        {"a blank before the label", {" Dialogue: 0,0:00:01.00"}, sfUnrecognized},
        {"a Comment event", {"Comment: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,Hi"}, sfUnrecognized},
        // A format's own marker decides: a script line elsewhere in the
        // sample does not outrank it.
        {"a time tag is still RealText", {"Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,<time>"}, sfRealText},
        {"an AQTitle marker still wins", {"Dialogue: 0,-->> 1"}, sfAqTitle},
        {"a later SSA dialogue decides, but v4.00+ names the layout", {"ScriptType: v4.00+", "Dialogue: Marked=0,0:00:01.00"},
         sfAdvancedSsa},
        {"a later SSA dialogue still decides", {"ScriptType: v4.00", "Dialogue: Marked=0,0:00:01.00"}, sfSsa},
        {"a SubViewer header still decides", {"[SUBTITLE]", "ScriptType: v4.00+"}, sfSubViewer},
        {"a QTtext header still decides", {"{QTtext}{font:x}", "Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,Hi"},
         sfQtText},
        {"a SubRip block 1 still decides", {"1", "00:00:01,000 --> 00:00:03,000", "ScriptType: v4.00+"}, sfSubRip},
        // The weak tests pass on lines any script holds by chance; the
        // script's own lines outrank them wherever they stand.
        {"a sound cue in a dialogue line", {"Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,[Music: x]"}, sfAdvancedSsa},
        {"a bracketed title before the script type", {"Title: [Group] Show - 01", "ScriptType: v4.00+"},
         sfAdvancedSsa},
        {"an earlier MicroDVD line", {"{1}{25}Hi", "ScriptType: v4.00+"}, sfAdvancedSsa},
        {"a later MicroDVD line", {"ScriptType: v4.00+", "{1}{25}Hi"}, sfAdvancedSsa},
        {"a later QTtext line", {"ScriptType: v4.00+", "M[.:]x"}, sfAdvancedSsa},
        {"a later JACOsub line", {"ScriptType: v4.00+", "Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,{\\i1}Hi"},
         sfAdvancedSsa},
        {"an earlier JACOsub line", {"0:00:01.00 0:00:03.40 {D} Hello", "ScriptType: v4.00+"}, sfAdvancedSsa},
        {"a script before SubRip time lines", {"Dialogue: 0,0:00:01.00,0:00:03.00,D,,0,0,0,,Hi",
                                               "00:00:01,000 --> 00:00:03,000"}, sfAdvancedSsa},
        {"JACOsub", {"0:00:01.00 0:00:03.40 {D} Hello"}, sfJacoSub},
        {"JACOsub brace too early", {"1:00 2:00 {D} x"}, sfMicroDvd},
        {"MicroDVD", {"{1}{25}Hello"}, sfMicroDvd},
        {"MicroDVD with a bracketed colon is QTtext", {"{1}{50}[Note: 12]"}, sfQtText},
        {"brace pair reversed", {"}{"}, sfUnrecognized},
        {"earlier line wins", {"{1}{25}Hi", "-->> 1"}, sfMicroDvd},
        {"SubViewer header before [SUBTITLE] is QTtext", {"[TITLE]Part 2: The Return", "[SUBTITLE]"}, sfQtText},
        // SubRip files numbered from elsewhere than 1, or not at all, are
        // known by their time lines where no strong test decides.
        {"numbered from 2", {"2", "00:00:01,000 --> 00:00:03,000"}, sfSubRip},
        {"a number with blanks", {" 394", "00:00:01,000 --> 00:00:03,000"}, sfSubRip},
        {"a 1 with a trailing blank", {"1 ", "00:00:01,000 --> 00:00:03,000 "}, sfSubRip},
        {"no numbers", {"00:00:01,000 --> 00:00:03,000", "Hello"}, sfSubRip},
        {"a weak decision gives way", {"{1}{25}Hi", "[Music: x]", "00:00:01,000 --> 00:00:03,000"}, sfSubRip},
        {"a strong decision does not", {"-->> 25", "00:00:01,000 --> 00:00:03,000"}, sfAqTitle},
        {"the TMPlayer prefix does not", {"00:00:05:Hi", "00:00:01,000 --> 00:00:03,000"}, sfTmPlayer},
    };
    for (const TSampleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RecognizeSample(c.Sample), c.Expected);
    }
}

// What a SubRip time line looks like: the line is the whole sample, so it
// is SubRip exactly when it is a time line.
TEST(Recognizer, KnowsSubRipTimeLinesByTheirShape)
{
    const struct {
        const char* Line;
        bool TimeLine;
    } cases[] = {
        {"00:00:01,000 --> 00:00:03,000", true},
        {"00:00:01.000 --> 00:00:03.000", true},                // a dot for the comma
        {"0:00:01,5 --> 123:00:03,12", true},                   // hours of any length, one to three decimals
        {" \t00:00:01,000\t-->  00:00:03,000", true},           // blanks and tabs before and around the arrow
        {"00:00:01,000 --> 00:00:03,000 ", true},               // a trailing blank
        {"00:00:01,000 --> 00:00:03,000  X1:40 X2:600", true},  // coordinates after a blank
        {"00:00:01,000 --> 00:00:03,000\tX1:40", true},         // or a tab
        {"00:00:01,000-->00:00:03,000", true},                  // no blank around the arrow
        {"00:00:01,000 -->00:00:03,000", true},                 // as players read them
        {"00:00:01,000 --> 00:00:03,000X", false},              // something glued to the end time
        {"00:00:01 --> 00:00:03", false},                       // no decimals
        {"00:00:01,0000 --> 00:00:03,000", false},              // four decimals
        {"0:0:01,000 --> 00:00:03,000", false},                 // one-digit minutes
        {"00:01.000 --> 00:03.000", false},                     // no hours: WebVTT's short times
        {"x 00:00:01,000 --> 00:00:03,000", false},             // text before the start
        {"00:00:01,000 --> ", false},                           // no end
        {"-00:00:01,000 --> 00:00:03,000", false},              // a sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(RecognizeSample({c.Line}), c.TimeLine ? sfSubRip : sfUnrecognized);
    }
}

TEST(Recognizer, TestsLines1To49AndLine50OnlyAsSuccessor)
{
    std::vector<std::string> sample(48, "nothing");
    sample.push_back("{1}{2}x");  // line 49
    EXPECT_EQ(RecognizeSample(sample), sfMicroDvd);

    sample.assign(49, "nothing");
    sample.push_back("{1}{2}x");  // line 50
    EXPECT_EQ(RecognizeSample(sample), sfUnrecognized);

    sample.assign(48, "nothing");
    sample.push_back("1");                          // line 49
    sample.push_back("00:00:01,000 --> 00:00:02");  // line 50
    EXPECT_EQ(RecognizeSample(sample), sfSubRip);

    // The lines that outrank a weak decision count on lines 1 to 49 too.
    for (const char* line : {"ScriptType: v4.00+", "00:00:01,000 --> 00:00:02,000"}) {
        SCOPED_TRACE(line);
        sample.assign(48, "{1}{2}x");
        sample.push_back(line);  // line 49
        EXPECT_NE(RecognizeSample(sample), sfMicroDvd);
        sample.back() = "{1}{2}x";
        sample.push_back(line);  // line 50
        EXPECT_EQ(RecognizeSample(sample), sfMicroDvd);
    }
}

struct TFileCase {
    const char* Name;
    std::string Bytes;
    TSubFormat Expected;
};

// Sampling from files: drop rules, the last-line rule, the 50-line limit.
TEST(Recognizer, SamplesTheFile)
{
    std::string fiftyPlain;
    for (int i = 0; i < 50; ++i)
        fiftyPlain += "plain\n";
    const TFileCase cases[] = {
        {"only line is never stored", "{1}{25}Hello\n", sfUnrecognized},
        {"only line without line end", "{1}{25}Hello", sfUnrecognized},
        {"a line after it stores it", "{1}{25}Hello\n\n", sfMicroDvd},
        {"empty file", "", sfUnrecognized},
        {"comment lines never enter", ";{1}{2}x\n#{1}{2}x\n\n", sfUnrecognized},
        {"markup lines are dropped", "<i>{1}{2}</i>\nx\n", sfUnrecognized},
        {"bracket without colon is dropped", "[INFO]{1}{2}\nx\n", sfUnrecognized},
        {"dropped lines do not take the TMPlayer slot", "[INFO]\n00:00:01:Hi\nx\n", sfTmPlayer},
        {"a line of blanks is stored", "   \n00:00:01:Hi\nx\n", sfUnrecognized},
        {"SubRip with byte-order mark", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\nHi\n", sfSubRip},
        {"SubRip with CR LF", "1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n", sfSubRip},
        {"lone CR makes one line", "1\r00:00:01,000 --> 00:00:02,000\rHi\r\n\r\n", sfUnrecognized},
        {"nothing after 50 accepted lines is read", fiftyPlain + "{1}{2}x\n\n", sfUnrecognized},
        {"byte 26 ends the sample", "x\n\x1a{1}{2}y\n\n", sfUnrecognized},
        {"WebVTT header alone is the last line", "WEBVTT\n", sfUnrecognized},
        {"WebVTT with a byte-order mark", "\xEF\xBB\xBF" "WEBVTT\n\n00:01.000 --> 00:02.000\nHi\n", sfWebVtt},
        {"SubRip in UTF-16 LE", std::string("\xFF\xFE" "1\0\n\0" "0\0:\0-\0-\0>\0\n\0x\0\n\0", 22), sfSubRip},
        {"SubRip in UTF-16 BE", std::string("\xFE\xFF\0" "1\0\n\0" "0\0:\0-\0-\0>\0\n\0x\0\n", 22), sfSubRip},
    };
    TTempDir dir;
    TScriptedServices ui;
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RecognizeFormat(dir.Write("sample.sub", c.Bytes)), c.Expected);
    }
    EXPECT_TRUE(ui.Boxes.empty());
}

// A file that cannot be opened or read is no format, and the recognition
// says so, for the caller to show the I/O error box.
TEST(Recognizer, FileSystemFailuresAreReadFailures)
{
    TTempDir dir;
    for (const std::string& name : {(dir.Path() / "missing.srt").string(), dir.Path().string()}) {
        SCOPED_TRACE(name);
        const TRecognition recognition = RecognizeFile(name);
        EXPECT_EQ(recognition.Format, sfUnrecognized);
        EXPECT_TRUE(recognition.ReadFailed);
    }
    EXPECT_FALSE(RecognizeFile(dir.Write("notes.txt", "just some\ntext\n")).ReadFailed);
}

}  // namespace
}  // namespace subtrak

namespace subtrak {
namespace {

std::string Repeat(const std::string& line, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += line;
    return all;
}

// The file's own evidence where the line tests decided weakly or not at
// all: script headers first, then SubRip time lines, then the evidence
// sample's kinds in their order. A strong decision stands.
TEST(Recognizer, EvidenceOutranksOnlyWeakDecisions)
{
    const std::string ttml = "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><p>[1][2] 0:00:01.000,0:00:02.000</p>";
    const TFileCase cases[] = {
        // Script headers.
        {"v4.00+ over Marked=", "[Script Info]\nScriptType: v4.00+\n\nDialogue: Marked=0,0:00:01.00,0:00:02.00,D,,0,0,0,,A\nx\n",
         sfAdvancedSsa},
        {"v4.00 behind a bracketed title", "Title: [Group][Show][01]\nScriptType: v4.00\nx\n", sfSsa},
        {"v4.00 with its dialogues past the sample", "[Script Info]\n ScriptType:V4.00 \n" + Repeat("Style: s,A\n", 60),
         sfSsa},
        {"a blank inside is no ScriptType line", "Title: [a]: b\nScript Type: V4.00+\nx\n", sfQtText},
        {"SubRip arrows without blanks", "{1}{2}a\n00:00:01,000-->00:00:02,000\nx\n", sfSubRip},
        {"one blank on one side", "{1}{2}a\n00:00:01,000 -->00:00:02,000\nx\n", sfSubRip},
        // The evidence sample's kinds, in order.
        {"TTML first, on one line", ttml, sfTtml},
        {"a SubViewer time line before MPL2", "[1][2]a\n0:00:01.000,0:00:02.000\nb\n", sfSubViewer},
        {"MPL2 before LRC", "[00:01.00]a\n[10][20]b\n", sfMpl2},
        {"LRC with text", "[ar:x]\n[00:01.00]a\n", sfLrc},
        {"SubRip time lines come before them", "[1][2]a\n00:00:01,000 --> 00:00:02,000\nx\n", sfSubRip},
        {"a strong test stands", "<SAMI>\n[1][2]a\n", sfSami},
        // The evidence sample's edges.
        {"the last line counts", "[10][20]only line", sfMpl2},
        {"empty lines do not count", std::string(60, '\n') + Repeat("x\n", 49) + "[10][20]a", sfMpl2},
        {"line 51 is not read", Repeat("x\n", 50) + "[10][20]a\n", sfUnrecognized},
        {"UTF-16", std::string("\xFF\xFE[\0" "1\0]\0[\0]\0a\0", 14), sfMpl2},
        // What is no evidence.
        {"QTtext without a header keeps two-part stamps", "[0:00:01.00]\nHello\n[1:30.25]\nBye\n", sfQtText},
        {"a namespace named in text", "Use xmlns=http://www.w3.org/ns/ttml for TTML\n{1}{2}x\ny\n", sfMicroDvd},
        {"LRC stamps without text", "[00:01.00]\n[00:02.00]\n", sfQtText},
    };
    TTempDir dir;
    TScriptedServices ui;
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RecognizeFormat(dir.Write("sample.sub", c.Bytes)), c.Expected);
    }
}

}  // namespace
}  // namespace subtrak
