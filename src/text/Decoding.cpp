#include "text/Decoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <iterator>

#include "model/Utf8.h"

namespace subtrak {

namespace {

// A pair of bytes whose character is beyond the BMP.
struct TWidePair {
    std::uint16_t Bytes;  // lead << 8 | trail; 0 ends a list
    std::uint32_t Code;
};

// A multi-byte code page: its single bytes above ASCII and its pairs, a
// row of TrailMin..TrailMax per lead byte LeadMin..LeadMax.
struct TDoubleByteTable {
    const std::uint16_t* High;
    unsigned char LeadMin, LeadMax, TrailMin, TrailMax;
    const std::uint16_t* Pairs;
    const TWidePair* WidePairs;
};

// A run of GB18030's four-byte codes: from Index on, consecutive code points
// from Code (NoRun: no characters), up to the next run's Index.
struct TGbRun {
    std::uint32_t Index;
    std::uint32_t Code;
};

#include "text/DecodingTables.inc"

constexpr std::uint16_t NoChar = 0xFFFF;
constexpr std::uint32_t NoRun = 0xFFFFFFFF;
constexpr std::uint16_t WideChar = 0xFFFE;
constexpr char32_t Replacement = 0xFFFD;

// The upper half of a single-byte code page; nullptr for the others.
const std::uint16_t* SingleByteHigh(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Windows1250: return Cp1250High;
    case TEncoding::Windows1251: return Cp1251High;
    case TEncoding::Windows1252: return Cp1252High;
    case TEncoding::Windows1253: return Cp1253High;
    case TEncoding::Windows1254: return Cp1254High;
    case TEncoding::Windows1255: return Cp1255High;
    case TEncoding::Windows1256: return Cp1256High;
    case TEncoding::Windows1257: return Cp1257High;
    case TEncoding::Windows1258: return Cp1258High;
    case TEncoding::Windows874: return Cp874High;
    case TEncoding::Iso8859_2: return Iso8859_2High;
    case TEncoding::Koi8R: return Koi8RHigh;
    case TEncoding::Iso8859_5: return Iso8859_5High;
    case TEncoding::Iso8859_7: return Iso8859_7High;
    default: return nullptr;
    }
}

const TDoubleByteTable* DoubleByteTable(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::ShiftJis: return &Cp932Table;
    case TEncoding::Gb18030: return &Gb18030Table;
    case TEncoding::Big5: return &Big5Table;
    case TEncoding::EucKr: return &Cp949Table;
    default: return nullptr;
    }
}

constexpr TDecodedChar Unreadable{Replacement, 1, false};

// A decoded character as the texts show it: a C1 control draws as nothing,
// so it is taken for a byte that is no character.
TDecodedChar Shown(char32_t code, std::size_t length)
{
    if (code >= 0x80 && code < 0xA0)
        return {Replacement, length, false};
    return {code, length, true};
}

TDecodedChar DecodeUtf8Char(std::string_view bytes, std::size_t at)
{
    const std::size_t length = Utf8CharLength(bytes, at);
    if (length == 0)
        return Unreadable;
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[at + k])); };
    char32_t code = 0;
    switch (length) {
    case 1: code = byte(0); break;
    case 2: code = (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F); break;
    case 3: code = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F); break;
    default: code = (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F); break;
    }
    return Shown(code, length);
}

// GB18030's four-byte form: b1 0x81..0xFE, b2 0x30..0x39, b3 0x81..0xFE,
// b4 0x30..0x39, counted as one linear index. Indexes below 39420 are the
// BMP characters that have no pair; from b1 0x90 on they run through
// U+10000..U+10FFFF in order.
TDecodedChar DecodeGbFourBytes(std::string_view bytes, std::size_t at)
{
    if (bytes.size() - at < 4)
        return Unreadable;
    const auto b1 = static_cast<unsigned char>(bytes[at]);
    const auto b2 = static_cast<unsigned char>(bytes[at + 1]);
    const auto b3 = static_cast<unsigned char>(bytes[at + 2]);
    const auto b4 = static_cast<unsigned char>(bytes[at + 3]);
    if (b1 < 0x81 || b1 > 0xFE || b2 < 0x30 || b2 > 0x39 || b3 < 0x81 || b3 > 0xFE || b4 < 0x30 || b4 > 0x39)
        return Unreadable;
    const auto index = [](std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, std::uint32_t c4) {
        return (c1 - 0x81) * 12600 + (c2 - 0x30) * 1260 + (c3 - 0x81) * 10 + (c4 - 0x30);
    };
    const std::uint32_t linear = index(b1, b2, b3, b4);
    constexpr std::uint32_t BmpEnd = 39420;
    if (linear < BmpEnd) {
        // The last run that starts at or before the index.
        const auto* run = std::upper_bound(std::begin(Gb18030FourByteRuns), std::end(Gb18030FourByteRuns), linear,
                                           [](std::uint32_t value, const TGbRun& r) { return value < r.Index; });
        --run;  // the first run starts at index 0
        if (run->Code == NoRun)
            return Unreadable;
        return Shown(run->Code + (linear - run->Index), 4);
    }
    const std::uint32_t supplementaryStart = index(0x90, 0x30, 0x81, 0x30);
    if (linear < supplementaryStart || linear - supplementaryStart > 0x10FFFF - 0x10000)
        return Unreadable;
    return {0x10000 + (linear - supplementaryStart), 4, true};
}

