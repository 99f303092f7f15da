// Reading a line's shape from its front: each step passes over what it
// accepts and tells whether it was there, so a shape reads as one chain of
// steps ("digits, ':', two digits...") joined by &&.
#pragma once

#include <cstddef>
#include <string_view>

namespace subtrak {

inline constexpr std::size_t AnyCount = std::string_view::npos;

inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Passes over what `take` accepts at the front of `rest`, at most `most`
// characters; false when fewer than `least` stood there.
template <class TTake>
bool Skip(std::string_view& rest, std::size_t least, std::size_t most, TTake take)
{
    std::size_t n = 0;
    while (n < rest.size() && n < most && take(rest[n]))
        ++n;
    rest.remove_prefix(n);
    return n >= least;
}

// Passes over `piece` at the front of `rest`; false when it does not stand there.
inline bool Skip(std::string_view& rest, std::string_view piece)
{
    if (!rest.starts_with(piece))
        return false;
    rest.remove_prefix(piece.size());
    return true;
}

// The same for an optional piece: always true.
inline bool SkipOptional(std::string_view& rest, std::string_view piece)
{
    Skip(rest, piece);
    return true;
}

// Passes over an optional "-" and at least `least` digits, which `value`
// then holds, sign included. With `least` 0 a lone "-" is no number.
inline bool SkipSignedDigits(std::string_view& rest, std::string_view& value, std::size_t least)
{
    const std::string_view from = rest;
    const bool found = SkipOptional(rest, "-") && Skip(rest, least, AnyCount, IsDigitChar);
    value = from.substr(0, from.size() - rest.size());
    return found && (least > 0 || value != "-");
}

inline bool SkipBlanksAndTabs(std::string_view& rest)
{
    return Skip(rest, 0, AnyCount, [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace subtrak
