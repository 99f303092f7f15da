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
#include "convert/TextCleanup.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstring>

#include "model/Strings.h"

namespace subtrak {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

bool IsAt(std::string_view text, std::size_t at, std::string_view lowerPiece)
{
    if (text.size() - at < lowerPiece.size())
        return false;
    for (std::size_t k = 0; k < lowerPiece.size(); ++k) {
        if (LowerChar(text[at + k]) != lowerPiece[k])
            return false;
    }
    return true;
}

// The marker starting at `at` (text[at] is '[', '<' or '\\'), as its length,
// or 0 when none starts there.
std::size_t MarkerLengthAt(std::string_view text, std::size_t at)
{
    const std::size_t left = text.size() - at;
    const char open = text[at];
    if (open == '\\')
        return (left >= 2 && LowerChar(text[at + 1]) == 'n') ? 2 : 0;
    if (left < 4)
        return 0;
    const char close = open == '[' ? ']' : '>';
    const char middle = LowerChar(text[at + 1]);
    const bool isMarker = (middle == 'b' || middle == 'c') && LowerChar(text[at + 2]) == 'r' && text[at + 3] == close;
    return isMarker ? 4 : 0;
}

// Removes the spans from the first `open` to the first `close` for as long
// as the first `close` stands after the first `open`.
std::string StripGroups(std::string_view text, char open, char close)
{
    std::string result;
    result.reserve(text.size());
    std::size_t kept = 0;  // text before `kept` has been dealt with
    std::size_t firstOpen = text.find(open);
    std::size_t firstClose = text.find(close);
    while (firstOpen != NotFound && firstClose != NotFound && firstOpen < firstClose) {
        result.append(text.substr(kept, firstOpen - kept));
        kept = firstClose + 1;
        // Both searches start after the removed span: what stands before it
        // holds neither an opener nor a closer.
        firstOpen = text.find(open, kept);
        firstClose = text.find(close, kept);
    }
    result.append(text.substr(kept));
    return result;
}

// Replaces, in place, the first "&nbsp;", "&quot;" and "&amp;" (any letter
// case) by the one character each stands for.
void DecodeEntities(std::string& text)
{
    struct TEntity {
        std::string_view Name;  // lower case
        char Character;
        std::size_t At = NotFound;
    };
    TEntity entities[] = {{"&nbsp;", ' '}, {"&quot;", '"'}, {"&amp;", '&'}};
    int missing = 3;
    for (std::size_t at = text.find('&'); at != NotFound && missing > 0; at = text.find('&', at + 1)) {
        for (TEntity& entity : entities) {
            if (entity.At == NotFound && IsAt(text, at, entity.Name)) {
                entity.At = at;
                --missing;
                break;
            }
        }
    }
    if (missing == 3)
        return;

    // The entities found cannot overlap; close the gaps from left to right.
    std::sort(std::begin(entities), std::end(entities),
              [](const TEntity& a, const TEntity& b) { return a.At < b.At; });
    std::size_t write = 0;
    std::size_t read = 0;
    for (const TEntity& entity : entities) {
        if (entity.At == NotFound)
            break;
        std::memmove(text.data() + write, text.data() + read, entity.At - read);
        write += entity.At - read;
        text[write++] = entity.Character;
        read = entity.At + entity.Name.size();
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
}

void TrimInPlace(std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == NotFound) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
}

}  // namespace

std::string TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == NotFound)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

std::string MarkLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t kept = 0;  // text before `kept` is in the result
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        const std::size_t length = (c == '[' || c == '<' || c == '\\') ? MarkerLengthAt(text, at) : 0;
        if (length == 0) {
            ++at;
            continue;
        }
        result.append(text.substr(kept, at - kept));
        result += '|';
        at += length;
        kept = at;
    }
    result.append(text.substr(kept));
    return result;
}

std::string StripHtml(std::string_view text)
{
    std::string result = StripGroups(text, '<', '>');
    DecodeEntities(result);
    TrimInPlace(result);
    return result;
}

std::string StripBraces(std::string_view text)
{
    std::string result = StripGroups(text, '{', '}');
    TrimInPlace(result);
    return result;
}

}  // namespace subtrak
