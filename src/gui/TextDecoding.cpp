#include "gui/TextDecoding.h"

#include <optional>

#include "model/Utf8.h"
#include "text/Decoding.h"

namespace subtrak {

namespace {

const wxUniChar Ellipsis(0x2026);

// The encoding of the file's texts, for everything the window shows of them.
TEncoding Detected = TEncoding::Windows1250;
std::optional<TEncoding> Chosen;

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
    // The core's tables, which the writers decode with too.
    const TDecodedText decoded = DecodeToUtf8(bytes, encoding, maxChars);
    wxString text = decoded.Utf8.empty() ? wxString()
                                         : wxString::FromUTF8Unchecked(decoded.Utf8.data(), decoded.Utf8.size());
    if (decoded.Cut)
        text += Ellipsis;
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
