// The UTF-16 twin of UTF-8 text, for checking that the line reader reads a
// UTF-16 file exactly as the UTF-8 file it stands for. Header-only, so the
// fuzz targets can use it too.
#pragma once

#include <cstddef>
#include <string>

namespace subtrak::testing {

// The UTF-16 form of strict UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF), its byte-order mark first; empty when the bytes are not
// such UTF-8.
inline std::string Utf16Twin(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](unsigned u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
        const unsigned lead = byte(i);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > utf8.size())
            return {};
        unsigned c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return {};
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return {};
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
        i += length;
    }
    return out;
}

}  // namespace subtrak::testing
