// Fuzz target: arbitrary bytes through the recognizer, every importer of the
// format table (up to its last code) at several frame rates, and the
// MicroDVD writer. The bytes are read from memory where the importer allows
// it; the recognizer reads them from a file as well.
//
// Beyond "no crash" it checks, after every import:
// - SubLineCount stays within 0..2500;
// - every entry above SubLineCount still holds the reset values (-1, -1, ""):
//   nothing outside the entries in use was written;
// - a failed import showed exactly one report (caption "Invalid format" or
//   "I/O Error"); a successful one showed nothing, or the "Import" box of a
//   SubRip file read again by its time lines (naming the entries made), or
//   the "Import" box of a file cut at 2500 subtitles, or those two in order;
// - SubRip's second reading never runs when the reading by blocks succeeded:
//   the import is then that reading's to the byte (table, boxes, status
//   texts), as it is when the second reading found no time line; otherwise
//   it succeeded and its box names the subtitle the blocks stopped at;
// - the file the writer wrote is exactly one line per entry with a text, and
//   every line parses back as "{n}{m}text" with n and m the entry's frames and
//   text the entry's Text;
// - the recognizer gives the same code from the file and from memory, and
//   only codes of the table;
// - UTF-16 reads as its UTF-8 twin: valid UTF-8 input, encoded as UTF-16
//   with a mark, gives the same code and the same tables at 25 fps; and an
//   input in UTF-16 big-endian (FE FF first) gives what its byte-swapped
//   little-endian twin gives, whatever its units hold.
//
// An input whose first byte is 0xFF stands for the rest of it repeated 2501
// times (or as often as fits in 256 KiB), so that short inputs reach the
// table cap; such a file is imported at 25 fps only.
//
//   fuzz_import [libFuzzer options] SCRATCH_CORPUS [SEED_DIRS...]
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "FuzzSupport.h"
#include "../tests/common/Utf16Twin.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "importers/SubRip.h"
#include "export/MicroDvdWriter.h"
#include "model/FormatFixed.h"
#include "model/SubTable.h"
#include "model/TextLines.h"
#include "recognize/Recognizer.h"

namespace subtrak::fuzz {
namespace {

// What every import fills, reset before each run, and the rate it runs at.
TSubTable SubLines;
int& SubLineCount = SubLines.Count;
double Fps = 0;

void ResetSubLines()
{
    SubLines.Reset();
}

TRecordingServices& Services();

// An importer over `reader` into the table, its messages recorded.
bool ImportInto(TImporter import, TTextReader& reader)
{
    TImportTarget target(SubLines, Fps, Services());
    return import(reader, target);
}

constexpr unsigned char RepeatMark = 0xFF;
constexpr std::size_t RepeatLimit = 256 * 1024;
constexpr std::size_t TwinLimit = 64 * 1024;  // the twins run every importer twice more
struct TRate {
    double Value;
    const char* Name;
};
constexpr TRate Rates[] = {{25, "25"}, {1e-300, "1e-300"}, {1e300, "1e300"}};

// A folder made once for the run and removed at its end.
class TScratch {
public:
    TScratch()
    {
        // Memory-backed when there is such a folder: every input is written
        // and read some thirty times.
        std::error_code error;
        const bool shm = !std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error);
        const std::filesystem::path base = shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / "subtrak-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        Root = pattern;
        Input = (Root / "input.sub").string();
        Output = (Root / "input.mDVD").string();
    }
    ~TScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    std::filesystem::path Root;
    std::string Input;
    std::string Output;
};

TScratch& Scratch()
{
    static TScratch scratch;
    return scratch;
}

TRecordingServices& Services()
{
    static TRecordingServices services;
    return services;
}

std::string FileBytes(const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] != RepeatMark)
        return std::string(reinterpret_cast<const char*>(data), size);
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string bytes(body);
    if (body.find('\n') == std::string_view::npos)
        return bytes;  // one line however often repeated
    for (int copies = 1; copies <= MaxSubLines && bytes.size() + body.size() <= RepeatLimit; ++copies)
        bytes += body;
    return bytes;
}

