#include "model/TextLines.h"

#include "model/FileAccess.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace subtrak {

namespace {

// Big enough that a read costs little per byte, small enough that the few
// pages of a short file's buffer are all it touches.
constexpr std::size_t BufferSize = 32 * 1024;

// Appends bytes to `line`, leaving out every CR: a CR either belongs to the
// CR LF that ends the line or stands alone, and a lone CR is dropped.
void AppendWithoutCr(std::string& line, const char* from, std::size_t count)
{
    while (count > 0) {
        const void* cr = std::memchr(from, '\r', count);
        const std::size_t run = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : count;
        line.append(from, run);
        if (!cr)
            return;
        from += run + 1;
        count -= run + 1;
    }
}

}  // namespace

TTextReader::~TTextReader()
{
    Close();
}

bool TTextReader::Open(const std::string& fileName)
{
    Close();
    const int fd = OpenForReading(fileName);
    if (fd < 0)
        return false;
    Fd = fd;
    if (!Buffer) {
        Buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
        Capacity = BufferSize;
    }
    Memory = {};
    Begin = End = 0;
    AtFileEnd = Failed = Ended = InMemory = false;
    LineStart = true;
    BomChecked = false;
    return true;
}

void TTextReader::OpenMemory(std::string_view bytes)
{
    Close();
    InMemory = true;
    Memory = bytes;
    Begin = 0;
    End = bytes.size();
    AtFileEnd = true;
    Failed = Ended = false;
    LineStart = true;
    BomChecked = false;
}

bool TTextReader::Close()
{
    bool ok = true;
    if (Fd >= 0) {
        ok = CloseFile(Fd);
        Fd = -1;
    }
    InMemory = false;
    Memory = {};
    Begin = End = 0;
    AtFileEnd = true;
    return ok;
}

bool TTextReader::Fill()
{
    if (Failed)
        return false;
    if (AtFileEnd)
        return true;
    if (Begin > 0) {
        std::memmove(Buffer.get(), Buffer.get() + Begin, End - Begin);
        End -= Begin;
        Begin = 0;
    }
    if (End == Capacity) {
        // A line longer than the buffer: it grows to hold it.
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(Capacity * 2);
        std::memcpy(larger.get(), Buffer.get(), End);
        Buffer = std::move(larger);
        Capacity *= 2;
    }
    for (;;) {
        const std::ptrdiff_t got = ReadSome(Fd, Buffer.get() + End, Capacity - End);
        if (got > 0) {
            End += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            AtFileEnd = true;
            return true;
        }
        if (errno != EINTR) {
            Failed = true;
            return false;
        }
    }
}

bool TTextReader::CheckBom()
{
    if (BomChecked)
        return !Failed;
    while (End - Begin < 3 && !AtFileEnd)
        if (!Fill())
            return false;
    BomChecked = true;
    if (End - Begin >= 3 && std::memcmp(Data() + Begin, "\xEF\xBB\xBF", 3) == 0)
        Begin += 3;
    return true;
}

bool TTextReader::LookAheadEof()
{
    if (!IsOpen())
        return true;
    if (!CheckBom())
        return false;
    if (Ended)
        return true;
    while (Begin == End) {
        if (AtFileEnd)
            return true;
        if (!Fill())
            return false;
    }
    if (LineStart && Data()[Begin] == EndOfFileMark) {
        Ended = true;
        return true;
    }
    return false;
}

bool TTextReader::ReadLine(std::string& line)
{
    line.clear();
    if (!IsOpen() || !CheckBom())
        return false;
    if (Ended)
        return true;
    for (;;) {
        if (Begin == End) {
            if (AtFileEnd)
                return true;
            if (!Fill())
                return false;
            continue;
        }
        const char* data = Data();
        if (LineStart) {
            if (data[Begin] == EndOfFileMark) {
                Ended = true;
                return true;
            }
            LineStart = false;
        }
        const void* lf = std::memchr(data + Begin, '\n', End - Begin);
        if (lf) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
            AppendWithoutCr(line, data + Begin, at - Begin);
            Begin = at + 1;
            LineStart = true;
            return true;
        }
        AppendWithoutCr(line, data + Begin, End - Begin);
        Begin = End;
    }
}

}  // namespace subtrak
