/*
 * Replaces character references in a text by the UTF-8 they stand for. The decoder goes from "&"
 * to "&", trying a numeric reference after "&#" and the table of names otherwise. Text between
 * references is copied in whole pieces, and a reference that is refused simply stays part of the
 * next piece.
 */
#include "convert/HtmlEntities.h"

#include <array>

namespace subtrak {

namespace {

struct TNamedEntity {
    std::string_view Name;  // between "&" and ";"
    std::string_view Text;
};

constexpr std::array<TNamedEntity, 8> NamedEntities = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", " "},
    {"lrm", ""},
    {"rlm", ""},
}};

constexpr unsigned MaxCodePoint = 0x10FFFF;

int DigitValue(char c, unsigned base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A numeric reference at `body` (what follows "&#"): its length up to and
// with the ";" and its code point, or 0 when it is none to decode.
std::size_t NumericReference(std::string_view body, unsigned& codePoint)
{
    std::size_t i = 0;
    unsigned base = 10;
    if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
        base = 16;
        i = 1;
    }
    // Remembers where the digits start, so that "&#;" and "&#x;" are refused for having none.
    const std::size_t digits = i;
    unsigned value = 0;
    bool tooLarge = false;
    for (int digit; i < body.size() && (digit = DigitValue(body[i], base)) >= 0; ++i) {
        value = value * base + static_cast<unsigned>(digit);
        if (value > MaxCodePoint) {
            tooLarge = true;  // read on to the end of the digits; it stays
            // Capped at 110000 hex, the value grows to at most 110000F hex with the next digit, so
            // no number of digits can wrap it round to a valid code point.
            value = MaxCodePoint + 1;
        }
    }
    if (i == digits || i == body.size() || body[i] != ';')
        return 0;
    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return i + 1;
}

// The UTF-8 bytes of code point `c` (at most 10FFFF).
void AppendUtf8(std::string& out, unsigned c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // E9 hex, for example, gives C3 A9: the upper bits 3 go into the first byte and the low
        // six bits, 29 hex, into the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view text)
{
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    std::string out;
    // Enough for the whole result, since a reference is at least four characters long and becomes
    // at most four bytes.
    out.reserve(text.size());
    std::size_t copied = 0;  // text before this is in `out`
    for (; amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
        const std::string_view body = text.substr(amp + 1);
        std::size_t length = 0;  // of the reference after "&", ";" included
        if (body.starts_with('#')) {
            unsigned codePoint = 0;
            if (const std::size_t numeric = NumericReference(body.substr(1), codePoint); numeric > 0) {
                out.append(text.substr(copied, amp - copied));
                AppendUtf8(out, codePoint);
                length = 1 + numeric;
            }
        } else {
            for (const TNamedEntity& entity : NamedEntities) {
                // The ";" must follow the name directly, so "&lte;" does not match "lt" and the
                // order of the table does not matter.
                if (body.starts_with(entity.Name) && body.substr(entity.Name.size()).starts_with(';')) {
                    out.append(text.substr(copied, amp - copied));
                    out.append(entity.Text);
                    length = entity.Name.size() + 1;
                    break;
                }
            }
        }
        if (length > 0) {
            copied = amp + 1 + length;
            // In '&amp;lt;' the reference ends at index 4, so copied is 5 and the search resumes
            // there, leaving "lt;" as text. After a refused "&" the search moves on by one
            // character, so '&&lt;' gives '&<'.
            amp = copied - 1;  // the search goes on after the reference
        }
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace subtrak
