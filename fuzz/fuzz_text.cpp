// Fuzz target: the text clean-up, the reading of numbers and times, and
// FormatFixed, on arbitrary text and doubles.
//
// The input is the text. Its first eight bytes are also taken as a double
// and the ninth as a number of decimals for FormatFixed.
//
// Checked besides "no crash, no undefined behaviour":
// - each one-pass clean-up function gives what the literal rule ("find the
//   first piece, change it, search again from the start"; for drawings a
//   walk from block to block) gives, on inputs short enough for the literal
//   version;
// - the character references decoder never lengthens a text, leaves a text
//   without "&" as it is, and decodes no reference it made itself;
// - the case-blind search finds what folding both sides and searching finds;
// - ParseReal accepts exactly the texts of its grammar, fails at the first
//   byte outside it, and reads the value strtod reads; ParseFrameRate reads
//   what ParseReal reads and differs only where ParseReal fails;
// - the time functions show exactly one status text when they fail and none
//   when they succeed, leave the frame untouched on failure, and give the
//   rounded product otherwise;
// - FormatFixed writes a well-formed text that reads back as the value, up to
//   the rounding it is asked for.
//
//   fuzz_text [libFuzzer options] SCRATCH_CORPUS [SEED_DIRS...]
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "../tests/unit/LiteralCleanup.h"
#include "convert/HtmlEntities.h"
#include "convert/AssCleanup.h"
#include "convert/TextCleanup.h"
#include "convert/TimeCode.h"
#include "model/FormatFixed.h"
#include "model/Strings.h"

