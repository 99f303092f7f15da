#include "gui/TextDecoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <unordered_map>

#include <wx/strconv.h>

#include "model/Utf8.h"

#ifdef __WINDOWS__
#include <windows.h>
#endif

namespace subtrak {

namespace {

#ifdef __WINDOWS__
// GB18030 is the system's code page 54936, which wx's converters do not
// name; this one asks the system for it the way they do for the others.
class TGb18030Conv final : public wxMBConv {
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override
    {
        if (srcLen == wxNO_LEN)
            srcLen = std::strlen(src) + 1;
        if (srcLen == 0 || srcLen > INT_MAX)
            return srcLen == 0 ? 0 : wxCONV_FAILED;
        const int count = ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, src, static_cast<int>(srcLen), dst,
                                                dst ? static_cast<int>(std::min<size_t>(dstLen, INT_MAX)) : 0);
        return count > 0 ? static_cast<size_t>(count) : wxCONV_FAILED;
    }

    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override
    {
        if (srcLen == wxNO_LEN)
            srcLen = std::wcslen(src) + 1;
        if (srcLen == 0 || srcLen > INT_MAX)
            return srcLen == 0 ? 0 : wxCONV_FAILED;
        const int count = ::WideCharToMultiByte(CodePage, 0, src, static_cast<int>(srcLen), dst,
                                                dst ? static_cast<int>(std::min<size_t>(dstLen, INT_MAX)) : 0,
                                                nullptr, nullptr);
        return count > 0 ? static_cast<size_t>(count) : wxCONV_FAILED;
    }

    wxMBConv* Clone() const override { return new TGb18030Conv; }

private:
    static constexpr UINT CodePage = 54936;
};

std::unique_ptr<wxMBConv> MakeGb18030Converter()
{
    return std::make_unique<TGb18030Conv>();
}
#else
std::unique_ptr<wxMBConv> MakeGb18030Converter()
{
    return std::make_unique<wxCSConv>(wxString("GB18030"));
}
#endif

const wxUniChar Replacement(0xFFFD);
const wxUniChar Ellipsis(0x2026);

// The encoding of the file's texts, for everything the window shows of them.
TEncoding Detected = TEncoding::Windows1250;
std::optional<TEncoding> Chosen;

bool IsSingleByte(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
    case TEncoding::ShiftJis:
    case TEncoding::Gb18030:
    case TEncoding::Big5:
    case TEncoding::EucKr:
        return false;
    default:
        return true;
    }
}

// wx's converter for an encoding: iconv on Linux, the system's code pages
// on Windows, so that both show the same letters. Shift_JIS is taken in
// Microsoft's form (CP932), as Windows writes it, and so is EUC-KR (CP949,
// which adds the rest of the Hangul syllables); both keep ASCII's backslash
// and tilde.
std::unique_ptr<wxMBConv> MakeConverter(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
        return std::make_unique<wxMBConvStrictUTF8>();
    case TEncoding::Windows1250:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1250);
    case TEncoding::Windows1251:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1251);
    case TEncoding::Windows1252:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1252);
    case TEncoding::Windows1253:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1253);
    case TEncoding::Windows1254:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1254);
    case TEncoding::Windows1255:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1255);
    case TEncoding::Windows1256:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1256);
    case TEncoding::Windows1257:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1257);
    // Vietnamese: a letter is often a base letter and a combining tone mark,
    // each a byte of its own, drawn together.
    case TEncoding::Windows1258:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP1258);
    case TEncoding::Windows874:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP874);
    case TEncoding::Iso8859_7:
        return std::make_unique<wxCSConv>(wxFONTENCODING_ISO8859_7);
    case TEncoding::Iso8859_2:
        return std::make_unique<wxCSConv>(wxFONTENCODING_ISO8859_2);
    case TEncoding::Iso8859_5:
        return std::make_unique<wxCSConv>(wxFONTENCODING_ISO8859_5);
    case TEncoding::Koi8R:
        return std::make_unique<wxCSConv>(wxFONTENCODING_KOI8);
    case TEncoding::ShiftJis:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP932);
    case TEncoding::Gb18030:
        return MakeGb18030Converter();
    case TEncoding::Big5:
        return std::make_unique<wxCSConv>(wxFONTENCODING_BIG5);
    case TEncoding::EucKr:
        return std::make_unique<wxCSConv>(wxFONTENCODING_CP949);
    }
    return std::make_unique<wxCSConv>(wxFONTENCODING_CP1250);
}

const wxMBConv& Converter(TEncoding encoding)
{
    static std::unordered_map<TEncoding, std::unique_ptr<wxMBConv>> converters;
    auto found = converters.find(encoding);
    if (found == converters.end())
        found = converters.emplace(encoding, MakeConverter(encoding)).first;
    return *found->second;
}

// A C1 control character draws as nothing; like a byte that does not
// decode, it shows as U+FFFD.
wxUniChar Visible(wxUniChar c)
{
    const auto code = c.GetValue();
    return code >= 0x80 && code < 0xA0 ? Replacement : c;
}

// A single-byte code page is a table of its 256 bytes, built once with
// wx's converter, which then decodes any text in one pass: a whole-text
// conversion would fail on a byte the code page leaves undefined and show
// nothing at all.
const std::array<wxUniChar, 256>& ByteTable(TEncoding encoding)
{
    static std::unordered_map<TEncoding, std::array<wxUniChar, 256>> tables;
    auto found = tables.find(encoding);
    if (found != tables.end())
        return found->second;
    std::array<wxUniChar, 256> table{};
    const wxMBConv& conv = Converter(encoding);
    for (int byte = 1; byte < 256; ++byte) {
        // Each byte with a NUL after it: iconv's Windows-1255 holds a letter
        // back until it knows that no vowel point follows to combine with,
        // and would hand it out with the next byte's conversion.
        const char in[2] = {static_cast<char>(byte), '\0'};
        wchar_t out[3] = {};
        const bool ok = conv.ToWChar(out, 3, in, 2) == 2 && out[1] == 0;
        table[static_cast<std::size_t>(byte)] = ok ? Visible(wxUniChar(out[0])) : Replacement;
    }
    table[0] = wxUniChar(0);
    return tables.emplace(encoding, table).first->second;
}

