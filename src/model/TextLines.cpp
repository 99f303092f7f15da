#include "model/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "model/FileAccess.h"

namespace subtrak {

namespace {

// Big enough that a read costs little per byte, small enough that the few
// pages of a short file's buffer are all it touches.
constexpr std::size_t BufferSize = 32 * 1024;

// A line longer than the buffer is given room for the rest of the file at
// once, up to this much (beyond it, it doubles): a line of many megabytes
// (a damaged file, a file of CR-only line ends) is then copied once instead
// of being doubled into place some ten times, each time into fresh memory.
constexpr std::size_t MaxLineReserve = std::size_t{256} << 20;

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

// UTF-16 to UTF-8, one chunk at a time.
struct TDecoded {
    std::size_t Used;  // input bytes taken
    std::size_t Made;  // output bytes written
};

constexpr std::size_t MaxUnitBytes = 4;  // the most one step writes (a pair)

// Decodes from `in` into `out` while a whole step fits: a code unit, or a
// high surrogate with the unit after it. A step that needs bytes not yet in
// `in` (the second byte of a unit, the unit after a high surrogate) waits for
// the next chunk unless `last` says none will come; then an unpaired high
// surrogate and an odd last byte each become U+FFFD.
TDecoded DecodeUtf16(const unsigned char* in, std::size_t inSize, bool bigEndian, bool last, char* out,
                     std::size_t room)
{
    const auto unitAt = [&](std::size_t at) -> unsigned {
        return bigEndian ? (in[at] << 8u) | in[at + 1] : in[at] | (in[at + 1] << 8u);
    };
    const auto put = [&](std::size_t& o, unsigned c) {
        if (c < 0x80) {
            out[o++] = static_cast<char>(c);
        } else if (c < 0x800) {
            out[o++] = static_cast<char>(0xC0 | (c >> 6));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out[o++] = static_cast<char>(0xE0 | (c >> 12));
            out[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[o++] = static_cast<char>(0xF0 | (c >> 18));
            out[o++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[o++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    constexpr unsigned Replacement = 0xFFFD;

    std::size_t i = 0;
    std::size_t o = 0;
    while (inSize - i >= 2 && room - o >= MaxUnitBytes) {
        const unsigned unit = unitAt(i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            put(o, unit);
            i += 2;
        } else if (unit >= 0xDC00) {
            put(o, Replacement);  // a low surrogate without a high one before it
            i += 2;
        } else if (inSize - i >= 4) {
            const unsigned next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                put(o, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 4;
            } else {
                put(o, Replacement);  // the unit after it is read by itself
                i += 2;
            }
        } else if (last) {
            put(o, Replacement);  // a high surrogate at the very end
            i += 2;
        } else {
            break;  // its partner is in the next chunk
        }
    }
    if (last && inSize - i == 1 && room - o >= MaxUnitBytes) {
        put(o, Replacement);  // an odd last byte
        i += 1;
    }
    return {i, o};
}

}  // namespace

TTextReader::~TTextReader()
{
    Close();
}

bool TTextReader::Open(const std::string& fileName)
{
    Close();
    Source = TSource::File;
    SourceName = fileName;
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
    BomChecked = MarkSeen = false;
    Encoding = TEncoding::Bytes;
    return true;
}

void TTextReader::OpenMemory(std::string_view bytes)
{
    Close();
    Source = TSource::Memory;
    SourceBytes = bytes;
    InMemory = true;
    Memory = bytes;
    Begin = 0;
    End = bytes.size();
    AtFileEnd = true;
    Failed = Ended = false;
    LineStart = true;
    BomChecked = MarkSeen = false;
    Encoding = TEncoding::Bytes;
}

bool TTextReader::ReadBytes(std::string_view& chunk)
{
    chunk = {};
    if (InMemory) {
        chunk = Memory.substr(Begin);
        Begin = End;
        return true;
    }
    if (Fd < 0)
        return false;
    const std::ptrdiff_t got = ReadSource(Buffer.get(), Capacity);
    if (got < 0)
        return false;
    chunk = std::string_view(Buffer.get(), static_cast<std::size_t>(got));
    return true;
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
    Encoding = TEncoding::Bytes;
    RawData = nullptr;
    RawBegin = RawEnd = 0;
    return ok;
}

bool TTextReader::Reopen()
{
    switch (Source) {
    case TSource::File: {
        const std::string name = SourceName;  // Open sets SourceName from its argument
        return Open(name);
    }
    case TSource::Memory:
        OpenMemory(SourceBytes);
        return true;
    case TSource::None:
        break;
    }
    return false;
}

std::ptrdiff_t TTextReader::ReadSource(char* to, std::size_t room)
{
    for (;;) {
        const std::ptrdiff_t got = ReadSome(Fd, to, room);
        if (got >= 0)
            return got;
        if (errno != EINTR)
            return -1;
    }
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
    if (Capacity - End < MaxUnitBytes) {
        // Only while the marks at the start are looked for can bytes be left
        // over here; lines are taken in pieces and never need the room.
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(Capacity * 2);
        std::memcpy(larger.get(), Buffer.get(), End);
        Buffer = std::move(larger);
        Capacity *= 2;
    }
    if (Encoding != TEncoding::Bytes)
        return FillDecoded();
    const std::ptrdiff_t got = ReadSource(Buffer.get() + End, Capacity - End);
    if (got < 0) {
        Failed = true;
        return false;
    }
    if (got == 0)
        AtFileEnd = true;
    End += static_cast<std::size_t>(got);
    return true;
}

bool TTextReader::FillDecoded()
{
    for (;;) {
        const TDecoded step =
            DecodeUtf16(reinterpret_cast<const unsigned char*>(RawData) + RawBegin, RawEnd - RawBegin,
                        Encoding == TEncoding::Utf16Be, RawAtEnd, Buffer.get() + End, Capacity - End);
        RawBegin += step.Used;
        End += step.Made;
        if (step.Made > 0)
            return true;
        if (RawAtEnd) {
            // With no more bytes to come every step is whole, so nothing
            // was made because nothing is left.
            AtFileEnd = true;
            return true;
        }
        // The few bytes of a step cut by the chunk's end go first.
        std::memmove(RawBuffer.get(), RawBuffer.get() + RawBegin, RawEnd - RawBegin);
        RawEnd -= RawBegin;
        RawBegin = 0;
        const std::ptrdiff_t got = ReadSource(RawBuffer.get() + RawEnd, RawCapacity - RawEnd);
        if (got < 0) {
            Failed = true;
            return false;
        }
        if (got == 0)
            RawAtEnd = true;
        RawEnd += static_cast<std::size_t>(got);
    }
}

// The bytes after the two-byte mark become the undecoded input, and the
// buffer starts over with their decoded text.
void TTextReader::StartUtf16(TEncoding encoding)
{
    Encoding = encoding;
    if (InMemory) {
        RawData = Memory.data();
        RawBegin = Begin + 2;
        RawEnd = End;
        RawAtEnd = true;
        if (!Buffer) {
            Buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
            Capacity = BufferSize;
        }
    } else {
        // The bytes read so far stay where they are: that buffer becomes the
        // undecoded input's, and the decoded text gets a buffer of its own.
        std::swap(Buffer, RawBuffer);
        std::swap(Capacity, RawCapacity);
        RawData = RawBuffer.get();
        RawBegin = Begin + 2;
        RawEnd = End;
        RawAtEnd = AtFileEnd;
        if (!Buffer) {
            Buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
            Capacity = BufferSize;
        }
    }
    Begin = End = 0;
    AtFileEnd = false;
}

bool TTextReader::CheckBom()
{
    if (BomChecked)
        return !Failed;
    while (End - Begin < 3 && !AtFileEnd)
        if (!Fill())
            return false;
    if (End - Begin >= 2 && std::memcmp(Data() + Begin, "\xFF\xFE", 2) == 0)
        StartUtf16(TEncoding::Utf16Le);
    else if (End - Begin >= 2 && std::memcmp(Data() + Begin, "\xFE\xFF", 2) == 0)
        StartUtf16(TEncoding::Utf16Be);
    // The UTF-8 mark; after a UTF-16 mark, a second mark as the decoded
    // text's first character.
    while (Encoding != TEncoding::Bytes && End - Begin < 3 && !AtFileEnd)
        if (!Fill())
            return false;
    BomChecked = true;
    MarkSeen = Encoding != TEncoding::Bytes;
    if (End - Begin >= 3 && std::memcmp(Data() + Begin, "\xEF\xBB\xBF", 3) == 0) {
        Begin += 3;
        MarkSeen = true;
    }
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
        const std::size_t needed = line.size() + (End - Begin);
        if (line.size() >= BufferSize && needed > line.capacity())
            line.reserve(std::min(needed + UnreadBytes(Fd), std::max(MaxLineReserve, 2 * line.capacity())));
        AppendWithoutCr(line, data + Begin, End - Begin);
        Begin = End;
    }
}

}  // namespace subtrak
