/*
 * Builds subtitle texts in memory, writes them to a folder and proves each one importable before
 * it is used. The format makers share the same two Czech text lines and one timing rule, so their
 * files differ in layout rather than content. WriteInputs runs the makers through the format
 * table, adds the UTF-16, damaged and large SubRip files, and returns records saying what an
 * import must give. CheckInput then takes one such record, recognises and imports the file into
 * the shared SubLines table, and returns an empty string on success or a message on failure.
 */
#include "Inputs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"

namespace subtrak::bench {

namespace {

// Two lines of Czech in Windows-1250 ("Příliš žluťoučký kůň" and "úpěl
// ďábelské ódy."): bytes above 127 everywhere, none of them a 26.
constexpr std::string_view FirstLine = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";
// The literal is cut where a letter such as b or d follows a hex escape: the escape takes in every
// hex digit after it, so "\xE1b" in one piece would not be the byte E1 and a b.
constexpr std::string_view SecondLine = "\xFAp\xEC"
                                        "l \xEF\xE1"
                                        "belsk\xE9 \xF3"
                                        "dy.";
constexpr std::string_view Crlf = "\r\n";

// Subtitle i (from 0) runs from 1 s + 3 s * i for 2.5 s. TMPlayer times have
// whole seconds, so only the start matters there.
struct TTimes {
    long Start;  // centiseconds
    long End;
};

TTimes TimesOf(long i)
{
    // Subtitle 0 runs from 100 to 350 and subtitle 1 from 400, so half a second stays free between
    // neighbours. With 2500 subtitles the last starts at 749800, which is 2:04:58.00, and ends at
    // 2:05:00.50.
    const long start = 100 + 300 * i;
    return {start, start + 250};
}

// The 20 MB file's 200 000 subtitles come every second for 0.8 s, so that
// its hours keep two digits, as some readers require.
TTimes DenseTimesOf(long i)
{
    // A block with a six-digit number is 97 bytes long, so 20 MB takes about 218 000 blocks. One
    // second apart they end near hour 60; at the three seconds of TimesOf they would pass hour
    // 180.
    const long start = 100 + 100 * i;
    return {start, start + 80};
}

// "hh:mm:ss" with at least `hourDigits` hour digits, then `separator` and
// `fractionDigits` digits of the second's fraction (none when 0).
void AppendClock(std::string& out, long centiseconds, int hourDigits, char separator, int fractionDigits)
{
    // Hours are not wrapped at 24, and hourDigits is a minimum, so a long file's hours simply
    // grow. For example, 749800 with one hour digit and two fraction digits gives 2:04:58.00.
    const long seconds = centiseconds / 100;
    char text[64];
    int length = std::snprintf(text, sizeof text, "%0*ld:%02ld:%02ld", hourDigits, seconds / 3600, seconds / 60 % 60,
                               seconds % 60);
    // The fraction is added behind the clock already in the buffer. Any count other than 2 or 3
    // adds neither separator nor digits. Three digits are the hundredths times ten, so 350 with a
    // comma gives 00:00:03,500.
    if (fractionDigits == 2)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%c%02ld", separator,
                                centiseconds % 100);
    else if (fractionDigits == 3)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "%c%03ld", separator,
                                centiseconds % 100 * 10);
    out.append(text, static_cast<std::size_t>(length));
}

// The number is padded with zeros up to the width; the default of 0 pads nothing. So 25 with width
// 6 becomes 000025.
void AppendNumber(std::string& out, long value, int width = 0)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%0*ld", width, value);
    out.append(text, static_cast<std::size_t>(length));
}

// The first text line carries the subtitle's number, so no two are alike.
std::string FirstText(long i)
{
    // Built as a new string because callers wrap it in their own markup. The number is i + 1, the
    // same one that SubRip and WebVTT write above the block.
    std::string text(FirstLine);
    text += ' ';
    AppendNumber(text, i + 1);
    return text;
}

// Shared by the plain, the damaged and the large SubRip text, which pass in their own times. A
// change of layout here therefore reaches all three, and the UTF-16 copies made from them.
void AppendSubRipBlock(std::string& out, long i, TTimes t)
{
    AppendNumber(out, i + 1);
    out += Crlf;
    AppendClock(out, t.Start, 2, ',', 3);
    out += " --> ";
    AppendClock(out, t.End, 2, ',', 3);
    out += Crlf;
    out += "<i>" + FirstText(i) + "</i>";
    out += Crlf;
    out += SecondLine;
    out += Crlf;
    // The second line end leaves an empty line, which closes the block and separates it from the
    // next number.
    out += Crlf;
}

