/*
 * Ties each encoding to the name the window shows and to its IANA name, both held in one table.
 * NamesOf finds an encoding's row for the two name functions, and EncodingOfIanaName searches the
 * same rows the other way round.
 */
#include "text/Encoding.h"

#include "model/Strings.h"

namespace subtrak {

namespace {

struct TEncodingNames {
    TEncoding Encoding;
    const char* Shown;
    const char* Iana;
};

// The IANA column has to stay in lower case, because a name is lowered before it is compared with
// it.
constexpr TEncodingNames Names[] = {
    {TEncoding::Utf8, "UTF-8", "utf-8"},
    {TEncoding::Windows1250, "Windows-1250", "windows-1250"},
    {TEncoding::Windows1251, "Windows-1251", "windows-1251"},
    {TEncoding::Windows1252, "Windows-1252", "windows-1252"},
    {TEncoding::Windows1253, "Windows-1253", "windows-1253"},
    {TEncoding::Windows1254, "Windows-1254", "windows-1254"},
    {TEncoding::Windows1255, "Windows-1255", "windows-1255"},
    {TEncoding::Windows1256, "Windows-1256", "windows-1256"},
    {TEncoding::Windows1257, "Windows-1257", "windows-1257"},
    {TEncoding::Windows1258, "Windows-1258", "windows-1258"},
    {TEncoding::Windows874, "Windows-874", "windows-874"},
    {TEncoding::Iso8859_2, "ISO-8859-2", "iso-8859-2"},
    {TEncoding::Koi8R, "KOI8-R", "koi8-r"},
    {TEncoding::ShiftJis, "Shift_JIS", "shift_jis"},
    {TEncoding::Gb18030, "GB18030", "gb18030"},
    {TEncoding::Big5, "Big5", "big5"},
    {TEncoding::EucKr, "EUC-KR/CP949", "euc-kr"},
    {TEncoding::Iso8859_5, "ISO-8859-5", "iso-8859-5"},
    {TEncoding::Iso8859_7, "ISO-8859-7", "iso-8859-7"},
};

const TEncodingNames& NamesOf(TEncoding encoding)
{
    for (const TEncodingNames& names : Names)
        if (names.Encoding == encoding)
            return names;
    // An encoding without a row gets the Windows-1250 names, so there is a valid row to refer to
    // for any value.
    return Names[1];
}

}  // namespace

const char* EncodingName(TEncoding encoding)
{
    return NamesOf(encoding).Shown;
}

const char* EncodingIanaName(TEncoding encoding)
{
    return NamesOf(encoding).Iana;
}

std::optional<TEncoding> EncodingOfIanaName(std::string_view name)
{
    // The whole name must match: "EUC-KR" finds EucKr, while the shown form "EUC-KR/CP949" finds
    // nothing.
    for (const TEncodingNames& names : Names)
        if (LowerCase(name) == names.Iana)
            return names.Encoding;
    return std::nullopt;
}

}  // namespace subtrak
