// The guess of a table's encoding for display: the corpus's real files, each
// with the encoding the grid must show it in, and tables made to show the
// rules (UTF-8 without asking, damaged UTF-8, ASCII beside 8-bit texts).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "charset/EncodingGuess.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"
#include "model/Utf8.h"
#include "recognize/Recognizer.h"

namespace subtrak {
namespace {

void Fill(const std::vector<std::string>& texts)
{
    ResetSubLines();
    SubLineCount = static_cast<int>(texts.size());
    for (int i = 1; i <= SubLineCount; ++i)
        SubLines[i].Text = texts[static_cast<std::size_t>(i - 1)];
}

TEncoding Guess(const std::vector<std::string>& texts)
{
    Fill(texts);
    return GuessEncoding(SubLines, SubLineCount);
}

// Russian in Windows-1251 and in UTF-8: "Привет, как дела?", "Я не знаю, что
// сказать.", "Где ты был вчера вечером?"
const std::vector<std::string> RussianCp1251 = {
    "\xCF\xF0\xE8\xE2\xE5\xF2, \xEA\xE0\xEA \xE4\xE5\xEB\xE0?",
    "\xDF \xED\xE5 \xE7\xED\xE0\xFE, \xF7\xF2\xEE \xF1\xEA\xE0\xE7\xE0\xF2\xFC.",
    "\xC3\xE4\xE5 \xF2\xFB \xE1\xFB\xEB \xE2\xF7\xE5\xF0\xE0 \xE2\xE5\xF7\xE5\xF0\xEE\xEC?",
};
const std::vector<std::string> RussianUtf8 = {
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBA\xD0\xB0\xD0\xBA "
    "\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0?",
    "\xD0\xAF \xD0\xBD\xD0\xB5 \xD0\xB7\xD0\xBD\xD0\xB0\xD1\x8E, \xD1\x87\xD1\x82\xD0\xBE "
    "\xD1\x81\xD0\xBA\xD0\xB0\xD0\xB7\xD0\xB0\xD1\x82\xD1\x8C.",
    "\xD0\x93\xD0\xB4\xD0\xB5 \xD1\x82\xD1\x8B \xD0\xB1\xD1\x8B\xD0\xBB \xD0\xB2\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0 "
    "\xD0\xB2\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80\xD0\xBE\xD0\xBC?",
};

TEST(EncodingGuess, ValidUtf8IsUtf8AndTextsWithoutLettersAreWindows1250)
{
    EXPECT_EQ(Guess(RussianUtf8), TEncoding::Utf8);
    EXPECT_EQ(Guess({"Hello", "P\xC5\x99\xC3\xADli\xC5\xA1"}), TEncoding::Utf8);
    // Nothing to go by: shown as ever, and no different from UTF-8.
    EXPECT_EQ(Guess({"Hello", "- Yes.|- No."}), TEncoding::Windows1250);
    EXPECT_EQ(Guess({""}), TEncoding::Windows1250);
    EXPECT_EQ(Guess({}), TEncoding::Windows1250);
}

// A damaged byte in a UTF-8 file does not turn the whole table into an 8-bit
// code page: the damaged text shows its one U+FFFD, the rest their letters.
TEST(EncodingGuess, OneInvalidByteAmongUtf8CyrillicStaysUtf8)
{
    std::vector<std::string> texts = RussianUtf8;
    texts[1].insert(5, 1, '\xFF');
    ASSERT_FALSE(IsValidUtf8(texts[1]));
    EXPECT_EQ(Guess(texts), TEncoding::Utf8);
    texts[0][3] = '\xD0';  // a second character's byte lost
    EXPECT_EQ(Guess(texts), TEncoding::Utf8);
}

// Most lines of a film are short and plain ASCII ("OK.", "- No!", names); the
// few 8-bit texts among them decide, and the ASCII ones read the same in
// every encoding offered.
TEST(EncodingGuess, AsciiTextsBesideEightBitTextsLeaveTheGuessToThem)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(i % 2 ? "OK." : "- No!|- Yes, John.");
    for (int i = 0; i < 3; ++i)
        texts.insert(texts.end(), RussianCp1251.begin(), RussianCp1251.end());
    EXPECT_EQ(Guess(texts), TEncoding::Windows1251);
    EXPECT_EQ(UchardetAnswer(SubLines, SubLineCount), "WINDOWS-1251");
}

// uchardet knows more code pages than the window offers: those answers
// give Windows-1250, the code page for 8-bit text that nothing else fits.
TEST(EncodingGuess, AnswersTheDisplayDoesNotOfferAreWindows1250)
{
    // "Привет, как дела? Я не знаю, что сказать. Где ты был вчера вечером?"
    // in the DOS code page 866.
    Fill({"\x8F\xE0\xA8\xA2\xA5\xE2, \xAA\xA0\xAA \xA4\xA5\xAB\xA0? \x9F \xAD\xA5 \xA7\xAD\xA0\xEE, "
          "\xE7\xE2\xAE \xE1\xAA\xA0\xA7\xA0\xE2\xEC. \x83\xA4\xA5 \xE2\xEB \xA1\xEB\xAB "
          "\xA2\xE7\xA5\xE0\xA0 \xA2\xA5\xE7\xA5\xE0\xAE\xAC?"});
    EXPECT_EQ(UchardetAnswer(SubLines, SubLineCount), "IBM866");
    EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), TEncoding::Windows1250);
}

