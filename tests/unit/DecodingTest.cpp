// The decoding tables against glibc's iconv, entry by entry, and the rules
// around them: a byte that is no character, C1 controls, the shortest run.
#include <gtest/gtest.h>

#include <string>

#include "text/Decoding.h"

#if defined(__GLIBC__)
#include <iconv.h>
#endif

namespace subtrak {
namespace {

// One case per rule, the expected text as UTF-8.
struct TDecodeCase {
    TEncoding Encoding;
    std::string Bytes;
    std::string Utf8;
    std::size_t Unreadable;
};

TEST(DecodingTest, DecodesAndCountsWhatDoesNotRead)
{
    const TDecodeCase cases[] = {
        {TEncoding::Windows1250, "P\xF8\xEDli\x9A", "Příliš", 0},
        {TEncoding::Windows1250, "a\x81" "b", "a\xEF\xBF\xBD" "b", 1},   // 0x81 is no letter of Windows-1250
        {TEncoding::Iso8859_2, "\x85", "\xEF\xBF\xBD", 1},               // a C1 control would show as nothing
        {TEncoding::Koi8R, "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет", 0},
        {TEncoding::ShiftJis, "\x82\xA0\xA1", "あ｡", 0},                 // a pair, then a single half-width byte
        {TEncoding::ShiftJis, "\x81 x", "\xEF\xBF\xBD x", 1},            // a lead byte before ASCII: one U+FFFD
        {TEncoding::ShiftJis, "\x82", "\xEF\xBF\xBD", 1},                // cut off at the end
        {TEncoding::Gb18030, "\xC4\xE3\xBA\xC3", "你好", 0},
        {TEncoding::Gb18030, "\x81\x30\x81\x30", "\xEF\xBF\xBD", 4},      // four bytes of U+0080, a C1 control
        {TEncoding::Gb18030, "\x90\x30\x81\x30", "\xF0\x90\x80\x80", 0},  // U+10000, computed
        {TEncoding::Gb18030, "\xE3\x32\x9A\x35", "\xF4\x8F\xBF\xBF", 0},  // U+10FFFF, the last
        {TEncoding::Gb18030, "\xE3\x32\x9A\x36", "\xEF\xBF\xBD" "2\xEF\xBF\xBD" "6", 2},
        {TEncoding::Big5, "\xA4\xA4\xA4\xE5", "中文", 0},
        {TEncoding::EucKr, "\xC7\xD1\x81\x41", "한갂", 0},               // CP949's extension after EUC-KR
        {TEncoding::Utf8, "ok \xC3\xA9", "ok é", 0},
        {TEncoding::Utf8, "\xC3\xA9\xFF", "é\xEF\xBF\xBD", 1},           // a damaged byte in UTF-8
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(EncodingName(c.Encoding) + (" " + c.Utf8));
        const TDecodedText decoded = DecodeToUtf8(c.Bytes, c.Encoding);
        EXPECT_EQ(decoded.Utf8, c.Utf8);
        EXPECT_EQ(decoded.Unreadable, c.Unreadable);
        std::string appended = "x";
        EXPECT_EQ(AppendDecoded(appended, c.Bytes, c.Encoding), c.Unreadable);
        EXPECT_EQ(appended, "x" + c.Utf8);
    }
}

// The writers' form reads every byte, alone and among others, as the
// window's does, and leaves what was before it alone.
TEST(DecodingTest, AppendingDecodesAsTheWindowDoes)
{
    std::string everyByte;
    for (int byte = 255; byte >= 0; --byte)
        everyByte += static_cast<char>(byte);
    for (const TEncoding encoding : ChoosableEncodings) {
        SCOPED_TRACE(EncodingName(encoding));
        for (const std::string& bytes : {everyByte, everyByte.substr(0, 1), std::string("a|\xE8" "b\x81")}) {
            const TDecodedText decoded = DecodeToUtf8(bytes, encoding);
            std::string appended = "before ";
            EXPECT_EQ(AppendDecoded(appended, bytes, encoding), decoded.Unreadable);
            EXPECT_EQ(appended, "before " + decoded.Utf8);
        }
    }
}

TEST(DecodingTest, KeepsTheFirstCharactersOnly)
{
    const TDecodedText cp = DecodeToUtf8("\x82\xA0\x82\xA2\x82\xA4", TEncoding::ShiftJis, 2);
    EXPECT_EQ(cp.Utf8, "あい");
    EXPECT_TRUE(cp.Cut);
    const TDecodedText utf8 = DecodeToUtf8("Příliš", TEncoding::Utf8, 2);
    EXPECT_EQ(utf8.Utf8, "Př");
    EXPECT_TRUE(utf8.Cut);
    EXPECT_FALSE(DecodeToUtf8("ab", TEncoding::Windows1252, 2).Cut);
}

TEST(DecodingTest, EncodingsAreFoundByTheirIanaNames)
{
    for (const TEncoding encoding : ChoosableEncodings)
        EXPECT_EQ(EncodingOfIanaName(EncodingIanaName(encoding)), encoding);
    EXPECT_EQ(EncodingOfIanaName("WINDOWS-1250"), TEncoding::Windows1250);
    EXPECT_FALSE(EncodingOfIanaName("latin2"));
}

#if defined(__GLIBC__)
// What iconv makes of `bytes` when they are exactly one character: its code
// point, else -1.
class TIconv {
public:
    explicit TIconv(const char* name) : Handle(iconv_open("UTF-32LE", name)) {}
    ~TIconv() { if (Handle != reinterpret_cast<iconv_t>(-1)) iconv_close(Handle); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Open() const { return Handle != reinterpret_cast<iconv_t>(-1); }

    long One(const std::string& bytes)
    {
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        std::string in = bytes;
        char out[32];
        char* inP = in.data();
        char* outP = out;
        std::size_t inLeft = in.size();
        std::size_t outLeft = sizeof out;
        if (iconv(Handle, &inP, &inLeft, &outP, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return -1;
        iconv(Handle, nullptr, nullptr, &outP, &outLeft);
        if (sizeof out - outLeft != 4)
            return -1;
        const auto* u = reinterpret_cast<const unsigned char*>(out);
        return static_cast<long>(u[0] | u[1] << 8 | u[2] << 16 | static_cast<unsigned long>(u[3]) << 24);
    }

private:
    iconv_t Handle;
};

// What the program shows for iconv's answer: U+FFFD for no character and
// for a C1 control.
long Shown(long code)
{
    return code < 0 || (code >= 0x80 && code < 0xA0) ? 0xFFFD : code;
}

struct TIconvName {
    TEncoding Encoding;
    const char* Name;
};

TEST(DecodingTest, EveryByteOfTheSingleByteCodePagesIsIconvs)
{
    const TIconvName pages[] = {
        {TEncoding::Windows1250, "CP1250"}, {TEncoding::Windows1251, "CP1251"}, {TEncoding::Windows1252, "CP1252"},
        {TEncoding::Windows1253, "CP1253"}, {TEncoding::Windows1254, "CP1254"}, {TEncoding::Windows1255, "CP1255"},
        {TEncoding::Windows1256, "CP1256"}, {TEncoding::Windows1257, "CP1257"}, {TEncoding::Windows1258, "CP1258"},
        {TEncoding::Windows874, "CP874"},   {TEncoding::Iso8859_2, "ISO-8859-2"}, {TEncoding::Koi8R, "KOI8-R"},
        {TEncoding::Iso8859_5, "ISO-8859-5"}, {TEncoding::Iso8859_7, "ISO-8859-7"},
    };
    for (const TIconvName& page : pages) {
        TIconv conv(page.Name);
        ASSERT_TRUE(conv.Open()) << page.Name;
        for (int byte = 0; byte < 256; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            const TDecodedChar c = DecodeChar(bytes, 0, page.Encoding);
            EXPECT_EQ(static_cast<long>(c.Code), Shown(conv.One(bytes))) << page.Name << " byte " << byte;
            EXPECT_EQ(c.Length, 1u);
        }
    }
}

// Every single byte and every pair of the multi-byte code pages, and for
// GB18030 every four-byte code: the character the shortest run of bytes
// from there makes, as iconv reads it.
TEST(DecodingTest, EveryCodeOfTheMultiByteCodePagesIsIconvs)
{
    const TIconvName pages[] = {
        {TEncoding::ShiftJis, "CP932"}, {TEncoding::Gb18030, "GB18030"}, {TEncoding::Big5, "BIG5"},
        {TEncoding::EucKr, "CP949"},
    };
    for (const TIconvName& page : pages) {
        TIconv conv(page.Name);
        ASSERT_TRUE(conv.Open()) << page.Name;
        int wrong = 0;
        for (int lead = 0x80; lead < 256; ++lead) {
            const long single = conv.One(std::string(1, static_cast<char>(lead)));
            for (int trail = 0; trail < 256; ++trail) {
                const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
                const TDecodedChar c = DecodeChar(bytes, 0, page.Encoding);
                const long pair = conv.One(bytes);
                const long expected = single >= 0 ? Shown(single) : Shown(pair);
                const std::size_t length = single >= 0 || pair < 0 ? 1 : 2;
                if ((static_cast<long>(c.Code) != expected || c.Length != length) && ++wrong <= 20)
                    ADD_FAILURE() << page.Name << " " << lead << " " << trail;
            }
        }
    }
    TIconv gb("GB18030");
    int wrong = 0;
    std::string bytes(4, '\0');
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x30; b2 <= 0x39; ++b2)
            for (int b3 = 0x81; b3 <= 0xFE; ++b3)
                for (int b4 = 0x30; b4 <= 0x39; ++b4) {
                    bytes[0] = static_cast<char>(b1);
                    bytes[1] = static_cast<char>(b2);
                    bytes[2] = static_cast<char>(b3);
                    bytes[3] = static_cast<char>(b4);
                    const TDecodedChar c = DecodeChar(bytes, 0, TEncoding::Gb18030);
                    const long code = gb.One(bytes);
                    const bool same = code < 0 ? !c.Readable && c.Length == 1
                                               : static_cast<long>(c.Code) == Shown(code) && c.Length == 4;
                    if (!same && ++wrong <= 20)
                        ADD_FAILURE() << "GB18030 " << b1 << " " << b2 << " " << b3 << " " << b4;
                }
}
#endif

}  // namespace
}  // namespace subtrak
