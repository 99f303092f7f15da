#include "model/FileAccess.h"

#include <cerrno>
#include <climits>
#include <random>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace subtrak {

namespace {

// The name with its final component left out, separator kept: where a
// temporary file beside the name goes ("" for a name in the current folder).
std::string FolderPrefix(const std::string& fileName)
{
    for (std::size_t i = fileName.size(); i > 0; --i)
        if (IsPathSeparator(fileName[i - 1]))
            return fileName.substr(0, i);
    return {};
}

// Reads and writes are cut into pieces the system takes in one call (the
// Windows runtime counts in unsigned int).
constexpr std::size_t MaxPiece = INT_MAX / 2;

}  // namespace

#ifdef _WIN32

namespace {

// UTF-8 to UTF-16; false for bytes that are not UTF-8.
bool Widen(const std::string& utf8, std::wstring& wide)
{
    wide.clear();
    if (utf8.empty())
        return true;
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

}  // namespace

bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

int OpenForReading(const std::string& fileName)
{
    std::wstring name;
    // A NUL inside the name would silently cut it short.
    if (!Widen(fileName, name) || name.empty() || name.find(L'\0') != std::wstring::npos)
        return -1;
    int fd = -1;
    if (::_wsopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0)
        return -1;
    return fd;
}

std::ptrdiff_t ReadSome(int fd, char* into, std::size_t size)
{
    const auto count = static_cast<unsigned>(size < MaxPiece ? size : MaxPiece);
    return ::_read(fd, into, count);
}

bool CloseFile(int fd)
{
    return ::_close(fd) == 0;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) {
        // Cannot happen short of memory running out; the narrow arguments
        // are better than none.
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
        if (size > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
        utf8.pop_back();  // the terminating NUL
        arguments.push_back(std::move(utf8));
    }
    ::LocalFree(wide);
    return arguments;
}

std::size_t UnreadBytes(int fd)
{
    struct _stati64 status {};
    if (fd < 0 || ::_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return 0;
    const __int64 at = ::_lseeki64(fd, 0, SEEK_CUR);
    return at >= 0 && status.st_size > at ? static_cast<std::size_t>(status.st_size - at) : 0;
}

std::int64_t SeekFile(int fd, std::int64_t offset, int whence)
{
    return ::_lseeki64(fd, offset, whence);
}

std::int64_t RegularFileSize(int fd)
{
    struct _stati64 status {};
    if (fd < 0 || ::_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return -1;
    return status.st_size;
}

std::vector<std::string> ListRegularFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::wstring pattern;
    if (!Widen(folder, pattern) || pattern.find(L'\0') != std::wstring::npos)
        return names;
    if (!pattern.empty() && !IsPathSeparator(folder.back()))
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            continue;
        const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, found.cFileName, -1, nullptr, 0,
                                               nullptr, nullptr);
        if (size <= 1)
            continue;
        std::string name(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, found.cFileName, -1, name.data(), size, nullptr,
                              nullptr);
        name.pop_back();  // the terminating NUL
        names.push_back(std::move(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

bool TReplacingFile::Open(const std::string& fileName)
{
    Discard();
    std::wstring target;
    if (!Widen(fileName, target) || target.empty() || target.find(L'\0') != std::wstring::npos)
        return false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The runtime has no mkstemp: random names, created only if new.
    std::random_device entropy;
    const std::string prefix = FolderPrefix(fileName) + ".subtrak-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + std::to_string(entropy() & 0xFFFFFFu) + ".tmp";
        std::wstring wide;
        if (!Widen(name, wide))
            return false;
        int fd = -1;
        const int error = ::_wsopen_s(&fd, wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (error == 0) {
            Fd = fd;
            Target = fileName;
            Temporary = name;
            return true;
        }
        if (error != EEXIST)
            return false;
    }
    return false;
}

bool TReplacingFile::Write(std::string_view bytes)
{
    if (Fd < 0)
        return false;
    while (!bytes.empty()) {
        const auto count = static_cast<unsigned>(bytes.size() < MaxPiece ? bytes.size() : MaxPiece);
        const int written = ::_write(Fd, bytes.data(), count);
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TReplacingFile::Commit()
{
    if (Fd < 0)
        return false;
    const bool closed = ::_close(Fd) == 0;
    Fd = -1;
    std::wstring from;
    std::wstring to;
    // The temporary file is beside the target, so the move is a rename and
    // never a copy: no write-through, which would wait for the disk.
    const bool ok = closed && Widen(Temporary, from) && Widen(Target, to) &&
                    ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (ok)
        Temporary.clear();
    Discard();
    return ok;
}

void TReplacingFile::Discard()
{
    if (Fd >= 0)
        ::_close(Fd);
    Fd = -1;
    std::wstring wide;
    if (!Temporary.empty() && Widen(Temporary, wide))
        ::_wunlink(wide.c_str());
    Temporary.clear();
    Target.clear();
}

#else  // POSIX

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

std::vector<std::string> ListRegularFiles(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // Where the listing does not tell, or the entry is a link, the
            // file it stands for does.
            struct stat status {};
            regular = ::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (regular)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

namespace {

// Puts `temporary` in place of `target`. A file under the target's name is
// swapped with the temporary one and then removed, where the system can swap
// names (Linux): ext4 takes a rename over an existing file for a sign that its
// data must reach the disk and writes the new file out before the rename
// returns, which took longer than the rest of a conversion. Readers see the
// old file or the new one either way; neither way waits for the disk.
bool PutInPlace(const std::string& temporary, const std::string& target, bool targetExisted)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (targetExisted &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The old file is under the temporary name now.
        if (::unlink(temporary.c_str()) == 0)
            return true;
        // What stood under the name cannot be removed (a folder put there
        // meanwhile): swap it back and let the rename decide as always. If
        // not even that is possible, the new file is in place all the same.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
            return true;
    }
#else
    (void)targetExisted;
#endif
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

bool TReplacingFile::Open(const std::string& fileName)
{
    Discard();
    struct stat existing {};
    const bool exists = ::stat(fileName.c_str(), &existing) == 0;
    TargetExisted = exists;
    if (exists && S_ISDIR(existing.st_mode))
        return false;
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

    std::string temporary = FolderPrefix(fileName) + ".subtrak-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    Fd = fd;
    Target = fileName;
    Temporary = temporary;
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
        ok = PutInPlace(Temporary, Target, TargetExisted);
        if (ok)
            Temporary.clear();
    }
    Discard();
    return ok;
}

void TReplacingFile::Discard()
{
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    if (!Temporary.empty())
        ::unlink(Temporary.c_str());
    Temporary.clear();
    Target.clear();
}

#endif

TReplacingFile::~TReplacingFile()
{
    Discard();
}

}  // namespace subtrak
