#include "convert/AssCleanup.h"

#include <cstring>
#include <utility>

#include "model/Strings.h"

namespace subtrak {

namespace {

// What an override block does to drawing: the digit after its first "\p"
// that is followed by a digit, or '\0' when it holds none.
char DrawingDigit(std::string_view block)
{
    for (std::size_t at = block.find("\\p"); at != std::string_view::npos; at = block.find("\\p", at + 1)) {
        const char digit = CharAt(block, at + 3);
        if (digit >= '0' && digit <= '9')
            return digit;
    }
    return '\0';
}

// Keeps the override blocks and the text outside drawings, moving what is
// kept to the front of the text's own memory (nothing moves forward).
void DropDrawingsInPlace(std::string& text)
{
    const std::string_view all = text;
    const std::size_t firstOpen = all.find('{');
    if (firstOpen == std::string_view::npos)
        return;
    char* const data = text.data();
    std::size_t write = firstOpen;
    std::size_t read = firstOpen;
    bool drawing = false;
    const auto keep = [&](std::size_t from, std::size_t to) {
        std::memmove(data + write, data + from, to - from);
        write += to - from;
    };
    while (read < all.size()) {
        const std::size_t open = all.find('{', read);
        const std::size_t close = open == std::string_view::npos ? open : all.find('}', open + 1);
        if (close == std::string_view::npos) {  // no block left: the rest is text
            if (!drawing)
                keep(read, all.size());
            break;
        }
        // Read before anything moves: the block may be moved over itself.
        const char digit = DrawingDigit(all.substr(open, close + 1 - open));
        if (!drawing)
            keep(read, open);
        keep(open, close + 1);
        if (digit != '\0')
            drawing = digit != '0';
        read = close + 1;
    }
    text.resize(write);
}

void MarkHardSpacesInPlace(std::string& text)
{
    std::size_t at = text.find("\\h");
    if (at == std::string::npos)
        return;
    char* const data = text.data();
    std::size_t write = at;
    std::size_t read = at;
    while (at != std::string::npos) {
        std::memmove(data + write, data + read, at - read);
        write += at - read;
        data[write++] = ' ';
        read = at + 2;
        at = text.find("\\h", read);
    }
    std::memmove(data + write, data + read, text.size() - read);
    text.resize(write + text.size() - read);
}

}  // namespace

std::string DropDrawings(std::string_view text)
{
    return DropDrawings(std::string(text));
}

std::string DropDrawings(std::string&& text)
{
    DropDrawingsInPlace(text);
    return std::move(text);
}

std::string MarkHardSpaces(std::string_view text)
{
    return MarkHardSpaces(std::string(text));
}

std::string MarkHardSpaces(std::string&& text)
{
    MarkHardSpacesInPlace(text);
    return std::move(text);
}

}  // namespace subtrak