std::string MakeSubRip(int count)
{
    std::string out;
    for (long i = 0; i < count; ++i)
        AppendSubRipBlock(out, i, TimesOf(i));
    return out;
}

// The SubRip input with one damaged block in the middle: it has lost its
// number line, so the reading by blocks fails there and the file is read
// again by its time lines.
std::string MakeDamagedSubRip(int count)
{
    std::string out;
    std::string block;
    for (long i = 0; i < count; ++i) {
        // Each block is built on its own first, so that the damage below can be cut from its front
        // without searching the whole text.
        block.clear();
        AppendSubRipBlock(block, i, TimesOf(i));
        // With 2500 subtitles this is i = 1250, the block numbered 1251. Erasing up to and
        // including the first line feed drops "1251" and its CR LF, so the block begins with its
        // time line; times and text stay, and the subtitle still counts.
        if (i == count / 2)
            block.erase(0, block.find('\n') + 1);
        out += block;
    }
    return out;
}

std::string MakeSubViewer(int count)
{
    // The fixed header stands once before the subtitles. Times below carry two fraction digits,
    // and both text lines share one physical line, joined by [br].
    std::string out =
        "[INFORMATION]\r\n[TITLE]Bench\r\n[AUTHOR]subtrak\r\n[SOURCE]\r\n[PRG]\r\n[FILEPATH]\r\n[DELAY]0\r\n"
        "[CD TRACK]0\r\n[COMMENT]\r\n[END INFORMATION]\r\n[SUBTITLE]\r\n"
        "[COLF]&HFFFFFF,[STYLE]no,[SIZE]18,[FONT]Arial\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        AppendClock(out, t.Start, 2, '.', 2);
        out += ',';
        AppendClock(out, t.End, 2, '.', 2);
        out += Crlf;
        out += FirstText(i) + "[br]";
        out += SecondLine;
        out += Crlf;
        out += Crlf;
    }
    return out;
}

std::string MakeAqTitle(int count)
{
    std::string out;
    for (long i = 0; i < count; ++i) {
        out += "-->> ";
        // One frame lasts 4 centiseconds at 25 fps, so starts of 100 and 400 become 000025 and
        // 000100. Starts are multiples of 100, so the division loses nothing. The rate must agree
        // with InputFps, at which CheckInput imports.
        AppendNumber(out, TimesOf(i).Start / 4, 6);  // frames at 25 fps
        out += Crlf;
        out += FirstText(i);
        out += Crlf;
        out += SecondLine;
        out += Crlf;
        out += Crlf;
    }
    return out;
}

