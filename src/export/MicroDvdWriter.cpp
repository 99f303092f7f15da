#include "export/MicroDvdWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FormatFixed.h"
#include "model/SubTable.h"
#include "model/MessageServices.h"

namespace subtrak {

namespace {

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

// Writes all of `text` to `fd`, going on after partial writes.
bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A frame number as FormatFixed(frame, 0) writes it. Frame numbers are
// almost always whole and small: those are written directly.
void AppendFrame(std::string& out, double frame)
{
    const double magnitude = std::fabs(frame);
    if (magnitude < 1e18 && magnitude == std::floor(magnitude)) {
        char digits[24];
        char* end = digits;
        if (frame < 0)
            *end++ = '-';
        end = std::to_chars(end, digits + sizeof digits, static_cast<std::uint64_t>(magnitude)).ptr;
        out.append(digits, end);
    } else {
        out += FormatFixed(frame, 0);
    }
}

// "{from}{to}text" of one entry, without the line end.
void AppendLine(std::string& out, const TSubLine& entry)
{
    out += '{';
    AppendFrame(out, entry.FromFrame);
    out += "}{";
    if (entry.ToFrame >= 0)
        AppendFrame(out, entry.ToFrame);
    out += '}';
    out += entry.Text;
}

// Writes the lines of the table to `fd` a piece at a time: a small buffer
// used over and over costs far less than the whole text built in memory,
// whose every new page has to be supplied by the system.
bool WriteTable(int fd)
{
    constexpr std::size_t PieceSize = 16 * 1024;
    std::string piece;
    piece.reserve(PieceSize + 256);
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& entry = SubLines[i];
        if (entry.Text.empty())
            continue;
        AppendLine(piece, entry);
        piece += "\r\n";
        if (piece.size() >= PieceSize) {
            if (!WriteAll(fd, piece))
                return false;
            piece.clear();
        }
    }
    return WriteAll(fd, piece);
}

// A device or a FIFO cannot be replaced by renaming a file over it, and
// should not be: it is written in place.
bool WriteInPlace(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    ok = ok && WriteTable(fd);
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::string FolderOf(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

}  // namespace

std::string MicroDvdName(const std::string& fileName)
{
    std::size_t componentStart = 0;
    for (std::size_t i = fileName.size(); i > 0; --i) {
        if (IsPathSeparator(fileName[i - 1])) {
            componentStart = i;
            break;
        }
    }
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && dot >= componentStart)
        return fileName.substr(0, dot) + ".mDVD";
    return fileName + ".mDVD";
}

std::string MicroDvdLine(int index)
{
    std::string line;
    AppendLine(line, SubLines[index]);
    return line;
}

std::string MicroDvdText()
{
    std::string text;
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& entry = SubLines[i];
        if (entry.Text.empty())
            continue;
        AppendLine(text, entry);
        text += "\r\n";
    }
    return text;
}

bool WriteMicroDvd(const std::string& fileName)
{
    struct stat existing {};
    const bool exists = ::stat(fileName.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return false;
    if (exists && !S_ISREG(existing.st_mode))
        return WriteInPlace(fileName);

    std::string temporary = FolderOf(fileName) + "/.subtrak-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the permissions of the file it
    // replaces, or those a newly created file would get.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && WriteTable(fd);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), fileName.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool SaveMicroDvd(const std::string& fileName)
{
    if (!WriteMicroDvd(fileName)) {
        ReportIoError();
        return false;
    }
    MessageBox("Saved as: " + fileName, "Successful", TBoxKind::Information);
    return true;
}

}  // namespace subtrak
