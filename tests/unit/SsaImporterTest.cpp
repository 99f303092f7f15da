/*
 * Feeds Sub Station Alpha scripts to ImportSsa and checks what the import leaves behind: its
 * result, the shared table (SubLineCount and SubLines, whose entries count from 1) and the boxes
 * and status text gathered by TScriptedServices. Small scripts are built in memory, many of them
 * with Dialogue(), while real ones come from the corpus directory. Tests that look at boxes create
 * their TScriptedServices before the import, so that they see only what this import showed.
 * Expected frames are seconds times 25.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ImporterChecks.h"
#include "TestSupport.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::CorpusDir;
using testing::TScriptedServices;
using namespace testing::imports;

// A dialogue line of the usual layout around `times` and `text`.
std::string Dialogue(const std::string& times, const std::string& text)
{
    // `times` must bring both the start and the end with the comma between them; only then do nine
    // commas stand before `text`, which is the tenth field. An empty half such as ",0:00:03.40"
    // keeps that count. The line end is added here, so callers don't append one.
    return "Dialogue: Marked=0," + times + ",Default,,0000,0000,0000,," + text + "\n";
}

TEST(SsaImporter, ImportsTheWorkedExample)
{
    TScriptedServices ui;
    // "\\N" is a backslash and an N in the script, the line break marker that the table shows as
    // |. The title and the empty lines give no entries, and the comma in "Hello, world" is past
    // the ninth, so it belongs to the text.
    EXPECT_TRUE(ImportBytes(ImportSsa,
                            "Title: Example\n"
                            "\n"
                            "Dialogue: Marked=0,0:00:01.00,0:00:03.40,Default,,0000,0000,0000,,Hello, world\n"
                            "Dialogue: Marked=0,0:00:04.00,0:00:06.00,Default,,0000,0000,0000,,First line\\NSecond line\n"
                            "\n"));
    // 3.40 s at 25 frames per second is 85.
    EXPECT_TRUE(TableIs({{25, 85, "Hello, world"}, {100, 150, "First line|Second line"}}));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST(SsaImporter, TakesOnlyDialogueLinesAndSplitsThemAtCommas)
{
    // A line counts as dialogue by where Marked= stands and by the distance from its = to the next
    // colon, not by its label alone: "=0:" leaves one character and is refused, "=,0:" leaves two
    // and is taken. Lines that run out of commas are still imported: with only a start time, that
    // last piece gives both frames and the text. An end before its start, as in {25, 0}, is stored
    // unchanged. A trailing marker keeps its | even though the blanks after it are trimmed.
    ExpectTables(ImportSsa, {
        {"no blank after the label: Marked= at 10",
         "Dialogue:Marked=0,0:00:01.00,0:00:03.40,Default,,0000,0000,0000,,Hi\n", {{25, 85, "Hi"}}},
        {"label and field in any letter case", "dialogue: marked=0,0:00:01.00,0:00:03.40,D,,0,0,0,,Hi\n",
         {{25, 85, "Hi"}}},
        {"Marked= before the label is too early", "Marked=0,Dialogue: 0:00:01.00,0:00:03.40,D,,0,0,0,,Hi\n", {}},
        {"the later layout has no Marked= field", "Dialogue: 0,0:00:01.00,0:00:03.40,Default,,0,0,0,,Hi\n", {}},
        {"one character between = and the next colon", "Dialogue: Marked=0:00:01.00,0:00:03.40,D,,0,0,0,,Hi\n",
         {}},
        {"two characters between = and the next colon are enough",
         "Dialogue: Marked=,0:00:01.00,0:00:03.40,D,,0,0,0,,Hi\n", {{25, 85, "Hi"}}},
        {"commas beyond the layout stay in the text", Dialogue("0:00:01.00,0:00:03.40", "a, b, c"),
         {{25, 85, "a, b, c"}}},
        {"a comma inside an override tag stays too", Dialogue("0:00:01.00,0:00:03.40", "{\\pos(400,570)}Hi"),
         {{25, 85, "{\\pos(400,570)}Hi"}}},
        {"too few fields: the text is what follows the last comma",
         "Dialogue: Marked=0,0:00:01.00,0:00:03.40,Default,Hi\n", {{25, 85, "Hi"}}},
        {"a line that ends after its start time", "Dialogue: Marked=0,0:00:01.00\n",
         {{25, 25, "0:00:01.00"}}},
        {"an empty start field is frame 0", Dialogue(",0:00:03.40", "Hi"), {{0, 85, "Hi"}}},
        {"an empty end field is frame 0, not unset", Dialogue("0:00:01.00,", "Hi"), {{25, 0, "Hi"}}},
        {"markers become |, tags stay, blanks are trimmed",
         Dialogue("0:00:01.00,0:00:03.40", "  {\\i1}Hi{\\i0}\\nthere\\N  "), {{25, 85, "{\\i1}Hi{\\i0}|there|"}}},
        {"other lines leave no trace",
         "[Events]\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Comment: Marked=0,0:00:09.00,0:00:10.00,D,,0,0,0,,note\n" +
             Dialogue("0:00:01.00,0:00:03.40", "A") + "Not understood line\n" +
             Dialogue("0:00:04.00,0:00:06.00", "B") + "\n[Fonts]\nx\n",
         {{25, 85, "A"}, {100, 150, "B"}}},
        {"the last line needs no line end", "Dialogue: Marked=0,0:00:01.00,0:00:03.40,D,,0,0,0,,Hi",
         {{25, 85, "Hi"}}},
        {"a script without dialogue lines", "[Script Info]\nTitle: x\n", {}},
        {"an empty file", "", {}},
    });
}

TEST(SsaImporter, ReportsABadTimeWithTheNumberOfTheDialogueLine)
{
    // Written out without a line end rather than built by Dialogue(), because the same string is
    // also the expected tail of the box text.
    const std::string badEnd = "Dialogue: Marked=0,0:00:04.00,0:00:0x.00,Default,,0000,0000,0000,,B";
    const std::string badStart = "Dialogue: Marked=0,1:xx,0:00:03.40,Default,,0000,0000,0000,,A";
    // The failing line has already taken its entry, which stays at {-1, -1, ""}: in the first case
    // the good start 0:00:04.00 would be frame 100, yet it is not stored. Reading stops there, so
    // "C" never reaches the table. The status text quotes just the bad field, while the box shows
    // the whole line and its number among the dialogue lines, here 2 although it is the fourth
    // line of the script.
    const std::vector<TSubtitleErrorCase> cases = {
        {"a bad end after a good start; other lines are not counted",
         "Title: x\n" + Dialogue("0:00:01.00,0:00:03.40", "A") + "Comment: y\n" + badEnd + "\n" +
             Dialogue("0:00:07.00,0:00:08.00", "C"),
         {{25, 85, "A"}, {-1, -1, ""}}, "Invalid time format (hh:mm:ss,ttt): \"0:00:0x.00\"",
         "Subtitle number 2: \r" + badEnd},
        {"a bad start on the first dialogue line", badStart + "\n", {{-1, -1, ""}},
         "Invalid time format (hh:mm:ss,ttt): \"1:xx\"", "Subtitle number 1: \r" + badStart},
    };
    ExpectSubtitleErrors(ImportSsa, cases);
}

std::string NumberedDialogue(int i)
{
    // The times are the same for each i, frames 25 to 50, so only the number in the text tells
    // which line ended up in which entry.
    return Dialogue("0:00:01.00,0:00:02.00", "Line " + std::to_string(i));
}

TEST(SsaImporter, Keeps2500DialogueLinesAndSaysSoWhenThereAreMore)
{
    // The expected entry is the last one kept; its text proves that the cap cuts off the later
    // lines and does not overwrite entry 2500.
    ExpectCap(ImportSsa, "[Events]\n", NumberedDialogue, {25, 50, "Line 2500"});
}

// A full table alone is no reason for the message: the importer has to go on reading until it
// meets one more dialogue line. Each block has its own TScriptedServices, so a box from one can't
// satisfy or spoil the other.
TEST(SsaImporter, ReadsOnAfterThe2500thDialogueLineUntilAnotherAppears)
{
    {
        SCOPED_TRACE("only other lines follow: no box");
        TScriptedServices ui;
        EXPECT_TRUE(ImportBytes(ImportSsa, ManySubtitles("", MaxSubLines, NumberedDialogue, "\n[Fonts]\nx\n")));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        EXPECT_TRUE(ui.Boxes.empty());
    }
    {
        SCOPED_TRACE("a 2501st dialogue line with a bad time is not handled, so it cannot fail");
        TScriptedServices ui;
        // Both times are bad on purpose. Had the importer parsed them before testing the cap, the
        // import would fail and leave a status text; success with an empty status shows that the
        // cap is tested first.
        EXPECT_TRUE(ImportBytes(ImportSsa, ManySubtitles("", MaxSubLines, NumberedDialogue,
                                                          "Comment: y\n" + Dialogue("0:00:xx,0:00:yy", "Late"))));
        EXPECT_EQ(SubLineCount, MaxSubLines);
        EXPECT_EQ(SubLines[MaxSubLines].Text, "Line 2500");
        EXPECT_EQ(ui.Status, "");
        // An assertion that ends the test, since the next line reads Boxes[0] and must not do so
        // on an empty list.
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Caption, "Import");
    }
}

// Sub Station Alpha v4 scripts, and v4+ scripts ("Dialogue: 0,...", no
// Marked= field) that the recognizer must not take for them.
TEST(SsaImporter, ImportsTheRealScripts)
{
    // Each row holds the file name, the format the recognizer must give, the import's result, the
    // number of entries and the box text. A failed import counts the entry it stopped at, hence 1
    // for the CR-only file. Recognition and import are judged apart: that file is unrecognized but
    // is still handed to the importer.
    ExpectCorpus("ssa",
        {
            // 849 dialogue lines; the backslashes of "\N" were lost, so the
            // bare "N" stays in the text.
            {"alexpoint_hellboy2.ssa", sfSsa, true, 849, ""},
            {"alexpoint_hp2_es_cp1252.ssa", sfSsa, true, 622, ""},
            {"alexpoint_lost_delirious_fr.ssa", sfSsa, true, 933, ""},
            // CR-only: one long line, and as the file's last line it is never
            // sampled. Taken as a dialogue line, its first comma is in the
            // styles' Format line, so the start value is " Alignment".
            {"astisub_cr_only.ssa", sfUnrecognized, false, 1, "Subtitle number 1: \r[Script Info]; Comment 1"},
            // Junk lines and an [Unknown] section read past; the last
            // dialogue line has no line end.
            {"astisub_example.ssa", sfSsa, true, 6, ""},
            // Negative times: the sign belongs to the hours part only.
            {"gaupol_ssa.ssa", sfSsa, true, 10, ""},
            // Two dialogue lines, then [Fonts] and [Graphics] bodies.
            {"jdaren_wolfsrain_fansub.ssa", sfSsa, true, 2, ""},
            // Every line begins with a blank, and the only dialogue line is
            // the unterminated last line, which is never sampled.
            {"subsrt_one_event.ssa", sfSsa, true, 1, ""},  // by its "ScriptType: v4.00"
        },
        [](const std::string& file) {
            // 82.76 s times 25 is exactly 2069, and 86.24 s gives 2156, so no rounding is involved
            // here.
            if (file == "alexpoint_hellboy2.ssa") {
                EXPECT_EQ(SubLines[1].FromFrame, 2069);  // 0:01:22.76
                EXPECT_EQ(SubLines[1].ToFrame, 2156);    // 0:01:26.24
                EXPECT_EQ(SubLines[3].Text, "Don't call him a puppetNBeg your pardon?");
                // Entry 849 is the last one, which ties the count in the row above to the end of
                // the script.
                EXPECT_EQ(SubLines[849].Text, "The babies...");
            } else if (file == "alexpoint_lost_delirious_fr.ssa") {
                // Rounding halves upwards would give 1229 here but the same 1324 for the end, so
                // it is this start frame that tells the two ways of rounding apart.
                EXPECT_EQ(SubLines[1].FromFrame, 1228);  // 1228.5 to the even neighbour
                EXPECT_EQ(SubLines[1].ToFrame, 1324);    // 1323.5 likewise
            } else if (file == "astisub_example.ssa") {
                EXPECT_TRUE(TableIs({{2475, 2526, "{\\pos(400,570)}(deep rumbling)"},
                                     {3102, 3178, "MAN:|How did we end up here?"},
                                     {3304, 3380, "This place is horrible."},
                                     {3506, 3557, "Smells like balls."},
                                     {3708, 3784, "We don't belong|in this shithole."},
                                     {3785, 3836, "(computer playing|electronic melody)"}}));
            } else if (file == "gaupol_ssa.ssa") {
                EXPECT_EQ(SubLines[1].FromFrame, -171);  // -0:00:06.84, all of it before the start
                // -2.85 s times 25 is -71.25, rounded to -71. Negative frames are stored as they
                // come, not raised to 0.
                EXPECT_EQ(SubLines[1].ToFrame, -71);     // -0:00:02.85
                EXPECT_EQ(SubLines[1].Text, "I always wanted to leave my country|and go somewhere else.");
                EXPECT_EQ(SubLines[8].Text, "{\\i1}For me, people were{\\i0}|{\\i1}the way they were.{\\i0}");
            } else if (file == "jdaren_wolfsrain_fansub.ssa") {
                EXPECT_TRUE(TableIs({{4016, 4045, "Et les enregistrements de ses ondes delta ?"},
                                     {4061, 4104, "Toujours rien."}}));
            } else if (file == "subsrt_one_event.ssa") {
                EXPECT_TRUE(TableIs({{30, 171, "{\\pos(400,570)}Like an angel with pity on nobody"}}));
            }
        }, sfSsa);
}

// Advanced scripts ("Dialogue: 0,...") have no Marked= field: the recognizer
// does not take them for Sub Station Alpha, and its importer finds no
// dialogue line in them.
TEST(SsaImporter, DoesNotTakeAdvancedScriptsForSubStationAlpha)
{
    const std::string corpus = CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    int files = 0;
    // With an error code the iterator's constructor doesn't throw when the folder is missing; the
    // loop then has nothing to visit and the count of files stays 0.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(std::filesystem::path(corpus) / "ass", error)) {
        const std::string path = item.path().string();
        SCOPED_TRACE(path);
        ++files;
        TScriptedServices ui;
        // Any other answer will do, sfUnrecognized included.
        EXPECT_NE(RecognizeFormat(path), sfSsa);
        Fps = 25;
        // The table is global, so entries left by the file before must be cleared for the count of
        // 0 to speak for this import. Finding no dialogue line is a success without a box, not an
        // error.
        ResetSubLines();
        EXPECT_TRUE(ImportFile(ImportSsa, path));
        EXPECT_EQ(SubLineCount, 0);
        EXPECT_TRUE(ui.Boxes.empty());
    }
    // Without this the test would pass on an absent or empty folder although nothing had been
    // checked.
    if (files == 0)
        GTEST_SKIP() << "no files in ass/";
}

}  // namespace
}  // namespace subtrak
