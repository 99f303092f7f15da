// Opening, reading and atomically replacing files by name: everything in the
// core that differs between POSIX systems and Windows.
//
// Names are UTF-8 on every system. On POSIX systems they go to the system
// unchanged (a name is bytes there); on Windows they are converted to UTF-16
// and reach the wide ("W") functions, never the ANSI code page, so a name
// like "Žluťoučký kůň.srt" works whatever the system's code page. A name that
// is not valid UTF-8 cannot be opened on Windows.
//
// Files are read and written as bytes: no line-end translation anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace subtrak {

// The program's arguments, argv[0] included, as UTF-8. On POSIX systems
// they are argv as it is (bytes); on Windows they are read from the wide
// command line, since argv holds them in the ANSI code page, which cannot
// hold every character of a file name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The characters that end a folder in a name: "/" on POSIX systems; "\", "/"
// and the ":" of a drive ("C:film.srt") on Windows.
bool IsPathSeparator(char c);
// The separator the system writes between a folder and a name: a backslash on
// Windows, "/" elsewhere.
extern const char PathSeparator;

// Opens a file for reading and returns its descriptor, or -1. Opening never
// blocks, also not on a FIFO without a writer. On POSIX systems a folder
// opens (its first read fails); on Windows it does not open.
int OpenForReading(const std::string& fileName);

// Reads up to `size` bytes into `into`: the count read, 0 at the end of the
// file, -1 on failure with errno set (EINTR included: the caller retries).
std::ptrdiff_t ReadSome(int fd, char* into, std::size_t size);

// Closes a descriptor of OpenForReading; false when closing failed.
bool CloseFile(int fd);

// The bytes of an open file after its read position, as far as its size
// tells; 0 when it does not (a FIFO, a device, no file at all).
std::size_t UnreadBytes(int fd);

// Moves the read position of an open file to `offset` bytes from its start
// (SEEK_SET), from the position now (SEEK_CUR) or from its end (SEEK_END):
// the new position, or -1 when the file cannot be positioned so.
std::int64_t SeekFile(int fd, std::int64_t offset, int whence);

// The size of an open regular file (links followed); -1 for anything else:
// a folder, a FIFO, a device.
std::int64_t RegularFileSize(int fd);

// The entries of `folder`, "" being the current folder, in no particular
// order: its regular files (links followed), its folders (links to folders
// left out, so that a walk down the folders ends), the links in it that lead
// nowhere (to a name of nothing, or round in a loop), and why the folder
// could not be listed (the system's reason; empty when it was). Devices,
// FIFOs and sockets are left out. Names are as ListRegularFiles gives them.
struct TFolderEntries {
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
    std::vector<std::string> BrokenLinks;
    std::string Failure;
};
TFolderEntries ListFolderEntries(const std::string& folder);

// What stands in the way of reading a name as a file where opening it would
// not say so plainly: a link that leads nowhere, or a folder that cannot be
// listed; with the system's reason ("No such file or directory",
// "Permission denied"). None for a file, a folder that lists, or a name of
// nothing at all: opening such a name tells what there is to tell.
enum class TNameFault { None, BrokenLink, UnreadableFolder };
struct TNameProblem {
    TNameFault Fault = TNameFault::None;
    std::string Reason;
};
TNameProblem ProblemOfName(const std::string& name);

// The names of the regular files (links followed) in `folder`, "" being the
// current folder, in no particular order; nothing when it cannot be read.
// Folders, devices and FIFOs are left out: a program that reads what it
// finds must never block on opening one. Names are what the system calls
// them: bytes on POSIX systems; on Windows the system's UTF-16 as UTF-8,
// leaving out a name that is not valid UTF-16, which no one could open by a
// UTF-8 name anyway.
inline std::vector<std::string> ListRegularFiles(const std::string& folder)
{
    return ListFolderEntries(folder).Files;
}

// What a name stands for, links followed: nothing (or nothing that can be
// looked at), a regular file, a folder, or anything else (a device, a FIFO).
enum class TFileKind { Missing, Regular, Folder, Other };
TFileKind KindOfFile(const std::string& name);

// Whether the names `a` and `b` stand for one and the same existing file as
// the file system identifies it, links followed: the device and the inode
// on POSIX systems, the volume's serial number and the file index on
// Windows. "film.mDVD", "./film.mDVD" and a link to it are the same file;
// a name of no file is the same as none.
bool SameFile(const std::string& a, const std::string& b);

// The names of the folders in `folder` ("." and ".." left out), in no
// particular order; nothing when it cannot be read. Links to folders (and on
// Windows junctions) are left out, so that a walk down the folders ends.
inline std::vector<std::string> ListSubfolders(const std::string& folder)
{
    return ListFolderEntries(folder).Folders;
}

// Told of the temporary file of a save while it exists: a program that an
// interrupt (Ctrl+C, a signal, closing the console) ends before the save
// is done can remove it, where the object's destructor never runs. Made
// comes after the file was made, Gone after it was renamed into place or
// removed; one save at a time.
class TTemporaryFileWatch {
public:
    virtual ~TTemporaryFileWatch() = default;
    virtual void Made(const std::string& name) = 0;
    virtual void Gone() = 0;
};

// The output of an atomic save. Open makes a temporary file in the folder of
// the name; Commit closes it and renames it over the name, replacing a file
// that stands there. Until Commit succeeded nothing under the name changed,
// and whatever fails (or an object destroyed before Commit) removes the
// temporary file again. A name that stands for a device or a FIFO on a POSIX
// system is written in place instead: it cannot be replaced by a rename. A
// folder cannot be opened. A replaced file keeps its permission bits on
// POSIX systems. A watch, when given, is told of the temporary file. After a
// failure errno tells why, where the system said.
class TReplacingFile {
public:
    explicit TReplacingFile(TTemporaryFileWatch* watch = nullptr) : Watch(watch) {}
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    bool Open(const std::string& fileName);
    // Writes all of `bytes`; false when a write failed.
    bool Write(std::string_view bytes);
    // Closes the file and puts it in place; false when that failed.
    bool Commit();

private:
    void Discard();

    std::string Target;
    std::string Temporary;  // empty when writing in place
    int Fd = -1;
    TTemporaryFileWatch* Watch = nullptr;
};

}  // namespace subtrak
