#include "charset/EncodingGuess.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include <uchardet/uchardet.h>

#include "model/SubTable.h"
#include "model/Utf8.h"

namespace subtrak {

namespace {

struct TUchardetFree {
    void operator()(uchardet_t handle) const { uchardet_delete(handle); }
};
using TUchardet = std::unique_ptr<std::remove_pointer_t<uchardet_t>, TUchardetFree>;

// How much of the texts uchardet reads. It reads about 7 MB a second here
// (every byte goes through a model of each language it knows), so the 150
// KB of a full table would take 20 ms, ten times its import; a sample of
// this size from all over the table takes about 1 ms and gives the same
// answers as the whole table on every file of the corpus (so do 2 KB).
constexpr std::size_t SampleBytes = 8 * 1024;

// uchardet's answer for the texts that are not valid UTF-8: the others are
// shown as UTF-8 in any case, and plain ASCII says nothing of a code page.
// When they hold more than SampleBytes, every n-th of them is taken, so that
// the sample comes from the whole table. Each is followed by a line break,
// so that the end of one text and the start of the next make no false
// pair, and handed over where it lies. "" when uchardet has no answer or
// could not run (it reports only a lack of memory).
std::string Ask(const TSubTable& table, int count)
{
    std::vector<const std::string*> texts;
    std::size_t bytes = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string& text = table[i].Text;
        if (!IsValidUtf8(text)) {
            texts.push_back(&text);
            bytes += text.size() + 1;
        }
    }
    const std::size_t step = (bytes + SampleBytes - 1) / SampleBytes;

    const TUchardet detector(uchardet_new());
    if (!detector)
        return {};
    for (std::size_t i = 0; i < texts.size(); i += std::max<std::size_t>(step, 1)) {
        const std::string& text = *texts[i];
        if (uchardet_handle_data(detector.get(), text.data(), text.size()) != 0 ||
            uchardet_handle_data(detector.get(), "\n", 1) != 0)
            return {};
    }
    uchardet_data_end(detector.get());
    const char* answer = uchardet_get_charset(detector.get());
    return answer ? answer : "";
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// uchardet's answers the display follows, with the encoding each is shown
// in. Any other answer is shown as Windows-1250.
struct TTrustedAnswer {
    const char* Answer;
    TEncoding Shown;
};

// UTF-8 is not among them: these texts are not valid UTF-8, and what of
// them is nearly so has been taken for UTF-8 before uchardet is asked.
constexpr TTrustedAnswer TrustedAnswers[] = {
    {"WINDOWS-1250", TEncoding::Windows1250},
    // The letters of Czech and Slovak text as Windows writes it: only
    // Windows-1250 has š, ť and ž where Windows puts them.
    {"ISO-8859-2", TEncoding::Windows1250},
    {"WINDOWS-1251", TEncoding::Windows1251},
    {"WINDOWS-1252", TEncoding::Windows1252},
    // Windows-1252 shows every letter of ISO-8859-1 at its place.
    {"ISO-8859-1", TEncoding::Windows1252},
    {"WINDOWS-1253", TEncoding::Windows1253},
    // Greek: the letters stand at the same places but for the capital
    // Alpha with tonos (see GreekOf); the quotes ‘ ’ of ISO-8859-7 at A1 and
    // A2 show as ΅ and Ά, its € at A4 as ¤.
    {"ISO-8859-7", TEncoding::Windows1253},
    {"WINDOWS-1254", TEncoding::Windows1254},
    // Turkish: Windows-1254 is ISO-8859-9 with punctuation added in 80..9F.
    {"ISO-8859-9", TEncoding::Windows1254},
    {"WINDOWS-1255", TEncoding::Windows1255},
    // Hebrew: the same letters; only ¤ (A4) shows as ₪ and ‗ (DF) is not
    // in Windows-1255.
    {"ISO-8859-8", TEncoding::Windows1255},
    {"ISO-8859-8-I", TEncoding::Windows1255},
    {"WINDOWS-1256", TEncoding::Windows1256},
    {"WINDOWS-1257", TEncoding::Windows1257},
    // Baltic: the same letters; of ISO-8859-13's quotes, ” (A1) and „ (A5)
    // are not in Windows-1257, “ (B4) shows as ´ and ’ (FF) as ˙.
    {"ISO-8859-13", TEncoding::Windows1257},
    {"WINDOWS-1258", TEncoding::Windows1258},
    // Thai: Windows-874 is TIS-620 with punctuation added in 80..9F.
    {"TIS-620", TEncoding::Windows874},
    {"ISO-8859-11", TEncoding::Windows874},
    {"WINDOWS-874", TEncoding::Windows874},
    {"KOI8-R", TEncoding::Koi8R},
    {"ISO-8859-5", TEncoding::Iso8859_5},
    {"SHIFT_JIS", TEncoding::ShiftJis},
    {"GB18030", TEncoding::Gb18030},
    {"BIG5", TEncoding::Big5},
    {"EUC-KR", TEncoding::EucKr},
    {"UHC", TEncoding::EucKr},
};

// Of a strict UTF-8 reading of the texts: how many characters of two to
// four bytes are valid, and how many bytes are not part of a valid
// character.
struct TUtf8Count {
    long Valid = 0;
    long Invalid = 0;
};

void CountUtf8(std::string_view bytes, TUtf8Count& count)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
        } else if (const std::size_t length = Utf8CharLength(bytes, i); length > 0) {
            ++count.Valid;
            i += length;
        } else {
            ++count.Invalid;
            ++i;
        }
    }
}