TDecodedChar DecodeDoubleByteChar(std::string_view bytes, std::size_t at, const TDoubleByteTable& table,
                                  bool fourBytes)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (const std::uint16_t single = table.High[lead - 0x80]; single != NoChar)
        return Shown(single, 1);
    if (at + 1 < bytes.size()) {
        const auto trail = static_cast<unsigned char>(bytes[at + 1]);
        if (lead >= table.LeadMin && lead <= table.LeadMax && trail >= table.TrailMin && trail <= table.TrailMax) {
            const std::size_t width = table.TrailMax - table.TrailMin + 1u;
            const std::uint16_t code = table.Pairs[(lead - table.LeadMin) * width + (trail - table.TrailMin)];
            if (code == WideChar) {
                const auto bytesOfPair = static_cast<std::uint16_t>(lead << 8 | trail);
                for (const TWidePair* wide = table.WidePairs; wide->Bytes != 0; ++wide)
                    if (wide->Bytes == bytesOfPair)
                        return {wide->Code, 2, true};
            } else if (code != NoChar) {
                return Shown(code, 2);
            }
        }
    }
    return fourBytes ? DecodeGbFourBytes(bytes, at) : Unreadable;
}

// A byte above ASCII of a single-byte code page.
TDecodedChar SingleByteChar(const std::uint16_t* high, unsigned char byte)
{
    const std::uint16_t code = high[byte - 0x80];
    return code == NoChar ? Unreadable : Shown(code, 1);
}

// Writes the UTF-8 form of a code point (at most U+10FFFF) at `p`; returns
// where it ends.
char* PutUtf8(char* p, char32_t code)
{
    if (code < 0x80) {
        *p++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *p++ = static_cast<char>(0xC0 | code >> 6);
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *p++ = static_cast<char>(0xE0 | code >> 12);
        *p++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | code >> 18);
        *p++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
        *p++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
        *p++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return p;
}

// A single-byte code page as UTF-8, made when compiled: each byte's UTF-8
// (U+FFFD for a byte that is no character, as SingleByteChar reads it), so
// that the writers copy it instead of decoding it. A byte's entry packs its
// one to three bytes of UTF-8 (the first lowest), their number in bits 24-26
// and whether the byte is no character in bit 31.
using TUtf8Bytes = std::array<std::uint32_t, 256>;
constexpr std::uint32_t UnreadableBit = 0x80000000u;

constexpr TUtf8Bytes Utf8BytesOf(const std::uint16_t (&high)[128])
{
    TUtf8Bytes table{};
    for (std::uint32_t i = 0; i < 128; ++i)
        table[i] = i | 1u << 24;
    for (std::size_t i = 0; i < 128; ++i) {
        const std::uint16_t code = high[i];
        const bool readable = code != NoChar && !(code >= 0x80 && code < 0xA0);
        const std::uint32_t shown = readable ? code : Replacement;
        table[128 + i] = shown < 0x800 ? (0xC0 | shown >> 6) | (0x80 | (shown & 0x3F)) << 8 | 2u << 24
                                       : (0xE0 | shown >> 12) | (0x80 | (shown >> 6 & 0x3F)) << 8 |
                                             (0x80 | (shown & 0x3F)) << 16 | 3u << 24;
        if (!readable)
            table[128 + i] |= UnreadableBit;
    }
    return table;
}

constexpr TUtf8Bytes Cp1250Utf8 = Utf8BytesOf(Cp1250High);
constexpr TUtf8Bytes Cp1251Utf8 = Utf8BytesOf(Cp1251High);
constexpr TUtf8Bytes Cp1252Utf8 = Utf8BytesOf(Cp1252High);
constexpr TUtf8Bytes Cp1253Utf8 = Utf8BytesOf(Cp1253High);
constexpr TUtf8Bytes Cp1254Utf8 = Utf8BytesOf(Cp1254High);
constexpr TUtf8Bytes Cp1255Utf8 = Utf8BytesOf(Cp1255High);
constexpr TUtf8Bytes Cp1256Utf8 = Utf8BytesOf(Cp1256High);
constexpr TUtf8Bytes Cp1257Utf8 = Utf8BytesOf(Cp1257High);
constexpr TUtf8Bytes Cp1258Utf8 = Utf8BytesOf(Cp1258High);
constexpr TUtf8Bytes Cp874Utf8 = Utf8BytesOf(Cp874High);
constexpr TUtf8Bytes Iso8859_2Utf8 = Utf8BytesOf(Iso8859_2High);
constexpr TUtf8Bytes Koi8RUtf8 = Utf8BytesOf(Koi8RHigh);
constexpr TUtf8Bytes Iso8859_5Utf8 = Utf8BytesOf(Iso8859_5High);
constexpr TUtf8Bytes Iso8859_7Utf8 = Utf8BytesOf(Iso8859_7High);

