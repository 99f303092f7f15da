// Reading text files line by line. This reader is the one place in the
// program where bytes are converted: a file that begins with a UTF-16
// byte-order mark (FF FE little-endian, FE FF big-endian) is decoded to UTF-8
// here, as it streams through the buffer, and every other file is passed on
// byte for byte. Everything after the reader (recognizer, importers, table,
// writer) sees only 8-bit lines and never converts them.
//
// A line ends at LF or CR LF; the line-end bytes are not part of the line.
// A CR that is not directly followed by LF neither ends the line nor stays in
// it: it is dropped, so a file whose lines end in CR alone reads as one long
// line. A byte 26 at the start of a line ends the file; inside a line it is an
// ordinary byte. Lines have no length limit, the last line needs no line end,
// and a final line end does not make an extra empty line. A UTF-8 byte-order
// mark at the very start of the file is not part of the first line.
//
// UTF-16: the two mark bytes are dropped and the rest is decoded before the
// line rules above apply, so a UTF-16 file reads as its UTF-8 twin. A
// surrogate pair becomes one four-byte sequence; an unpaired surrogate, and
// an odd last byte, become U+FFFD (EF BF BD); U+0000 becomes byte 0; a U+FEFF
// right at the start of the decoded text (a second mark) is dropped as the
// UTF-8 mark is. Decoding works chunk by chunk, so a huge UTF-16 line costs
// its UTF-8 size and a buffer, never a copy of the whole file.
//
// Every operation reports success or failure; nothing throws for a bad file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace subtrak {

class TTextReader {
public:
    TTextReader() = default;
    ~TTextReader();
    TTextReader(const TTextReader&) = delete;
    TTextReader& operator=(const TTextReader&) = delete;

    // Opens a file for reading. Opening never blocks, also not on a FIFO
    // without a writer. Returns false when the file cannot be opened; a folder
    // fails to open on Windows, and opens but fails at its first read on
    // POSIX systems.
    bool Open(const std::string& fileName);

    // Reads from bytes in memory instead of a file (the same rules apply).
    // The bytes must outlive the reading; they are not copied.
    void OpenMemory(std::string_view bytes);

    // True when nothing, or only a byte 26, follows the last line read.
    // Consumes nothing. When looking ahead fails, returns false so that the
    // next ReadLine reports the failure.
    bool Eof()
    {
        // Asked before every line: the usual answer, with bytes of the next
        // line at hand, is given here.
        if (BomChecked && !Failed && !Ended && Begin < End && !(LineStart && Data()[Begin] == EndOfFileMark))
            return false;
        return LookAheadEof();
    }

    // Reads the next line into `line` (replacing its content). Returns false
    // when a read failed; `line` is then unspecified. Reading at the end of
    // the file gives an empty line and true.
    bool ReadLine(std::string& line);

    // The bytes of the source as they stand, none decoded and no mark
    // dropped, for a format that is not read by lines (an XML document
    // decides its encoding itself): the next piece in `chunk`, empty at the
    // end. False when a read failed. Not to be mixed with the line reading.
    bool ReadBytes(std::string_view& chunk);

    // Closes the file; returns false when closing failed. Closing a reader
    // that holds no open file succeeds.
    bool Close();

    // Opens what was opened last once more, to read it again from its start:
    // the file by its name, or the same bytes in memory. False when the file
    // cannot be opened again, or when nothing was ever opened.
    bool Reopen();

    bool IsOpen() const { return Fd >= 0 || InMemory; }

    // Whether the text read so far began with a byte-order mark: UTF-8, or
    // UTF-16 (decoded to UTF-8). Known once the first line has been asked
    // for, and kept after Close until the next Open.
    bool Marked() const { return MarkSeen; }

private:
    enum class TEncoding { Bytes, Utf16Le, Utf16Be };

    bool Fill();          // more bytes for the line rules; false on failure
    bool FillDecoded();   // the same for a UTF-16 file: decodes the next chunk
    std::ptrdiff_t ReadSource(char* to, std::size_t room);  // raw bytes of the file; -1 on failure
    bool CheckBom();      // the byte-order marks before the first line
    void StartUtf16(TEncoding encoding);
    bool LookAheadEof();  // Eof the long way: may read more bytes
    const char* Data() const { return InMemory && Encoding == TEncoding::Bytes ? Memory.data() : Buffer.get(); }

    static constexpr char EndOfFileMark = 26;  // at a line start: the file ends

    int Fd = -1;
    TEncoding Encoding = TEncoding::Bytes;
    bool InMemory = false;
    bool AtFileEnd = false;   // the source has no more bytes
    bool Failed = false;      // a read failed and was not yet reported
    bool LineStart = true;    // the next byte begins a line
    bool Ended = false;       // a byte 26 at a line start was seen
    bool BomChecked = false;
    bool MarkSeen = false;
    std::string_view Memory;  // the bytes of OpenMemory
    // What was opened last, for Reopen: a file name, or bytes in memory.
    enum class TSource { None, File, Memory };
    TSource Source = TSource::None;
    std::string SourceName;
    std::string_view SourceBytes;
    // Left uninitialised: only what is read into it is ever touched.
    std::unique_ptr<char[]> Buffer;
    std::size_t Capacity = 0;
    std::size_t Begin = 0;    // unread bytes are Buffer[Begin, End)
    std::size_t End = 0;
    // UTF-16 only: the undecoded bytes RawData[RawBegin, RawEnd), which is the
    // memory of OpenMemory or RawBuffer, filled from the file.
    const char* RawData = nullptr;
    std::unique_ptr<char[]> RawBuffer;
    std::size_t RawCapacity = 0;
    std::size_t RawBegin = 0;
    std::size_t RawEnd = 0;
    bool RawAtEnd = false;    // the source has no more undecoded bytes
};

}  // namespace subtrak
