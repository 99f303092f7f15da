#include "model/Strings.h"

#include <algorithm>

namespace subtrak {

std::size_t Pos(std::string_view piece, std::string_view text)
{
    if (piece.empty())
        return 0;
    const std::size_t at = text.find(piece);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t PosNoCase(std::string_view piece, std::string_view text)
{
    if (piece.empty() || piece.size() > text.size())
        return 0;
    const char firstUpper = UpperChar(piece[0]);
    const char firstLower = LowerChar(piece[0]);
    const std::size_t last = text.size() - piece.size();
    for (std::size_t i = 0; i <= last; ++i) {
        const char c = text[i];
        if (c != firstUpper && c != firstLower)
            continue;
        std::size_t k = 1;
        while (k < piece.size() && UpperChar(text[i + k]) == UpperChar(piece[k]))
            ++k;
        if (k == piece.size())
            return i + 1;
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