namespace subtrak::fuzz {
namespace {

using testing::LiteralMarkLineBreaks;
using testing::LiteralStripBraces;
using testing::LiteralStripHtml;
using testing::LiteralTrim;

// Longest text that the quadratic literal versions are run on.
constexpr std::size_t LiteralLimit = 512;


// The drawing rule read plainly: a block is "{" up to the next "}" (a "{"
// without one is text), its first "\p" with a digit turns drawing on or off,
// and text outside blocks goes while drawing is on.
std::string LiteralDropDrawings(const std::string& text)
{
    std::string out;
    bool drawing = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t close = text[i] == '{' ? text.find('}', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            if (!drawing)
                out += text[i];
            ++i;
            continue;
        }
        const std::string block = text.substr(i, close + 1 - i);
        out += block;
        for (std::size_t k = 0; k + 2 < block.size(); ++k) {
            if (block[k] == '\\' && block[k + 1] == 'p' && block[k + 2] >= '0' && block[k + 2] <= '9') {
                drawing = block[k + 2] != '0';
                break;
            }
        }
        i = close + 1;
    }
    return out;
}

std::string LiteralMarkHardSpaces(std::string text)
{
    for (std::size_t at = text.find("\\h"); at != std::string::npos; at = text.find("\\h"))
        text.replace(at, 2, " ");
    return text;
}

void CheckCleanup(std::string_view text)
{
    const std::string trimmed = TrimSpaces(text);
    const std::size_t first = text.find_first_not_of(' ');
    const std::string expected =
        first == std::string_view::npos ? std::string() : std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
    FUZZ_CHECK(trimmed == expected, "TrimSpaces");

    const std::string marked = MarkLineBreaks(text);
    const std::string html = StripHtml(text);
    const std::string braces = StripBraces(text);
    FUZZ_CHECK(marked.size() <= text.size() && html.size() <= text.size() && braces.size() <= text.size(),
               "a clean-up made the text longer");
    // Done in the text's own memory, the clean-up must give the same.
    FUZZ_CHECK(MarkLineBreaks(std::string(text)) == marked, "MarkLineBreaks in place differs");
    FUZZ_CHECK(StripHtml(std::string(text)) == html, "StripHtml in place differs");
    FUZZ_CHECK(StripBraces(std::string(text)) == braces, "StripBraces in place differs");
    FUZZ_CHECK(TrimSpaces(std::string(text)) == trimmed, "TrimSpaces in place differs");
    const std::string undrawn = DropDrawings(text);
    const std::string hardSpaces = MarkHardSpaces(text);
    FUZZ_CHECK(undrawn.size() <= text.size() && hardSpaces.size() <= text.size(), "a clean-up made the text longer");
    FUZZ_CHECK(DropDrawings(std::string(text)) == undrawn, "DropDrawings in place differs");
    FUZZ_CHECK(MarkHardSpaces(std::string(text)) == hardSpaces, "MarkHardSpaces in place differs");
    if (text.size() > LiteralLimit)
        return;
    const std::string copy(text);
    FUZZ_CHECK(marked == LiteralMarkLineBreaks(copy), "MarkLineBreaks differs from the literal rule");
    FUZZ_CHECK(html == LiteralStripHtml(copy), "StripHtml differs from the literal rule");
    FUZZ_CHECK(braces == LiteralStripBraces(copy), "StripBraces differs from the literal rule");
    const std::string tags = StripTags(text);
    FUZZ_CHECK(StripTags(std::string(text)) == tags, "StripTags in place differs");
    FUZZ_CHECK(tags == testing::LiteralStripGroups(copy, "<", ">"), "StripTags differs from the literal rule");
    FUZZ_CHECK(undrawn == LiteralDropDrawings(copy), "DropDrawings differs from the literal rule");
    FUZZ_CHECK(hardSpaces == LiteralMarkHardSpaces(copy), "MarkHardSpaces differs from the literal rule");
}

void CheckEntities(std::string_view text)
{
    const std::string decoded = DecodeHtmlEntities(text);
    // Every reference is longer than what it stands for ("&#x1F600;" gives
    // four bytes for nine).
    FUZZ_CHECK(decoded.size() <= text.size(), "decoding made the text longer");
    if (text.find('&') == std::string_view::npos)
        FUZZ_CHECK(decoded == text, "a text without references changed");
    // One pass: "&amp;" + the rest decodes the rest by itself.
    FUZZ_CHECK(DecodeHtmlEntities("&amp;" + std::string(text)) == "&" + decoded,
               "a reference's result was read again");
}

// ---- Case-blind search against the plain definition: the first place where
// the piece, both folded to lower case, stands in the folded text.

std::size_t LiteralPosNoCase(std::string_view piece, std::string_view text)
{
    if (piece.empty())
        return 0;
    const std::size_t at = LowerCase(text).find(LowerCase(piece));
    return at == std::string::npos ? 0 : at + 1;
}

void CheckSearch(std::string_view text)
{
    static const std::string_view pieces[] = {"<SYNC", "DIALOGUE:", "Marked=", "[subtitle]", "<SAMI>", "<TIME",
                                              "</BODY", "</window", "[END]", "{QTtext}", "-->", "x", "@[`{"};
    for (const std::string_view piece : pieces)
        FUZZ_CHECK(PosNoCase(piece, text) == LiteralPosNoCase(piece, text),
                   "PosNoCase('" + std::string(piece) + "') = " + std::to_string(PosNoCase(piece, text)));
    // A piece taken from the text itself: its first byte tells the length.
    if (!text.empty()) {
        const std::string_view piece = text.substr(1, static_cast<unsigned char>(text[0]) % 8);
        const std::string_view rest = text.substr(1 + piece.size() > text.size() ? text.size() : 1 + piece.size());
        FUZZ_CHECK(PosNoCase(piece, rest) == LiteralPosNoCase(piece, rest),
                   "PosNoCase('" + std::string(piece) + "') = " + std::to_string(PosNoCase(piece, rest)));
        const std::size_t at = rest.find(piece);
        FUZZ_CHECK(Pos(piece, rest) == (piece.empty() || at == std::string_view::npos ? 0 : at + 1), "Pos");
    }
}

// ---- ParseReal against its grammar and strtod.

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// spaces* sign? digits* ("." digits*)? ([Ee] sign? digits+)?, with something
// after the spaces and the sign. Returns the 1-based position of the first
// byte that breaks the grammar (length + 1 when the text ends too early),
// 0 when it all fits; `mantissaDigit` tells whether the mantissa had a digit.
std::size_t GrammarError(std::string_view t, bool& mantissaDigit)
{
    const std::size_t n = t.size();
    std::size_t i = 0;
    mantissaDigit = false;
    while (i < n && t[i] == ' ')
        ++i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    if (i == n)
        return n + 1;
    for (; i < n && IsDigit(t[i]); ++i)
        mantissaDigit = true;
    if (i < n && t[i] == '.')
        for (++i; i < n && IsDigit(t[i]); ++i)
            mantissaDigit = true;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i == n || !IsDigit(t[i]))
            return i + 1;
        while (i < n && IsDigit(t[i]))
            ++i;
    }
    return i == n ? 0 : i + 1;
}

