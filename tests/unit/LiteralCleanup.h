// The clean-up done literally: find the first piece, change it, search again
// from the start. Quadratic, but plainly what the rules say; the one-pass
// functions must give the same text. Shared by the unit tests and the fuzz
// target.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "model/Strings.h"

namespace subtrak::testing {

inline std::string LiteralTrim(std::string text)
{
    while (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

inline std::string LiteralMarkLineBreaks(std::string text)
{
    for (;;) {
        const std::string lower = LowerCase(text);
        std::size_t p = 0;
        for (const std::string_view marker : {"[br]", "<br>", "[cr]", "<cr>", "\\n"}) {
            p = Pos(marker, lower);
            if (p != 0)
                break;
        }
        if (p == 0)
            return text;
        text[p - 1] = '|';
        if (CharAt(text, p + 1) == 'n' || CharAt(text, p + 1) == 'N')
            text.erase(p, 1);
        else
            text.erase(p, 3);
    }
}

inline std::string LiteralStripGroups(std::string text, std::string_view open, std::string_view close)
{
    for (;;) {
        const std::size_t a = Pos(open, text);
        const std::size_t b = Pos(close, text);
        if (a == 0 || b <= a)
            return text;
        text.erase(a - 1, b - a + 1);
    }
}

inline std::string LiteralStripHtml(std::string text)
{
    text = LiteralStripGroups(text, "<", ">");
    const std::pair<std::string_view, char> entities[] = {{"&nbsp;", ' '}, {"&quot;", '"'}, {"&amp;", '&'}};
    for (const auto& [name, character] : entities) {
        const std::size_t p = Pos(name, LowerCase(text));
        if (p != 0)
            text.replace(p - 1, name.size(), 1, character);
    }
    return LiteralTrim(text);
}

inline std::string LiteralStripBraces(std::string text)
{
    return LiteralTrim(LiteralStripGroups(text, "{", "}"));
}

}  // namespace subtrak::testing