// Decodes `bytes` with a multi-byte converter. The whole text in one call
// when it decodes; otherwise character by character, each the shortest run
// of bytes that decodes, a byte that starts none showing as U+FFFD. ASCII
// stands for itself in every multi-byte encoding offered.
wxString DecodeMultiByte(std::string_view bytes, const wxMBConv& conv)
{
    if (bytes.empty())
        return {};
    const std::size_t length = conv.ToWChar(nullptr, 0, bytes.data(), bytes.size());
    if (length != wxCONV_FAILED) {
        std::wstring out(length, L'\0');
        conv.ToWChar(out.data(), length, bytes.data(), bytes.size());
        wxString text;
        text.reserve(length);
        for (const wchar_t c : out)
            text += Visible(wxUniChar(c));
        return text;
    }
    wxString text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += wxUniChar(byte);
            ++i;
            continue;
        }
        std::size_t taken = 0;
        for (std::size_t size = 1; size <= MaxCharBytes && i + size <= bytes.size() && taken == 0; ++size) {
            wchar_t out[4] = {};
            const std::size_t count = conv.ToWChar(out, 4, bytes.data() + i, size);
            if (count == wxCONV_FAILED || count == 0)
                continue;
            for (std::size_t k = 0; k < count; ++k)
                text += Visible(wxUniChar(out[k]));
            taken = size;
        }
        if (taken == 0) {
            text += Replacement;
            taken = 1;
        }
        i += taken;
    }
    return text;
}

// `bytes` as UTF-8 that is known to be valid (but may be cut off where a
// cell stopped keeping them), its first `maxChars` characters.
wxString DecodeValidUtf8(std::string_view bytes, std::size_t maxChars)
{
    const std::size_t shown = Utf8PrefixLength(bytes, maxChars);
    // wx takes no bytes for no text only when they are none at all.
    wxString text = shown > 0 ? wxString::FromUTF8Unchecked(bytes.data(), shown) : wxString();
    if (shown < bytes.size())
        text += Ellipsis;
    return text;
}

// `bytes` in `encoding` (in UTF-8 when `utf8` says they are valid UTF-8),
// the first `maxChars` characters of it and "…" when there are more.
wxString Decode(std::string_view bytes, bool utf8, TEncoding encoding, std::size_t maxChars)
{
    if (utf8)
        return DecodeValidUtf8(bytes, maxChars);
    if (IsSingleByte(encoding)) {
        const std::size_t shown = std::min(bytes.size(), maxChars);
        const auto& table = ByteTable(encoding);
        wxString text;
        text.reserve(shown + 1);
        for (const char c : bytes.substr(0, shown))
            text += table[static_cast<unsigned char>(c)];
        if (shown < bytes.size())
            text += Ellipsis;
        return text;
    }
    // No character is longer than MaxCharBytes, so these bytes hold the
    // first maxChars characters and tell whether more follow.
    const std::string_view head = bytes.substr(0, maxChars * MaxCharBytes + 1);
    wxString text = DecodeMultiByte(head, Converter(encoding));
    if (text.length() > maxChars) {
        text.Truncate(maxChars);
        text += Ellipsis;
    }
    return text;
}

}  // namespace

void SetDetectedEncoding(TEncoding detected)
{
    Detected = detected;
    Chosen.reset();
}

void ChooseEncoding(std::optional<TEncoding> chosen)
{
    Chosen = chosen;
}

TEncoding DetectedEncoding()
{
    return Detected;
}

std::optional<TEncoding> ChosenEncoding()
{
    return Chosen;
}

wxString DecodeText(std::string_view bytes, TEncoding encoding, std::size_t maxChars)
{
    return Decode(bytes, encoding == TEncoding::Utf8 && IsValidUtf8(bytes), encoding, maxChars);
}

wxString DisplayText(std::string_view bytes, std::size_t maxChars)
{
    return Decode(bytes, IsValidUtf8(bytes), Chosen.value_or(Detected), maxChars);
}

wxString BoxText(std::string_view bytes)
{
    // The code page is decided for the whole text, as for any other text.
    const bool utf8 = IsValidUtf8(bytes);
    const TEncoding encoding = Chosen.value_or(Detected);
    wxString text;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = bytes.find('\r', start);
        text += Decode(bytes.substr(start, cr == std::string_view::npos ? cr : cr - start), utf8, encoding,
                       MaxShownChars);
        if (cr == std::string_view::npos)
            return text;
        text += '\n';
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;  // CR LF is one line break
    }
}

std::string FileNameBytes(const wxString& name)
{
#ifdef __WINDOWS__
    return name.utf8_string();
#else
    return std::string(name.fn_str());
#endif
}

wxString FileNameText(const std::string& bytes)
{
#ifdef __WINDOWS__
    return wxString::FromUTF8(bytes);
#else
    return wxString(bytes.c_str(), *wxConvFileName);
#endif
}

wxString CellText(std::string_view head, bool wholeIsUtf8)
{
    const bool utf8 = wholeIsUtf8 && (!Chosen || *Chosen == TEncoding::Utf8);
    return Decode(head, utf8, Chosen.value_or(Detected), MaxShownChars);
}

}  // namespace subtrak