bool SameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

void CheckParseReal(std::string_view text)
{
    const TParsedReal parsed = ParseReal(text);
    // A typed frame rate differs from ParseReal only where ParseReal fails.
    const TParsedReal rate = ParseFrameRate(text);
    FUZZ_CHECK(parsed.ErrorPosition != 0 ? rate.ErrorPosition == 0 || rate.ErrorPosition == parsed.ErrorPosition
                                         : rate.ErrorPosition == 0 && SameDouble(rate.Value, parsed.Value),
               "ParseFrameRate changed what ParseReal reads, or failed elsewhere");
    bool mantissaDigit = false;
    const std::size_t error = GrammarError(text, mantissaDigit);
    const int expectedPosition = error > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(error);
    FUZZ_CHECK(parsed.ErrorPosition == expectedPosition,
               "ParseReal failed at " + std::to_string(parsed.ErrorPosition) + ", the grammar at " +
                   std::to_string(error));
    if (parsed.ErrorPosition != 0)
        return;
    const std::string copy(text);
    const std::size_t sign = copy.find_first_not_of(' ');
    const bool negative = copy[sign] == '-';
    if (!mantissaDigit) {
        FUZZ_CHECK(parsed.Value == 0 && std::signbit(parsed.Value) == negative, "a number without digits is not 0");
        return;
    }
    const double expected = std::strtod(copy.c_str(), nullptr);
    FUZZ_CHECK(SameDouble(parsed.Value, expected), "ParseReal reads '" + copy + "' otherwise than strtod");
}

// ---- Time functions.

constexpr double Rates[] = {25, 23.976, 1e-300, 1e300};
constexpr double Untouched = 12345.5;

void CheckTimes(std::string_view text, TRecordingServices& ui)
{
    ui.Clear();
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    const bool split = SplitTime(text, hours, minutes, seconds, &ui);
    FUZZ_CHECK(ui.StatusCount == (split ? 0 : 1), "SplitTime showed " + std::to_string(ui.StatusCount) + " texts");
    FUZZ_CHECK(ui.Boxes.empty(), "SplitTime showed a box");

    const std::string trimmed = TrimSpaces(text);
    const TParsedReal milliseconds = ParseReal(trimmed);
    for (const double rate : Rates) {
        ui.Clear();
        double frame = Untouched;
        const bool timed = TimeToFrame(text, frame, rate, &ui);
        FUZZ_CHECK(timed == split, "TimeToFrame and SplitTime disagree");
        FUZZ_CHECK(ui.StatusCount == (timed ? 0 : 1), "TimeToFrame showed " + std::to_string(ui.StatusCount));
        // A minus before the whole time negates all of it.
        const std::size_t first = text.find_first_not_of(' ');
        const bool negative = first != std::string_view::npos && text[first] == '-';
        const double total = negative ? -(std::fabs(hours) * 3600 + std::fabs(minutes) * 60 + std::fabs(seconds))
                                      : hours * 3600 + minutes * 60 + seconds;
        if (timed)
            FUZZ_CHECK(SameDouble(frame, std::nearbyint(total * rate)), "TimeToFrame is not the rounded product");
        else
            FUZZ_CHECK(frame == Untouched, "TimeToFrame changed the frame on failure");

        ui.Clear();
        frame = Untouched;
        const bool fromMs = MsToFrame(text, frame, rate, &ui);
        FUZZ_CHECK(fromMs == (milliseconds.ErrorPosition == 0), "MsToFrame does not follow ParseReal");
        FUZZ_CHECK(ui.StatusCount == (fromMs ? 0 : 1), "MsToFrame showed " + std::to_string(ui.StatusCount));
        if (fromMs)
            FUZZ_CHECK(SameDouble(frame, std::nearbyint(milliseconds.Value / 1000 * rate)),
                       "MsToFrame is not the rounded product");
        else
            FUZZ_CHECK(frame == Untouched, "MsToFrame changed the frame on failure");
    }
}