std::string& WrittenInput()
{
    static std::string written;
    return written;
}

void WriteInput(const std::string& bytes)
{
    WrittenInput() = bytes;
    std::ofstream out(Scratch().Input, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    FUZZ_CHECK(out.good(), "the input file could not be written");
}

std::string ReadOutput()
{
    std::ifstream in(Scratch().Output, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool IsReadAgainBox(const TRecordedBox& box)
{
    return box.Caption == "Import" && box.Kind == TBoxKind::Information && box.Text.starts_with("Subtitle number ") &&
           box.Text.find(" breaks the SubRip layout.\rRead again by its time lines: ") != std::string::npos;
}

bool IsResetEntry(const TSubLine& entry)
{
    return entry.FromFrame == -1 && entry.ToFrame == -1 && entry.Text.empty();
}

// A frame number as the writer puts it: digits with an optional "-", the
// exponent form from 2^120 on, or INF/-INF/NAN. Parses it back into `value`,
// wider than a double: two digits may round past the largest double.
bool ParseFrameText(const std::string& text, long double& value)
{
    if (text == "INF" || text == "-INF" || text == "NAN") {
        value = std::strtold(text.c_str(), nullptr);
        return true;
    }
    if (text.size() == 10 && (text[0] == ' ' || text[0] == '-') && text[2] == '.' && text[4] == 'E') {
        std::string plain = text;
        plain[0] = text[0] == '-' ? '-' : '+';
        value = std::strtold(plain.c_str(), nullptr);
        return true;
    }
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    if (text.size() > digits + 1 && text[digits] == '0')
        return false;  // leading zero
    value = std::strtold(text.c_str(), nullptr);
    return true;
}

// The written frame stands for `frame`: equal up to the rounding to whole
// numbers and to 18 significant digits (and two in the exponent form).
bool SameFrame(long double written, double frame)
{
    if (std::isnan(frame) || std::isinf(frame))
        return std::isnan(frame) ? std::isnan(written) : written == frame;
    const long double magnitude = std::fabs(static_cast<long double>(frame));
    const long double tolerance = magnitude >= 0x1p120L ? magnitude * 0.051L : 0.5L + magnitude * 1e-15L;
    return std::fabs(written - frame) <= tolerance;
}

void CheckWrittenFile(const std::string& what)
{
    FUZZ_CHECK(WriteMicroDvd(SubLines, Scratch().Output), what + ": the writer failed");
    const std::string written = ReadOutput();
    std::size_t at = 0;
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& entry = SubLines[i];
        if (entry.Text.empty())
            continue;
        const std::string where = what + ", entry " + std::to_string(i);
        const std::size_t end = written.find("\r\n", at);
        FUZZ_CHECK(end != std::string::npos, where + ": line missing");
        const std::string line = written.substr(at, end - at);
        at = end + 2;

        FUZZ_CHECK(line.size() >= 4 && line[0] == '{', where + ": no first braces in " + line);
        const std::size_t close1 = line.find('}');
        FUZZ_CHECK(close1 != std::string::npos && close1 + 1 < line.size() && line[close1 + 1] == '{',
                   where + ": no second braces in " + line);
        const std::size_t close2 = line.find('}', close1 + 2);
        FUZZ_CHECK(close2 != std::string::npos, where + ": second braces not closed in " + line);
        const std::string from = line.substr(1, close1 - 1);
        const std::string to = line.substr(close1 + 2, close2 - close1 - 2);
        const std::string text = line.substr(close2 + 1);

        long double value = 0;
        FUZZ_CHECK(ParseFrameText(from, value) && SameFrame(value, entry.FromFrame),
                   where + ": start frame written as '" + from + "' for " + FormatFixed(entry.FromFrame, 3));
        if (entry.ToFrame >= 0)
            FUZZ_CHECK(ParseFrameText(to, value) && SameFrame(value, entry.ToFrame),
                       where + ": end frame written as '" + to + "' for " + FormatFixed(entry.ToFrame, 3));
        else
            FUZZ_CHECK(to.empty(), where + ": an unset end frame was written as '" + to + "'");
        FUZZ_CHECK(text == entry.Text, where + ": text written differently");
    }
    FUZZ_CHECK(at == written.size(), what + ": the file holds more lines than entries with text");
}

void CheckImport(bool imported, const std::string& what)
{
    const TRecordingServices& ui = Services();
    FUZZ_CHECK(SubLineCount >= 0 && SubLineCount <= MaxSubLines,
               what + ": SubLineCount " + std::to_string(SubLineCount));
    for (int i = SubLineCount + 1; i <= MaxSubLines; ++i)
        FUZZ_CHECK(IsResetEntry(SubLines[i]), what + ": entry " + std::to_string(i) + " above SubLineCount " +
                                                   std::to_string(SubLineCount) + " was written");
    if (!imported) {
        FUZZ_CHECK(ui.Boxes.size() == 1, what + ": failed with " + std::to_string(ui.Boxes.size()) + " boxes");
        const TRecordedBox& box = ui.Boxes[0];
        FUZZ_CHECK((box.Caption == "Invalid format" || box.Caption == "I/O Error") && box.Kind == TBoxKind::Error,
                   what + ": failed with the box '" + box.Caption + "'");
        // A file that opens and reads is never an I/O error.
        FUZZ_CHECK(box.Caption != "I/O Error", what + ": I/O error on a readable file");
    } else if (!ui.Boxes.empty()) {
        std::size_t next = 0;
        if (IsReadAgainBox(ui.Boxes[0])) {
            FUZZ_CHECK(ui.Boxes[0].Text.find(": " + std::to_string(SubLineCount) + " subtitles, ") != std::string::npos,
                       what + ": read again into " + std::to_string(SubLineCount) + " entries, but the box says " +
                           ui.Boxes[0].Text);
            next = 1;
        }
        FUZZ_CHECK(ui.Boxes.size() <= next + 1, what + ": imported with " + std::to_string(ui.Boxes.size()) + " boxes");
        if (ui.Boxes.size() == next + 1) {
            const TRecordedBox& box = ui.Boxes[next];
            FUZZ_CHECK(box.Caption == "Import" && box.Kind == TBoxKind::Information &&
                           box.Text.starts_with("The file holds more than 2500 subtitles"),
                       what + ": imported with the box '" + box.Caption + "'");
            FUZZ_CHECK(SubLineCount == MaxSubLines, what + ": the cap box with SubLineCount " +
                                                        std::to_string(SubLineCount));
        }
    }
}

// Everything an import left, as one text: its result, the table, the boxes
// and the number of status texts.
std::string Outcome(bool imported)
{
    const TRecordingServices& ui = Services();
    std::string all = imported ? "ok " : "failed ";
    all += std::to_string(SubLineCount) + "\n";
    for (int i = 1; i <= SubLineCount; ++i)
        all += FormatFixed(SubLines[i].FromFrame, 3) + " " + FormatFixed(SubLines[i].ToFrame, 3) + " " +
               SubLines[i].Text + "\n";
    for (const TRecordedBox& box : ui.Boxes)
        all += box.Caption + ": " + box.Text + "\n";
    return all + std::to_string(ui.StatusCount) + " status texts\n";
}

// `imported` is what ImportSubRip made of the bytes at the current rate.
void CheckSecondReading(const std::string& bytes, const std::string& imported, const std::string& what)
{
    Services().Clear();
    ResetSubLines();
    TTextReader reader;
    reader.OpenMemory(bytes);
    const bool byBlocks = ImportInto(ImportSubRipBlocks, reader);
    const int stoppedAt = SubLineCount;
    const std::string blocks = Outcome(byBlocks);
    if (byBlocks) {
        FUZZ_CHECK(imported == blocks, what + ": the reading by blocks succeeded, yet the import differs");
        return;
    }
    const std::string readAgain = "Import: Subtitle number " + std::to_string(stoppedAt) + " breaks the SubRip layout.";
    if (imported != blocks) {
        const std::size_t table = imported.find('\n') + 1;
        FUZZ_CHECK(imported.starts_with("ok ") && imported.find(readAgain, table) != std::string::npos,
                   what + ": the failed reading by blocks became something else than a reading again");
    }
}

// Runs a format's importer over the bytes in memory.
bool Import(const TFormatInfo& format, const std::string& bytes)
{
    TTextReader reader;
    reader.OpenMemory(bytes);
    return ImportInto(format.Import, reader);
}

TSubFormat RecognizeBytes(const std::string& bytes)
{
    TTextReader reader;
    reader.OpenMemory(bytes);
    return RecognizeFormat(reader);
}

// What the recognizer and every importer at 25 fps make of the bytes, boxes
// and status texts aside; with `linesOnly`, every importer but TTML's, which
// reads the bytes as an XML document: its encoding is its own (a UTF-16
// twin of a document that declares UTF-8 is rightly no document).
std::string Outcomes(const std::string& bytes, bool linesOnly = false)
{
    std::string all = std::to_string(RecognizeBytes(bytes)) + "\n";
    for (const TFormatInfo& row : AllFormats()) {
        const TFormatInfo* format = &row;
        if (!format->Import || (linesOnly && format->Code == sfTtml))
            continue;
        Fps = 25;
        ResetSubLines();
        all += format->Name;
        all += Import(*format, bytes) ? " ok " : " failed ";
        all += std::to_string(SubLineCount) + "\n";
        for (int i = 1; i <= SubLineCount; ++i)
            all += FormatFixed(SubLines[i].FromFrame, 3) + " " + FormatFixed(SubLines[i].ToFrame, 3) + " " +
                   SubLines[i].Text + "\n";
    }
    return all;
}

void CheckUtf16Twins(const std::string& bytes)
{
    if (bytes.size() > TwinLimit)
        return;
    const std::string outcomes = Outcomes(bytes, true);
    const bool bigEndian = bytes.size() % 2 == 1;  // both orders over the runs
    const std::string twin = subtrak::testing::Utf16Twin(bytes, bigEndian);
    if (!twin.empty())
        FUZZ_CHECK(Outcomes(twin, true) == outcomes, std::string("the UTF-16 ") + (bigEndian ? "BE" : "LE") +
                                                   " twin of UTF-8 text reads differently");
    if (bytes.starts_with("\xFE\xFF")) {
        std::string swapped = bytes;
        for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        FUZZ_CHECK(Outcomes(swapped, true) == outcomes, "UTF-16 LE reads differently from its BE twin");
    }
}

}  // namespace
}  // namespace subtrak::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace subtrak;
    using namespace subtrak::fuzz;

    TRecordingServices& ui = Services();
    const bool repeated = size > 0 && data[0] == RepeatMark;
    const std::string bytes = FileBytes(data, size);
    WriteInput(bytes);

    ui.Clear();
    const TSubFormat recognized = RecognizeFormat(Scratch().Input);
    FUZZ_CHECK(recognized == sfUnrecognized || FindFormat(recognized),
               "recognizer returned " + std::to_string(recognized));
    FUZZ_CHECK(RecognizeBytes(bytes) == recognized, "the recognizer reads memory and file differently");
    FUZZ_CHECK(ui.Boxes.empty() && ui.StatusCount == 0, "the recognizer spoke about a readable file");

    // Rows without an importer (MicroDVD) are not run.
    for (const TFormatInfo& row : AllFormats()) {
        const TFormatInfo* format = &row;
        if (!format->Import)
            continue;
        for (const TRate& rate : Rates) {
            const std::string what = std::string(format->Name) + " at " + rate.Name + " fps";
            Fps = rate.Value;
            ResetSubLines();
            ui.Clear();
            const bool imported = Import(*format, bytes);
            CheckImport(imported, what);
            CheckWrittenFile(what);
            if (format->Code == sfSubRip)
                CheckSecondReading(bytes, Outcome(imported), what);
            // AQTitle does not read the rate; a file repeated up to the cap
            // is big, and the cap does not depend on the rate.
            if (!format->AsksFrameRate || repeated)
                break;
        }
    }
    if (!repeated) {
        ui.Clear();
        CheckUtf16Twins(bytes);
    }
    return 0;
}
