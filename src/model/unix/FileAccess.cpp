// File access on POSIX systems: names are bytes and go to the system as they are.
#include "model/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Paths.h"

namespace subtrak {

namespace {

// Reads and writes are cut into pieces the system takes in one call.
constexpr std::size_t MaxPiece = INT_MAX / 2;

}  // namespace

const char PathSeparator = '/';

bool IsPathSeparator(char c)
{
    return c == '/';
}

int OpenForReading(const std::string& fileName)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for
    // one; reads are made blocking again right after.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::ptrdiff_t ReadSome(int fd, char* into, std::size_t size)
{
    return ::read(fd, into, size < MaxPiece ? size : MaxPiece);
}

bool CloseFile(int fd)
{
    return ::close(fd) == 0;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::size_t UnreadBytes(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at >= 0 && status.st_size > at ? static_cast<std::size_t>(status.st_size - at) : 0;
}

std::int64_t SeekFile(int fd, std::int64_t offset, int whence)
{
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

std::int64_t RegularFileSize(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

TFolderEntries ListFolderEntries(const std::string& folder)
{
    TFolderEntries entries;
    errno = 0;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) {
        entries.Failure = std::strerror(errno != 0 ? errno : EIO);
        return entries;
    }
    const int at = ::dirfd(listing);
    for (errno = 0; const dirent* entry = ::readdir(listing); errno = 0) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = entry->d_type;
        struct stat status {};
        if (type == DT_UNKNOWN) {
            // The listing does not tell on every file system: the entry
            // itself does, a link as a link.
            if (::fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISLNK(status.st_mode)   ? DT_LNK
                   : S_ISDIR(status.st_mode) ? DT_DIR
                   : S_ISREG(status.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
        }
        if (type == DT_LNK) {
            // A link stands for what it leads to; one that leads nowhere is
            // kept, so that it is not passed over in silence.
            if (::fstatat(at, entry->d_name, &status, 0) != 0)
                entries.BrokenLinks.emplace_back(name);
            else if (S_ISREG(status.st_mode))
                entries.Files.emplace_back(name);
        } else if (type == DT_DIR) {
            entries.Folders.emplace_back(name);
        } else if (type == DT_REG) {
            entries.Files.emplace_back(name);
        }
    }
    // A listing cut short by a failure of the system is no listing.
    if (errno != 0)
        entries.Failure = std::strerror(errno);
    ::closedir(listing);
    return entries;
}

TNameProblem ProblemOfName(const std::string& name)
{
    struct stat status {};
    if (name.empty() || ::lstat(name.c_str(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode)) {
        errno = 0;
        if (::stat(name.c_str(), &status) != 0)
            return {TNameFault::BrokenLink, std::strerror(errno != 0 ? errno : ENOENT)};
    }
    if (!S_ISDIR(status.st_mode))
        return {};
    std::string failure = ListFolderEntries(name).Failure;
    if (failure.empty())
        return {};
    return {TNameFault::UnreadableFolder, std::move(failure)};
}

TFileKind KindOfFile(const std::string& name)
{
    struct stat status {};
    if (name.empty() || ::stat(name.c_str(), &status) != 0)
        return TFileKind::Missing;
    if (S_ISREG(status.st_mode))
        return TFileKind::Regular;
    return S_ISDIR(status.st_mode) ? TFileKind::Folder : TFileKind::Other;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool TReplacingFile::Open(const std::string& fileName)
{
    Discard();
    struct stat existing {};
    const bool exists = ::stat(fileName.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a FIFO cannot be replaced by renaming a file over it,
        // and should not be: it is written in place.
        const int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return false;
        }
        Fd = fd;
        Target = fileName;
        return true;
    }

    std::string temporary = std::string(FolderPart(fileName)) + ".subtrak-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    Fd = fd;
    Target = fileName;
    Temporary = temporary;
    if (Watch)
        Watch->Made(Temporary);
    // mkstemp makes the file private; give it the permissions of the file it
    // replaces, or those a newly created file would get.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool TReplacingFile::Write(std::string_view bytes)
{
    if (Fd < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(Fd, bytes.data(), bytes.size() < MaxPiece ? bytes.size() : MaxPiece);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TReplacingFile::Commit()
{
    if (Fd < 0)
        return false;
    const bool closed = ::close(Fd) == 0;
    Fd = -1;
    bool ok = closed;
    if (ok && !Temporary.empty()) {
        ok = ::rename(Temporary.c_str(), Target.c_str()) == 0;
        if (ok) {
            Temporary.clear();
            if (Watch)
                Watch->Gone();
        }
    }
    Discard();
    return ok;
}

void TReplacingFile::Discard()
{
    // Cleaning up leaves the reason of the failure that called for it.
    const int error = errno;
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    if (!Temporary.empty()) {
        ::unlink(Temporary.c_str());
        if (Watch)
            Watch->Gone();
    }
    Temporary.clear();
    Target.clear();
    errno = error;
}

TReplacingFile::~TReplacingFile()
{
    Discard();
}

}  // namespace subtrak