TEST(EncodingGuess, NamesForTheWindowAndForScripts)
{
    const std::map<TEncoding, std::pair<std::string, std::string>> names = {
        {TEncoding::Utf8, {"UTF-8", "utf-8"}},
        {TEncoding::Windows1250, {"Windows-1250", "windows-1250"}},
        {TEncoding::Windows1257, {"Windows-1257", "windows-1257"}},
        {TEncoding::Iso8859_2, {"ISO-8859-2", "iso-8859-2"}},
        {TEncoding::Koi8R, {"KOI8-R", "koi8-r"}},
        {TEncoding::ShiftJis, {"Shift_JIS", "shift_jis"}},
        {TEncoding::Gb18030, {"GB18030", "gb18030"}},
        {TEncoding::Big5, {"Big5", "big5"}},
        {TEncoding::EucKr, {"EUC-KR/CP949", "euc-kr"}},
        {TEncoding::Windows1258, {"Windows-1258", "windows-1258"}},
        {TEncoding::Windows874, {"Windows-874", "windows-874"}},
        {TEncoding::Iso8859_7, {"ISO-8859-7", "iso-8859-7"}},
    };
    for (const auto& [encoding, name] : names) {
        EXPECT_EQ(EncodingName(encoding), name.first);
        EXPECT_EQ(EncodingIanaName(encoding), name.second);
    }
    EXPECT_EQ(std::size(ChoosableEncodings), 17u);
}

// Files of our own in the code pages the corpus lacks: the same lines of
// Greek, Turkish, Baltic, Hebrew, Thai and Vietnamese, and ASCII texts after
// a byte-order mark. uchardet's answer is what the display takes it as.
struct TFixtureCase {
    const char* File;  // in tests/fixtures/encodings
    const char* Uchardet;
    TEncoding Shown;
};

const TFixtureCase FixtureCases[] = {
    // Άκου, Έλα, Όχι: B6 for Ά, a pilcrow in Windows-1253.
    {"greek_iso8859_7.srt", "ISO-8859-7", TEncoding::Iso8859_7},
    {"greek_cp1253.srt", "WINDOWS-1253", TEncoding::Windows1253},
    {"turkish_iso8859_9.srt", "ISO-8859-9", TEncoding::Windows1254},
    {"turkish_cp1254.srt", "ISO-8859-9", TEncoding::Windows1254},
    {"lithuanian_iso8859_13.srt", "ISO-8859-13", TEncoding::Windows1257},
    {"latvian_cp1257.srt", "ISO-8859-13", TEncoding::Windows1257},
    {"hebrew_iso8859_8.srt", "WINDOWS-1255", TEncoding::Windows1255},
    {"hebrew_cp1255.srt", "WINDOWS-1255", TEncoding::Windows1255},
    {"thai_tis620.srt", "TIS-620", TEncoding::Windows874},
    {"thai_cp874.srt", "TIS-620", TEncoding::Windows874},
    {"vietnamese_cp1258.srt", "WINDOWS-1258", TEncoding::Windows1258},
    // The mark says what the file is; its texts are plain ASCII.
    {"ascii_utf8_bom.srt", "", TEncoding::Utf8},
    {"ascii_utf16le_bom.srt", "", TEncoding::Utf8},
    {"ascii_utf16be_bom.srt", "", TEncoding::Utf8},
};

// Every real file with letters beyond ASCII that imports, with the encoding
// the grid shows it in. uchardet's own answer is in the comment where the
// display takes it for another name.
struct TCorpusCase {
    const char* File;
    TEncoding Shown;
};

