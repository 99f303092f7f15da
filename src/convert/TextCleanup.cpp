// Text clean-up in one pass per step.
//
// Each step is defined as "find the first piece, remove it, search again
// from the start". Done literally that is quadratic, and a line has no length
// limit, so every step here walks the text once and relies on why the
// literal loop never has to look back:
// - line-break markers cannot overlap one another and the "|" put in their
//   place is part of no marker, so each replacement neither hides nor makes
//   another marker: replacing them left to right gives the same text;
// - when a span from the first opener to the first closer is removed, what
//   stands before it holds neither an opener nor a closer, so the next first
//   opener and first closer lie after the removed span;
// - the three entities cannot overlap, and the single character that stands
//   in for a decoded one is part of none of them, so each entity's first
//   occurrence in the text left by the one before is its first occurrence in
//   the text before any of them was decoded.
//
// Each function makes its result from one copy of the text, closing the gaps
// in place, so a text that needs no change costs a copy and a scan; the scans
// look at eight bytes at a time for the few bytes that can matter.
#include "convert/TextCleanup.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "model/Strings.h"

namespace subtrak {

namespace {

// --- Scanning ------------------------------------------------------------

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = 0x8080808080808080;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

std::uint64_t Load64(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of every byte of `word` that equals `c`. Bytes above (later
// than) a match may be flagged falsely, so only the lowest flag is exact; the
// lowest flag of several such masks or-ed together is exact too.
std::uint64_t MatchBytes(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(c));
    return (x - Ones) & ~x & Highs;
}

// The first byte in [p, end) that is one of `chars`, or `end`.
template <typename... TChars>
const char* FindAny(const char* p, const char* end, TChars... chars)
{
    const auto isOne = [&](char c) { return ((c == chars) || ...); };
    if (p < end && isOne(*p))  // dense texts: the next piece follows at once
        return p;
    if constexpr (LittleEndian) {
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = Load64(p);
            const std::uint64_t found = (MatchBytes(word, chars) | ...);
            if (found != 0)
                return p + std::countr_zero(found) / 8;
        }
    }
    while (p < end && !isOne(*p))
        ++p;
    return p;
}

// Moves [from, to) down to `write` (the two may overlap) and returns the
// end of the moved bytes. Dense texts move nothing most of the time.
char* MoveDown(char* write, const char* from, const char* to)
{
    const std::size_t count = static_cast<std::size_t>(to - from);
    if (count != 0 && write != from)
        std::memmove(write, from, count);
    return write + count;
}

// --- Line-break markers --------------------------------------------------

// Four bytes as one word, in the machine's byte order.
constexpr std::uint32_t Word32(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{a, b, c, d});
}
constexpr std::uint16_t Word16(unsigned char a, unsigned char b)
{
    return std::bit_cast<std::uint16_t>(std::array<unsigned char, 2>{a, b});
}

// Or-ing 0x20 into a letter gives its lower case, and only the two cases of
// a letter give it. Or-ing 0x21 folds "b", "B", "c" and "C" (and nothing
// else) to "c", so the four bracketed markers are two words.
constexpr std::uint32_t BracketFold = Word32(0, 0x21, 0x20, 0);
constexpr std::uint32_t SquareMarker = Word32('[', 'c', 'r', ']');
constexpr std::uint32_t AngleMarker = Word32('<', 'c', 'r', '>');
constexpr std::uint16_t BackslashFold = Word16(0, 0x20);
constexpr std::uint16_t BackslashMarker = Word16('\\', 'n');

// The length of the marker at p, or 0 when none starts there.
std::size_t MarkerLength(const char* p, const char* end)
{
    const std::ptrdiff_t left = end - p;
    if (left >= 4) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        word |= BracketFold;
        if (word == SquareMarker || word == AngleMarker)
            return 4;
    }
    if (left >= 2) {
        std::uint16_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word | BackslashFold) == BackslashMarker)
            return 2;
    }
    return 0;
}

// --- Groups and entities -------------------------------------------------

// Removes, in place, the spans from the first `open` to the first `close`
// for as long as the first `close` stands after the first `open`.
void StripGroups(std::string& text, char open, char close)
{
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* write = begin;       // the result so far ends here
    const char* read = begin;  // the text before `read` is dealt with
    for (;;) {
        const char* const first = FindAny(read, end, open, close);
        if (first == end || *first == close)
            break;
        // Both later searches start after the removed span: what stands
        // before it holds neither an opener nor a closer.
        const char* const closer = FindAny(first + 1, end, close);
        if (closer == end)
            break;
        write = MoveDown(write, read, first);
        read = closer + 1;
    }
    write = MoveDown(write, read, end);
    text.resize(static_cast<std::size_t>(write - begin));
}

