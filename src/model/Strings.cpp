/*
 * Searches, compares, trims and changes case byte by byte. Positions count from 1, so that 0 can
 * mean "not found", and the Holds functions merely test for that 0. The search that ignores case
 * first looks for the piece's first character with a fast scan, then compares the rest at each
 * hit.
 */
#include "model/Strings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace subtrak {

std::size_t Pos(std::string_view piece, std::string_view text)
{
    // An empty piece counts as not found, where find alone would place it at the start.
    if (piece.empty())
        return 0;
    const std::size_t at = text.find(piece);
    return at == std::string_view::npos ? 0 : at + 1;
}

namespace {

char UpperChar(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first byte in [p, end) that is `lower` or its upper-case form, for an
// ASCII lower-case letter: or-ing 0x20 into a byte folds exactly the two
// forms of that letter onto it. Eight bytes at a time; only the lowest flag
// of the zero-byte test is exact, and only that one is used.
const char* FindLetter(const char* p, const char* end, char lower)
{
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = 0x8080808080808080;
    // The lowest flag marks the first byte in memory only on little-endian machines; elsewhere the
    // byte loop below does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t pattern = Ones * static_cast<unsigned char>(lower);
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t x = (word | (Ones * 0x20)) ^ pattern;
            // A matching byte is 0 in x, so subtracting 1 sets its top bit, and ~x drops bytes
            // whose top bit was already set. The borrow can wrongly flag only bytes above a true
            // match, so the lowest flag holds.
            const std::uint64_t found = (x - Ones) & ~x & Highs;
            if (found != 0)
                return p + std::countr_zero(found) / 8;
        }
    }
    for (; p < end; ++p)
        if ((*p | 0x20) == lower)
            return p;
    return end;
}

}  // namespace

std::size_t PosNoCase(std::string_view piece, std::string_view text)
{
    if (piece.empty() || piece.size() > text.size())
        return 0;
    const char first = LowerChar(piece[0]);
    const bool letter = first >= 'a' && first <= 'z';
    const char* const begin = text.data();
    // One past the last place where the piece still fits.
    const char* const end = begin + (text.size() - piece.size()) + 1;
    for (const char* p = begin; p < end; ++p) {
        if (letter) {
            p = FindLetter(p, end, first);
        } else {
            const void* hit = std::memchr(p, first, static_cast<std::size_t>(end - p));
            p = hit ? static_cast<const char*>(hit) : end;
        }
        if (p == end)
            return 0;
        std::size_t k = 1;
        while (k < piece.size() && UpperChar(p[k]) == UpperChar(piece[k]))
            ++k;
        if (k == piece.size())
            return static_cast<std::size_t>(p - begin) + 1;
    }
    return 0;
}

std::size_t LastPos(char c, std::string_view text)
{
    const std::size_t at = text.rfind(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

bool Holds(std::string_view text, std::string_view piece)
{
    return Pos(piece, text) != 0;
}

bool HoldsNoCase(std::string_view text, std::string_view piece)
{
    return PosNoCase(piece, text) != 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view piece)
{
    if (text.size() < piece.size())
        return false;
    for (std::size_t k = 0; k < piece.size(); ++k) {
        if (UpperChar(text[k]) != UpperChar(piece[k]))
            return false;
    }
    return true;
}

std::string_view SkipBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimBlanks(std::string_view text)
{
    text = SkipBlanks(text);
    // For nothing but blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
    // an empty view.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperChar);
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerChar);
    return result;
}

}  // namespace subtrak