// Greek text said to be ISO-8859-7 or Windows-1253 (uchardet tells the two
// apart poorly): the capital Alpha with tonos, which begins many Greek
// words, is B6 in ISO-8859-7 and A2 in Windows-1253, where B6 is a pilcrow
// no subtitle uses. Texts with B6 and without A2 are ISO-8859-7.
TEncoding GreekOf(const TSubTable& table, int count)
{
    bool pilcrow = false;
    for (int i = 1; i <= count; ++i) {
        const std::string& text = table[i].Text;
        if (text.find('\xA2') != std::string::npos)
            return TEncoding::Windows1253;
        pilcrow = pilcrow || text.find('\xB6') != std::string::npos;
    }
    return pilcrow ? TEncoding::Iso8859_7 : TEncoding::Windows1253;
}

}  // namespace

std::string GuessedEncodingName(const TSubTable& table, int count)
{
    return EncodingName(GuessEncoding(table, count));
}

std::string UchardetAnswer(const TSubTable& table, int count)
{
    return Ask(table, count);
}

TEncoding GuessEncoding(const TSubTable& table, int count)
{
    TUtf8Count utf8;
    for (int i = 1; i <= count; ++i)
        CountUtf8(table[i].Text, utf8);
    // A byte-order mark says what the file is, also where its texts are
    // plain ASCII.
    if (utf8.Invalid == 0)
        return utf8.Valid > 0 || table.Marked ? TEncoding::Utf8 : TEncoding::Windows1250;
    // In 8-bit text a byte that could start a UTF-8 character is seldom
    // followed by what must come after it: Windows-1251 Russian, French in
    // Windows-1252 or Korean in CP949 show a few valid characters for many
    // invalid bytes. Real UTF-8 with a damaged byte shows the opposite.
    if (utf8.Valid >= 8 * utf8.Invalid)
        return TEncoding::Utf8;

    const std::string answer = Ask(table, count);
    for (const TTrustedAnswer& trusted : TrustedAnswers)
        if (SameName(answer, trusted.Answer))
            return trusted.Shown == TEncoding::Windows1253 ? GreekOf(table, count) : trusted.Shown;
    return TEncoding::Windows1250;
}

}  // namespace subtrak