// One line per subtitle, "|" between its lines. No time is ever 0:00:00.
std::string MakeTmPlayer(int count)
{
    std::string out;
    for (long i = 0; i < count; ++i) {
        // With no fraction digits the separator argument is not used; the colon after the clock is
        // added separately. A line begins like 00:00:01:, then the text.
        AppendClock(out, TimesOf(i).Start, 2, ' ', 0);
        out += ':';
        out += FirstText(i);
        out += '|';
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

std::string MakeQtText(int count)
{
    // The header's timeScale of 100 goes with the two fraction digits written in the time stamps
    // below; change one and the other must follow.
    std::string out =
        "{QTtext} {font:Tahoma} {plain} {size:20} {timeScale:100} {width:320} {justify:center} "
        "{timeStamps:absolute} {language:0}\r\n";
    for (long i = 0; i < count; ++i) {
        out += '[';
        AppendClock(out, TimesOf(i).Start, 2, '.', 2);
        out += ']';
        out += Crlf;
        // Italics are switched on for the first text line and off again by {plain} before the
        // second, so the style does not run on into later subtitles.
        out += "{italic}" + FirstText(i);
        out += Crlf;
        out += "{plain}";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

std::string MakeSsa(int count)
{
    std::string out =
        "[Script Info]\r\nTitle: Bench\r\nScriptType: v4.00\r\nCollisions: Normal\r\nPlayResX: 384\r\n"
        "PlayResY: 288\r\nTimer: 100.0000\r\n\r\n[V4 Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, "
        "Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\r\n"
        "Style: Default,Arial,20,16777215,65535,65535,-2147483640,-1,0,1,3,0,2,30,30,30,0,238\r\n\r\n"
        "[Events]\r\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        out += "Dialogue: Marked=0,";
        // One hour digit is enough here: 2500 subtitles stay below three hours, so a start reads
        // like 0:00:01.00.
        AppendClock(out, t.Start, 1, '.', 2);
        out += ',';
        AppendClock(out, t.End, 1, '.', 2);
        // The backslashes are doubled so that the file receives the characters \i1, \i0 and \N
        // themselves. \N parts the two text lines, which keeps a subtitle on one Dialogue line.
        out += ",Default,,0000,0000,0000,,{\\i1}" + FirstText(i) + "{\\i0}\\N";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

// The layout current editors write: a layer where Sub Station Alpha has
// Marked=, the fields named by the events' Format line, override blocks
// the importer removes and, every tenth subtitle, a hard space.
std::string MakeAdvancedSsa(int count)
{
    std::string out =
        "[Script Info]\r\nTitle: Bench\r\nScriptType: v4.00+\r\nWrapStyle: 0\r\nPlayResX: 1920\r\n"
        "PlayResY: 1080\r\nScaledBorderAndShadow: yes\r\n\r\n[V4+ Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
        "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
        "MarginL, MarginR, MarginV, Encoding\r\n"
        "Style: Default,Arial,72,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,3,0,2,60,60,"
        "50,238\r\n\r\n"
        "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        out += "Dialogue: 0,";
        AppendClock(out, t.Start, 1, '.', 2);
        out += ',';
        AppendClock(out, t.End, 1, '.', 2);
        out += ",Default,,0,0,0,,{\\i1}" + FirstText(i) + "{\\i0}\\N";
        // True for i = 0, 10, 20 and so on, which makes 250 of 2500 subtitles. The mark lands at
        // the start of the second text line, right after the \N.
        if (i % 10 == 0)
            out += "\\h";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

// Every SYNC starts a subtitle (no clearing SYNCs), so 2500 SYNCs make 2500
// entries.
std::string MakeSami(int count)
{
    std::string out =
        "<SAMI>\r\n<HEAD>\r\n<TITLE>Bench</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
        "P { margin-left: 8pt; margin-right: 8pt; margin-bottom: 2pt; margin-top: 2pt;\r\n"
        "    text-align: center; font-size: 20pt; font-family: Arial; font-weight: normal; color: white; }\r\n"
        ".CSCC { Name: Czech; lang: cs-CZ; SAMIType: CC; }\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
    for (long i = 0; i < count; ++i) {
        out += "<SYNC Start=";
        // SAMI counts in milliseconds, hence the factor of ten: the first starts are 1000 and
        // 4000.
        AppendNumber(out, TimesOf(i).Start * 10);
        out += "><P Class=CSCC>";
        out += Crlf;
        out += "<i>" + FirstText(i) + "</i><br>";
        out += SecondLine;
        out += Crlf;
    }
    out += "</BODY>\r\n</SAMI>\r\n";
    return out;
}

std::string MakeRealText(int count)
{
    // The window's duration is fixed at 2:05:05, just beyond the end of subtitle 2500 at
    // 2:05:00.50. A count above 2501 would run past it.
    std::string out = "<window type=\"generic\" duration=\"2:05:05.00\" wordwrap=\"true\" bgcolor=\"black\">\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        out += "<time begin=\"";
        AppendClock(out, t.Start, 1, '.', 2);
        out += "\" end=\"";
        AppendClock(out, t.End, 1, '.', 2);
        out += "\"/><clear/><b>" + FirstText(i) + "</b>";
        out += Crlf;
        out += SecondLine;
        out += Crlf;
    }
    out += "</window>\r\n";
    return out;
}

std::string MakeJacoSub(int count)
{
    // TIMERES 100 declares hundredths, matching the two fraction digits of the times below.
    std::string out = "#TITLE Bench\r\n#TIMERES 100\r\n\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        AppendClock(out, t.Start, 1, '.', 2);
        out += ' ';
        AppendClock(out, t.End, 1, '.', 2);
        // The \n here is a backslash and an n in the file, JACOsub's own line break, not a line
        // feed; a real one would end the subtitle's line early.
        out += " {D} \\I" + FirstText(i) + "\\i\\n";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

// Cues with identifiers, settings after the end time, a voice span, an
// italic span and a character reference; a NOTE block first.
std::string MakeWebVtt(int count)
{
    std::string out = "WEBVTT - Bench\r\nKind: captions\r\n\r\nNOTE made by subtrak's benchmark\r\n\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        AppendNumber(out, i + 1);
        out += Crlf;
        // WebVTT puts a full stop before the three fraction digits where SubRip has a comma, so
        // the separator cannot be shared with AppendSubRipBlock.
        AppendClock(out, t.Start, 2, '.', 3);
        out += " --> ";
        AppendClock(out, t.End, 2, '.', 3);
        out += " align:center line:85%";
        out += Crlf;
        out += "<v Anna><i>" + FirstText(i) + "</i> &amp;";
        out += Crlf;
        out += SecondLine;
        out += Crlf;
        out += Crlf;
    }
    return out;
}

// "[start][end]" in tenths of a second, "/" italics and "|" between lines.
std::string MakeMpl2(int count)
{
    std::string out;
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        out += '[';
        // Tenths are hundredths divided by ten: 100 to 350 becomes [10][35]. Starts and ends are
        // multiples of 50, so nothing is rounded off.
        AppendNumber(out, t.Start / 10);
        out += "][";
        AppendNumber(out, t.End / 10);
        out += "]/" + FirstText(i) + "|";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

// ID tags and an offset, then each line at its start with an enhanced word
// time; each ends where the next begins (LRC has no end times).
std::string MakeLrc(int count)
{
    std::string out = "[ar:subtrak]\r\n[ti:Bench]\r\n[offset:0]\r\n";
    // Minutes are not wrapped into hours, as LRC has no hour field; two digits are only the
    // minimum. The last of 2500 subtitles, at 749800, is stamped [124:58.00].
    const auto stamp = [&out](long centiseconds) {
        char text[32];
        std::snprintf(text, sizeof text, "[%02ld:%02ld.%02ld]", centiseconds / 6000, centiseconds / 100 % 60,
                      centiseconds % 100);
        out += text;
    };
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        stamp(t.Start);
        // The two texts are joined by a space instead of a line break, because one line of the
        // file is one subtitle.
        out += "<00:01.00>" + FirstText(i) + " ";
        out += SecondLine;
        out += Crlf;
    }
    return out;
}

// One document in ISO-8859-1 (the Windows-1250 bytes read as Latin-1), the
// subtitles in a div with begin and end, a span and a br each.
std::string MakeTtml(int count)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xml:lang=\"cs\">\r\n"
        "<head><styling><style xml:id=\"s1\" tts:color=\"white\"/></styling></head>\r\n<body><div>\r\n";
    for (long i = 0; i < count; ++i) {
        const TTimes t = TimesOf(i);
        out += "<p begin=\"";
        AppendClock(out, t.Start, 2, '.', 3);
        out += "\" end=\"";
        AppendClock(out, t.End, 2, '.', 3);
        // The texts go in unescaped, which works because neither sample line holds an ampersand or
        // an angle bracket. A new sample text with one of them would break the XML.
        out += "\" style=\"s1\"><span tts:fontStyle=\"italic\">" + FirstText(i) + "</span><br/>";
        out += SecondLine;
        out += "</p>\r\n";
    }
    out += "</div></body>\r\n</tt>\r\n";
    return out;
}

// The Unicode letter of each Windows-1250 byte above 127 that the inputs
// use; 0 for the others.
unsigned UnicodeOf1250(unsigned char byte)
{
    // Covers just the letters of FirstLine and SecondLine. A new letter there needs its case here,
    // or the conversions to UTF-8 and UTF-16 throw.
    switch (byte) {
    case 0x9A: return 0x0161;  // š
    case 0x9D: return 0x0165;  // ť
    case 0x9E: return 0x017E;  // ž
    case 0xE1: return 0x00E1;  // á
    case 0xE8: return 0x010D;  // č
    case 0xE9: return 0x00E9;  // é
    case 0xEC: return 0x011B;  // ě
    case 0xED: return 0x00ED;  // í
    case 0xEF: return 0x010F;  // ď
    case 0xF2: return 0x0148;  // ň
    case 0xF3: return 0x00F3;  // ó
    case 0xF8: return 0x0159;  // ř
    case 0xF9: return 0x016F;  // ů
    case 0xFA: return 0x00FA;  // ú
    case 0xFD: return 0x00FD;  // ý
    // ASCII stands for itself. A zero byte therefore also gives 0, the same as an unknown byte,
    // and the caller has to tell the two apart.
    default: return byte < 0x80 ? byte : 0;
    }
}

unsigned CheckedUnicodeOf1250(char c)
{
    // Plain char may be signed, in which case the byte F8 would be negative; the cast brings it
    // back to 0xF8 so that it can match a case.
    const unsigned unicode = UnicodeOf1250(static_cast<unsigned char>(c));
    // A result of 0 is an error unless the byte itself was zero. Throwing keeps a wrong letter
    // from slipping unnoticed into a converted text.
    if (unicode == 0 && c != 0)
        throw std::invalid_argument("a byte the inputs do not use: " + std::to_string(static_cast<unsigned char>(c)));
    return unicode;
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode, so that the CR LF line ends and the UTF-16 bytes reach the file unchanged on
    // any platform.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered bytes may fail to reach the disk only at that point.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

const std::vector<TInputFormat>& InputFormats()
{
    // Built once, on the first call, so the returned reference stays valid. Name and extension
    // together form the file name, which keeps the several .txt formats apart. A format added here
    // also needs a case in MakeInput, or WriteInputs throws.
    static const std::vector<TInputFormat> formats = {
        {sfAqTitle, "aqtitle", ".aqt"},  {sfSubRip, "subrip", ".srt"},     {sfSubViewer, "subviewer", ".sub"},
        {sfSsa, "ssa", ".ssa"},          {sfSami, "sami", ".smi"},         {sfTmPlayer, "tmplayer", ".txt"},
        {sfQtText, "qttext", ".txt"},    {sfRealText, "realtext", ".rt"},  {sfJacoSub, "jacosub", ".js"},
        {sfWebVtt, "webvtt", ".vtt"},
        {sfAdvancedSsa, "ass", ".ass"},
        {sfMpl2, "mpl2", ".txt"},        {sfTtml, "ttml", ".ttml"},        {sfLrc, "lrc", ".lrc"},
    };
    return formats;
}

std::string MakeInput(TSubFormat format, int count)
{
    switch (format) {
    case sfAqTitle:
        return MakeAqTitle(count);
    case sfSubRip:
        return MakeSubRip(count);
    case sfSubViewer:
        return MakeSubViewer(count);
    case sfSsa:
        return MakeSsa(count);
    case sfSami:
        return MakeSami(count);
    case sfTmPlayer:
        return MakeTmPlayer(count);
    case sfQtText:
        return MakeQtText(count);
    case sfRealText:
        return MakeRealText(count);
    case sfJacoSub:
        return MakeJacoSub(count);
    case sfWebVtt:
        return MakeWebVtt(count);
    case sfAdvancedSsa:
        return MakeAdvancedSsa(count);
    case sfMpl2:
        return MakeMpl2(count);
    case sfTtml:
        return MakeTtml(count);
    case sfLrc:
        return MakeLrc(count);
    default:
        throw std::invalid_argument("not an input format: " + std::to_string(format));
    }
}

std::string MakeLargeSubRip(std::size_t bytes)
{
    std::string out;
    // The spare 256 bytes leave room for the last block, which may cross the limit, so the text is
    // not moved while it grows.
    out.reserve(bytes + 256);
    // The size is tested before each block and blocks are added whole, so the text ends on a
    // complete subtitle, less than one block beyond the limit. A limit of 0 gives an empty text.
    for (long i = 0; out.size() < bytes; ++i)
        AppendSubRipBlock(out, i, DenseTimesOf(i));
    return out;
}

std::string Utf8From1250(std::string_view text)
{
    std::string out;
    // Only an estimate: letters above 127 take two bytes each, and the string grows by itself when
    // they are more than one in eight.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const unsigned u = CheckedUnicodeOf1250(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // Two bytes are enough because the letters in the table all lie below 0x800. For š,
            // 0x0161, the upper bits give C5 and the lower six give A1.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string Utf16From1250(std::string_view text)
{
    // The string is used as a byte buffer and begins with the little-endian mark. Later bytes may
    // be zero, so its length must come from size(), not from a search for a terminator.
    std::string out = "\xFF\xFE";
    out.reserve(2 * text.size() + 2);
    for (const char c : text) {
        const unsigned u = CheckedUnicodeOf1250(c);
        // Low byte first: ž, 0x017E, becomes 7E 01 and P becomes 50 00. The letters used fit in 16
        // bits, so no surrogate pairs arise.
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::vector<TInputFile> WriteInputs(const std::string& folder)
{
    std::vector<TInputFile> files;
    for (const TInputFormat& format : InputFormats()) {
        const std::string text = MakeInput(format.Format, InputSubtitles);
        const std::string path = folder + "/" + format.Name + format.Extension;
        WriteFile(path, text);
        // No twin is given, so it stays empty and CheckInput skips the comparison for these files.
        files.push_back({format.Name, format.Format, path, text.size(), InputSubtitles});
    }
    // Must equal the path the loop wrote for the SubRip entry of InputFormats, since CheckInput
    // imports this file as the twin.
    const std::string subRip = folder + "/subrip.srt";
    // MakeInput gives the same text for the same arguments, so this is exactly the content of
    // subrip.srt in another encoding.
    const std::string subRip16 = Utf16From1250(MakeInput(sfSubRip, InputSubtitles));
    WriteFile(folder + "/subrip-utf16.srt", subRip16);
    files.push_back({"subrip-utf16", sfSubRip, folder + "/subrip-utf16.srt", subRip16.size(), InputSubtitles, subRip});
    const std::string damaged = MakeDamagedSubRip(InputSubtitles);
    WriteFile(folder + "/subrip-damaged.srt", damaged);
    files.push_back({"subrip-damaged", sfSubRip, folder + "/subrip-damaged.srt", damaged.size(), InputSubtitles});

    const std::string large = MakeLargeSubRip(LargeSubRipBytes);
    const std::string path = folder + "/large.srt";
    WriteFile(path, large);
    // The table holds 2500 subtitles; the import stops there.
    files.push_back({"large", sfSubRip, path, large.size(), MaxSubLines});
    // Converted from the very text written to large.srt, which then serves as its twin.
    const std::string large16 = Utf16From1250(large);
    WriteFile(folder + "/large-utf16.srt", large16);
    files.push_back({"large-utf16", sfSubRip, folder + "/large-utf16.srt", large16.size(), MaxSubLines, path});
    return files;
}

std::string CheckInput(const TInputFile& file)
{
    const TSubFormat recognized = RecognizeFormat(file.Path);
    if (recognized != file.Format)
        return file.Path + ": recognised as " + std::to_string(recognized) + ", not " + std::to_string(file.Format);
    const TFormatInfo* format = FindFormat(file.Format);
    // ImportFile reads the shared Fps when it is called, so the rate has to be set before the
    // import.
    Fps = InputFps;
    ResetSubLines();
    if (!ImportFile(format->Import, file.Path))
        return file.Path + ": the import failed";
    if (SubLineCount != file.Subtitles)
        return file.Path + ": " + std::to_string(SubLineCount) + " subtitles imported, not " +
               std::to_string(file.Subtitles);
    // The table's subtitles are numbered from 1 to SubLineCount inclusive. A negative start frame
    // counts as no start.
    for (int i = 1; i <= SubLineCount; ++i) {
        if (SubLines[i].FromFrame < 0 || SubLines[i].Text.empty())
            return file.Path + ": subtitle " + std::to_string(i) + " has no start or no text";
    }
    if (file.Twin.empty())
        return "";
    // The twin is imported into the same shared table, so the first result is copied out before
    // the reset below clears it.
    std::vector<TSubLine> decoded;
    for (int i = 1; i <= SubLineCount; ++i)
        decoded.push_back(SubLines[i]);
    ResetSubLines();
    if (!ImportFile(format->Import, file.Twin) || SubLineCount != static_cast<int>(decoded.size()))
        return file.Twin + ": the import failed";
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& twin = SubLines[i];
        // The copy counts from 0 while the table counts from 1, hence the shift by one.
        const TSubLine& got = decoded[static_cast<std::size_t>(i - 1)];
        // Frames must match exactly. The twin's text is still in Windows-1250 and is converted
        // first; a byte outside the known letters makes that conversion throw instead of returning
        // a message.
        if (got.FromFrame != twin.FromFrame || got.ToFrame != twin.ToFrame || got.Text != Utf8From1250(twin.Text))
            return file.Path + ": subtitle " + std::to_string(i) + " differs from its twin's";
    }
    return "";
}

std::string MakeTempFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "subtrak-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
    // folder then holds the real name. The folder is created with access for its owner only.
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot create a folder like " + folder);
    return folder;
}

void RemoveFolder(const std::string& folder)
{
    // Passing an error code selects the overload that reports failure without throwing. The code
    // is not looked at, so a folder that cannot be removed stays behind silently.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace subtrak::bench
