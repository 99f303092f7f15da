// Reading 8-bit text files line by line, with no character conversion.
//
// A line ends at LF or CR LF; the line-end bytes are not part of the line.
// A CR that is not directly followed by LF neither ends the line nor stays in
// it: it is dropped, so a file whose lines end in CR alone reads as one long
// line. A byte 26 at the start of a line ends the file; inside a line it is an
// ordinary byte. Lines have no length limit, the last line needs no line end,
// and a final line end does not make an extra empty line. A UTF-8 byte-order
// mark at the very start of the file is not part of the first line.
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

    // Closes the file; returns false when closing failed. Closing a reader
    // that holds no open file succeeds.
    bool Close();

    bool IsOpen() const { return Fd >= 0 || InMemory; }

private:
    bool Fill();      // reads more bytes into the buffer; false on failure
    bool CheckBom();  // drops a UTF-8 byte-order mark before the first line
    bool LookAheadEof();  // Eof the long way: may read more bytes
    const char* Data() const { return InMemory ? Memory.data() : Buffer.get(); }

    static constexpr char EndOfFileMark = 26;  // at a line start: the file ends

    int Fd = -1;
    bool InMemory = false;
    bool AtFileEnd = false;   // the source has no more bytes
    bool Failed = false;      // a read failed and was not yet reported
    bool LineStart = true;    // the next byte begins a line
    bool Ended = false;       // a byte 26 at a line start was seen
    bool BomChecked = false;
    std::string_view Memory;  // the bytes of OpenMemory
    // Left uninitialised: only what is read into it is ever touched.
    std::unique_ptr<char[]> Buffer;
    std::size_t Capacity = 0;
    std::size_t Begin = 0;    // unread bytes are Buffer[Begin, End)
    std::size_t End = 0;
};

}  // namespace subtrak