// The UTF-8 of a single-byte code page's bytes; nullptr for the others.
const TUtf8Bytes* Utf8Bytes(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Windows1250: return &Cp1250Utf8;
    case TEncoding::Windows1251: return &Cp1251Utf8;
    case TEncoding::Windows1252: return &Cp1252Utf8;
    case TEncoding::Windows1253: return &Cp1253Utf8;
    case TEncoding::Windows1254: return &Cp1254Utf8;
    case TEncoding::Windows1255: return &Cp1255Utf8;
    case TEncoding::Windows1256: return &Cp1256Utf8;
    case TEncoding::Windows1257: return &Cp1257Utf8;
    case TEncoding::Windows1258: return &Cp1258Utf8;
    case TEncoding::Windows874: return &Cp874Utf8;
    case TEncoding::Iso8859_2: return &Iso8859_2Utf8;
    case TEncoding::Koi8R: return &Koi8RUtf8;
    case TEncoding::Iso8859_5: return &Iso8859_5Utf8;
    case TEncoding::Iso8859_7: return &Iso8859_7Utf8;
    default: return nullptr;
    }
}

}  // namespace

TDecodedChar DecodeChar(std::string_view bytes, std::size_t at, TEncoding encoding)
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80)
        return {byte, 1, true};
    if (encoding == TEncoding::Utf8)
        return DecodeUtf8Char(bytes, at);
    if (const std::uint16_t* high = SingleByteHigh(encoding))
        return SingleByteChar(high, byte);
    if (const TDoubleByteTable* table = DoubleByteTable(encoding))
        return DecodeDoubleByteChar(bytes, at, *table, encoding == TEncoding::Gb18030);
    return Unreadable;
}

std::size_t AppendDecoded(std::string& out, std::string_view bytes, TEncoding encoding)
{
    if (encoding == TEncoding::Utf8 && IsValidUtf8(bytes)) {
        out += bytes;
        return 0;
    }
    // No byte gives more than three of UTF-8: a U+FFFD takes three for one
    // byte, and a character of two or more bytes takes at most as many. One
    // more is room for the four bytes a table entry is stored as.
    const std::size_t old = out.size();
    out.resize(old + 3 * bytes.size() + 1);
    char* const begin = out.data() + old;
    char* p = begin;
    std::size_t unreadable = 0;
    if (const TUtf8Bytes* const table = Utf8Bytes(encoding)) {
        // A single-byte code page: every byte's UTF-8 copied from its table.
        // Each entry is stored whole, its lowest byte first, and the output
        // moves on by its length: what lies beyond is written over or cut.
        for (const char c : bytes) {
            const std::uint32_t utf8 = (*table)[static_cast<unsigned char>(c)];
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(p, &utf8, 4);
            } else {
                const char stored[4] = {static_cast<char>(utf8), static_cast<char>(utf8 >> 8),
                                        static_cast<char>(utf8 >> 16), 0};
                std::memcpy(p, stored, 4);
            }
            p += utf8 >> 24 & 7;
            unreadable += utf8 >> 31;
        }
    } else {
        for (std::size_t at = 0; at < bytes.size();) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte < 0x80) {
                *p++ = static_cast<char>(byte);
                ++at;
                continue;
            }
            const TDecodedChar c = DecodeChar(bytes, at, encoding);
            p = PutUtf8(p, c.Code);
            unreadable += c.Readable ? 0 : c.Length;
            at += c.Length;
        }
    }
    out.resize(old + static_cast<std::size_t>(p - begin));
    return unreadable;
}

void AppendUtf8(std::string& out, char32_t code)
{
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, code));
}

TDecodedText DecodeToUtf8(std::string_view bytes, TEncoding encoding, std::size_t maxChars)
{
    TDecodedText result;
    if (encoding == TEncoding::Utf8 && IsValidUtf8(bytes)) {
        const std::size_t kept = Utf8PrefixLength(bytes, maxChars);
        result.Utf8.assign(bytes.substr(0, kept));
        result.Cut = kept < bytes.size();
        return result;
    }
    result.Utf8.reserve(std::min(bytes.size(), maxChars) + bytes.size() / 2);
    std::size_t chars = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (chars == maxChars) {
            result.Cut = true;
            break;
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {  // the common case, without a call
            result.Utf8 += static_cast<char>(byte);
            ++at;
        } else {
            const TDecodedChar c = DecodeChar(bytes, at, encoding);
            AppendUtf8(result.Utf8, c.Code);
            result.Unreadable += c.Readable ? 0 : c.Length;
            at += c.Length;
        }
        ++chars;
    }
    return result;
}

}  // namespace subtrak
