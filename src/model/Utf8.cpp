/*
 * Checks and measures UTF-8 by the bytes alone, without working out code points. The validity test
 * walks a text by the lengths that the single-character check returns, and stops at the first 0.
 * The prefix length only looks for start bytes, so it relies on text already known to be valid.
 */
#include "model/Utf8.h"

namespace subtrak {

std::size_t Utf8CharLength(std::string_view bytes, std::size_t at)
{
    const std::size_t n = bytes.size();
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    if (b0 < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // bounds of the second byte, which rule out
    unsigned char high = 0xBF;  // overlong forms, surrogates and > U+10FFFF
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so the second byte must be at
        // least A0.
        if (b0 == 0xE0)
            low = 0xA0;
        if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90;
        if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end; `at` < n keeps the
    // subtraction from wrapping.
    if (n - at < length)
        return 0;
    const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
    if (b1 < low || b1 > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        const auto bk = static_cast<unsigned char>(bytes[at + k]);
        if (bk < 0x80 || bk > 0xBF)
            return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8CharLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t count)
{
    // Every character starts with a byte that is not a continuation byte
    // (10xxxxxx); the prefix ends where character count + 1 starts.
    std::size_t started = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The count is compared before it is raised: with count 2 the third start byte finds 2 and
        // its index is returned.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && started++ == count)
            return i;
    }
    return utf8.size();
}

}  // namespace subtrak