// ---- FormatFixed.

void CheckFormatFixed(double value, int decimals)
{
    const std::string text = FormatFixed(value, decimals);
    const std::string where = "FormatFixed(" + std::to_string(value) + ", " + std::to_string(decimals) + ") = '" + text + "'";
    if (std::isnan(value)) {
        FUZZ_CHECK(text == "NAN", where);
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? "-INF" : "INF"), where);
        return;
    }
    const double magnitude = std::fabs(value);
    if (magnitude >= 0x1p120) {
        const bool shape = text.size() == 10 && text[0] == (value < 0 ? '-' : ' ') && IsDigit(text[1]) &&
                           text[1] != '0' && text[2] == '.' && IsDigit(text[3]) && text[4] == 'E' &&
                           (text[5] == '+' || text[5] == '-') && IsDigit(text[6]) && IsDigit(text[7]) &&
                           IsDigit(text[8]) && IsDigit(text[9]);
        FUZZ_CHECK(shape, where + ": not the exponent form");
        // Two digits may round past the largest double: read back wider.
        const long double back = std::strtold(text.c_str() + 1, nullptr);
        FUZZ_CHECK(std::fabs(back - magnitude) <= magnitude * 0.051L, where + ": far from the value");
        return;
    }

    // [-]digits[.exactly `decimals` digits], no leading zeros.
    const std::size_t digitsBegin = value < 0 ? 1 : 0;
    FUZZ_CHECK((text[0] == '-') == (value < 0), where + ": sign");
    const std::size_t point = text.find('.');
    const std::size_t integerEnd = point == std::string::npos ? text.size() : point;
    FUZZ_CHECK(integerEnd > digitsBegin, where + ": no integer digits");
    for (std::size_t i = digitsBegin; i < integerEnd; ++i)
        FUZZ_CHECK(IsDigit(text[i]), where + ": not a digit");
    FUZZ_CHECK(integerEnd == digitsBegin + 1 || text[digitsBegin] != '0', where + ": leading zero");
    if (decimals > 0) {
        FUZZ_CHECK(point != std::string::npos && text.size() - point - 1 == static_cast<std::size_t>(decimals),
                   where + ": not " + std::to_string(decimals) + " decimals");
        for (std::size_t i = point + 1; i < text.size(); ++i)
            FUZZ_CHECK(IsDigit(text[i]), where + ": not a digit");
    } else {
        FUZZ_CHECK(point == std::string::npos, where + ": decimals without being asked for");
    }

    if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
        std::string expected = (value < 0 ? "-" : "") + std::to_string(static_cast<std::uint64_t>(magnitude));
        if (decimals > 0)
            expected += "." + std::string(static_cast<std::size_t>(decimals), '0');
        FUZZ_CHECK(text == expected, where + ": a whole number written otherwise");
        return;
    }
    const double back = std::strtod(text.c_str(), nullptr);
    const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + magnitude * 4e-16;
    FUZZ_CHECK(std::fabs(back - value) <= tolerance, where + ": reads back as " + std::to_string(back));
}

}  // namespace
}  // namespace subtrak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace subtrak;
    using namespace subtrak::fuzz;

    static TRecordingServices ui;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CheckEntities(text);
    CheckCleanup(text);
    CheckSearch(text);
    CheckParseReal(text);
    CheckTimes(text, ui);

    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        const int decimals = size > sizeof value ? data[sizeof value] % 25 : 0;
        CheckFormatFixed(value, decimals);
        CheckFormatFixed(value, 0);
        CheckFormatFixed(value, 3);
    }
    const TParsedReal parsed = ParseReal(text);
    if (parsed.ErrorPosition == 0) {
        CheckFormatFixed(parsed.Value, 0);
        CheckFormatFixed(parsed.Value, 3);
    }
    return 0;
}