const TCorpusCase CorpusCases[] = {
    {"ass/libasstests_generic_bom_drawings.ass", TEncoding::Utf8},
    {"ass/nomalab_fansub_fr.ass", TEncoding::Utf8},
    {"ass/nomalab_negative_times.ass", TEncoding::Utf8},
    {"lrc/audiosample_zh_offset.lrc", TEncoding::Utf8},
    {"lrc/lrcf_zh_negative_times.lrc", TEncoding::Gb18030},
    {"sami/bilingual_friends_ko_en.smi", TEncoding::Utf8},
    {"sbv/quoidneufdocker_fr.sbv", TEncoding::Utf8},
    {"sbv/rootcourse_en_trailing_nbsp.sbv", TEncoding::Utf8},
    {"sami/korean_railgun24_utf8bom.smi", TEncoding::Utf8},
    {"sami/korean_railgun_cp949.smi", TEncoding::EucKr},  // UHC
    {"sami/korean_zero_cp949.smi", TEncoding::EucKr},     // UHC
    {"sami/subsrt_korean.smi", TEncoding::Utf8},
    {"sami/tabbed_multilang_crlf.smi", TEncoding::Utf8},
    {"ssa/alexpoint_hellboy2.ssa", TEncoding::Utf8},
    {"ttml/exoplayer_netflix_ja_ticks.xml", TEncoding::Utf8},
    {"ttml/scf_ebutt_smpte_frames_de.xml", TEncoding::Utf8},
    {"ssa/alexpoint_hp2_es_cp1252.ssa", TEncoding::Windows1252},
    {"ssa/alexpoint_lost_delirious_fr.ssa", TEncoding::Windows1252},
    {"subrip/alexpoint_arabic_cp1256.srt", TEncoding::Windows1256},
    {"subrip/alexpoint_dot_separator.srt", TEncoding::Windows1252},  // ISO-8859-1: £, à, á
    {"subrip/alexpoint_hungarian_cp1250.srt", TEncoding::Windows1250},  // ISO-8859-2
    {"subrip/alexpoint_jpod_cp1251_mixed_eol.srt", TEncoding::Windows1251},
    // English whose one 8-bit byte is a middle dot, the same "·" in
    // Windows-1250; it imports because its first block is read by its time line.
    {"subrip/alexpoint_no_first_number", TEncoding::Windows1252},
    {"subrip/captioning_hungarian_crlf.srt", TEncoding::Windows1250},  // ISO-8859-2
    // Windows-1252 English whose only 8-bit bytes are 36 apostrophes, 5
    // ellipses and one "ç": uchardet answers MAC-CENTRALEUROPE, which is
    // not trusted; Windows-1250 shows the same apostrophes and ellipses.
    {"subrip/gnomesubs_mayer_bettle_cp1252.srt", TEncoding::Windows1250},
    {"subrip/pysrt_capability_tester.srt", TEncoding::Utf8},
    {"subrip/pysrt_windows1252.srt", TEncoding::Windows1252},  // ISO-8859-1
    {"subviewer/alexpoint_battlestar.sub", TEncoding::Windows1252},
    {"subviewer/alexpoint_maverick_fr", TEncoding::Windows1252},  // ISO-8859-1
    {"webvtt/vttjs_voices_no_hours.vtt", TEncoding::Utf8},
    {"webvtt/webvttpy_notes_identifiers.vtt", TEncoding::Utf8},
};

// The import the window program runs on the file, at 25 fps; false when
// the file is not recognised, needs no import or fails.
bool Import(const std::string& path)
{
    testing::TScriptedServices ui;
    const TFormatInfo* format = FindFormat(RecognizeFormat(path));
    if (!format || !format->Import)
        return false;
    Fps = 25;
    ResetSubLines();
    return ImportFile(format->Import, path);
}

TEST(EncodingGuess, EveryScriptShowsInItsOwnLetters)
{
    for (const TFixtureCase& c : FixtureCases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(Import(std::string(SUBTRAK_FIXTURES) + "/encodings/" + c.File));
        EXPECT_EQ(UchardetAnswer(SubLines, SubLineCount), c.Uchardet);
        EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), c.Shown)
            << EncodingName(GuessEncoding(SubLines, SubLineCount));
    }
}

// The mark is the table's, and a reset forgets it with the file.
TEST(EncodingGuess, AsciiIsUtf8OnlyAfterAByteOrderMark)
{
    Fill({"Hello", "- Yes.|- No."});
    SubLines.Marked = true;
    EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), TEncoding::Utf8);
    ResetSubLines();
    EXPECT_FALSE(SubLines.Marked);
    EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), TEncoding::Windows1250);
}

TEST(EncodingGuess, CorpusFilesShowInTheirOwnLetters)
{
    const std::string corpus = testing::CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "the shared corpus is absent";
    for (const TCorpusCase& c : CorpusCases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(Import(corpus + "/" + c.File));
        EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), c.Shown)
            << EncodingName(GuessEncoding(SubLines, SubLineCount)) << ", uchardet "
            << UchardetAnswer(SubLines, SubLineCount);
    }
}

// Every other file that imports holds plain ASCII only: shown as UTF-8 when
// the file begins with a byte-order mark, else as it always was. A new file
// in the corpus with letters beyond ASCII must be added to the table above.
TEST(EncodingGuess, EveryOtherCorpusFileIsAsciiAndShownAsBefore)
{
    const std::string corpus = testing::CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "the shared corpus is absent";
    std::map<std::string, bool> listed;
    for (const TCorpusCase& c : CorpusCases)
        listed[c.File] = true;
    int checked = 0;
    for (const auto& folder : std::filesystem::directory_iterator(corpus)) {
        if (!folder.is_directory())
            continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = folder.path().filename().string() + "/" + file.path().filename().string();
            if (listed.count(name) || !Import(file.path().string()))
                continue;
            SCOPED_TRACE(name);
            for (int i = 1; i <= SubLineCount; ++i)
                for (const char c : SubLines[i].Text)
                    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "entry " << i;
            const std::string start = testing::ReadFile(file.path().string()).substr(0, 3);
            const bool marked = start == "\xEF\xBB\xBF" || start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
            EXPECT_EQ(GuessEncoding(SubLines, SubLineCount), marked ? TEncoding::Utf8 : TEncoding::Windows1250);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace subtrak