bool IsAt(const char* p, const char* end, std::string_view lowerPiece)
{
    if (static_cast<std::size_t>(end - p) < lowerPiece.size())
        return false;
    for (std::size_t k = 0; k < lowerPiece.size(); ++k) {
        if (LowerChar(p[k]) != lowerPiece[k])
            return false;
    }
    return true;
}

// Replaces, in place, the first "&nbsp;", "&quot;" and "&amp;" (any letter
// case) by the one character each stands for.
void DecodeEntities(std::string& text)
{
    struct TEntity {
        std::string_view Name;  // lower case
        char Character;
        const char* At = nullptr;
    };
    TEntity entities[] = {{"&nbsp;", ' '}, {"&quot;", '"'}, {"&amp;", '&'}};
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    int missing = 3;
    for (const char* p = FindAny(begin, end, '&'); p != end && missing > 0; p = FindAny(p + 1, end, '&')) {
        for (TEntity& entity : entities) {
            if (entity.At == nullptr && IsAt(p, end, entity.Name)) {
                entity.At = p;
                --missing;
                break;
            }
        }
    }
    if (missing == 3)
        return;

    // The entities found cannot overlap; close the gaps from left to right.
    std::array<const TEntity*, 3> found{};
    std::size_t count = 0;
    for (const TEntity& entity : entities) {
        if (entity.At != nullptr)
            found[count++] = &entity;
    }
    for (std::size_t i = 1; i < count; ++i) {  // at most three: sort by insertion
        for (std::size_t j = i; j > 0 && found[j]->At < found[j - 1]->At; --j)
            std::swap(found[j], found[j - 1]);
    }
    std::size_t write = 0;
    std::size_t read = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(found[i]->At - begin);
        std::memmove(text.data() + write, text.data() + read, at - read);
        write += at - read;
        text[write++] = found[i]->Character;
        read = at + found[i]->Name.size();
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
}

// --- Spaces --------------------------------------------------------------

constexpr std::uint64_t Spaces = Ones * ' ';

std::size_t LeadingSpaces(std::string_view text)
{
    std::size_t i = 0;
    if constexpr (LittleEndian) {
        for (; text.size() - i >= 8; i += 8) {
            const std::uint64_t other = Load64(text.data() + i) ^ Spaces;
            if (other != 0)
                return i + static_cast<std::size_t>(std::countr_zero(other) / 8);
        }
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

std::size_t TrailingSpaces(std::string_view text)
{
    std::size_t n = text.size();
    if constexpr (LittleEndian) {
        for (; n >= 8; n -= 8) {
            const std::uint64_t other = Load64(text.data() + n - 8) ^ Spaces;
            if (other != 0)
                return text.size() - n + static_cast<std::size_t>(std::countl_zero(other) / 8);
        }
    }
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.size() - n;
}

void TrimInPlace(std::string& text)
{
    const std::size_t leading = LeadingSpaces(text);
    if (leading == text.size()) {
        text.clear();
        return;
    }
    text.resize(text.size() - TrailingSpaces(text));
    text.erase(0, leading);
}

}  // namespace

std::string TrimSpaces(std::string_view text)
{
    const std::size_t leading = LeadingSpaces(text);
    if (leading == text.size())
        return {};
    return std::string(text.substr(leading, text.size() - leading - TrailingSpaces(text)));
}

std::string MarkLineBreaks(std::string_view text)
{
    std::string result(text);
    char* const begin = result.data();
    char* const end = begin + result.size();
    char* write = begin;       // the result so far ends here
    const char* read = begin;  // the text before `read` is dealt with
    const char* p = begin;
    for (;;) {
        p = FindAny(p, end, '[', '<', '\\');
        if (p == end)
            break;
        const std::size_t length = MarkerLength(p, end);
        if (length == 0) {
            ++p;
            continue;
        }
        write = MoveDown(write, read, p);
        *write++ = '|';
        p += length;
        read = p;
    }
    write = MoveDown(write, read, end);
    result.resize(static_cast<std::size_t>(write - begin));
    return result;
}

std::string StripHtml(std::string_view text)
{
    std::string result(text);
    StripGroups(result, '<', '>');
    DecodeEntities(result);
    TrimInPlace(result);
    return result;
}

std::string StripBraces(std::string_view text)
{
    std::string result(text);
    StripGroups(result, '{', '}');
    TrimInPlace(result);
    return result;
}

}  // namespace subtrak
