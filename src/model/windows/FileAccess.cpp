// File access on Windows: UTF-8 names through the wide ("W") functions.
#include "model/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include "model/Paths.h"

namespace subtrak {

namespace {

// Reads and writes are cut into pieces the system takes in one call (the
// Windows runtime counts in unsigned int).
constexpr std::size_t MaxPiece = INT_MAX / 2;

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

const char PathSeparator = '\\';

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

namespace {

// The errno of a failure the system reports, so that its reason reads in
// the words strerror gives elsewhere.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

// The system's reason for a failure.
std::string ReasonOf(DWORD error)
{
    return std::strerror(ErrnoOf(error));
}

// Whether a name leads to something: a link is followed (GetFileAttributesW
// would look at the link itself).
bool LeadsSomewhere(const std::wstring& name)
{
    const HANDLE file = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

}  // namespace

TFolderEntries ListFolderEntries(const std::string& folder)
{
    TFolderEntries entries;
    std::wstring prefix;
    if (!Widen(folder, prefix) || prefix.find(L'\0') != std::wstring::npos) {
        entries.Failure = std::strerror(ENOENT);
        return entries;
    }
    if (!prefix.empty() && !IsPathSeparator(folder.back()))
        prefix += L'\\';
    WIN32_FIND_DATAW found;
    const HANDLE listing =
        ::FindFirstFileExW((prefix + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        entries.Failure = ReasonOf(::GetLastError());
        return entries;
    }
    do {
        const std::wstring_view wide = found.cFileName;
        if (wide == L"." || wide == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE))
            continue;
        // A name that is not valid UTF-16 is left out: no one could open it
        // by a UTF-8 name anyway.
        const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, found.cFileName, -1, nullptr, 0,
                                               nullptr, nullptr);
        if (size <= 1)
            continue;
        std::string name(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, found.cFileName, -1, name.data(), size, nullptr,
                              nullptr);
        name.pop_back();  // the terminating NUL
        const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Links to folders and junctions are left out, so that a walk
            // down the folders ends.
            if (!link)
                entries.Folders.push_back(std::move(name));
        } else if (link && !LeadsSomewhere(prefix + found.cFileName)) {
            entries.BrokenLinks.push_back(std::move(name));
        } else {
            entries.Files.push_back(std::move(name));
        }
    } while (::FindNextFileW(listing, &found));
    const DWORD ended = ::GetLastError();
    ::FindClose(listing);
    if (ended != ERROR_NO_MORE_FILES)
        entries.Failure = ReasonOf(ended);
    return entries;
}

TNameProblem ProblemOfName(const std::string& name)
{
    std::wstring wide;
    if (!Widen(name, wide) || wide.empty() || wide.find(L'\0') != std::wstring::npos)
        return {};
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !LeadsSomewhere(wide))
        return {TNameFault::BrokenLink, ReasonOf(::GetLastError())};
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    std::string failure = ListFolderEntries(name).Failure;
    if (failure.empty())
        return {};
    return {TNameFault::UnreadableFolder, std::move(failure)};
}

TFileKind KindOfFile(const std::string& name)
{
    std::wstring wide;
    if (!Widen(name, wide) || wide.empty() || wide.find(L'\0') != std::wstring::npos)
        return TFileKind::Missing;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TFileKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TFileKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return TFileKind::Other;
    return TFileKind::Regular;
}

namespace {

// The identity of the file `name` stands for (links followed): its volume's
// serial number and its index on that volume. False when it cannot be
// opened to ask; opening for its attributes only, shared every way, opens
// a file another program holds open, and a folder too.
bool FileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION& info)
{
    std::wstring wide;
    if (!Widen(name, wide) || wide.empty() || wide.find(L'\0') != std::wstring::npos)
        return false;
    const HANDLE file = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return known;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION first {};
    BY_HANDLE_FILE_INFORMATION second {};
    if (!FileIdentity(a, first) || !FileIdentity(b, second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool TReplacingFile::Open(const std::string& fileName)
{
    Discard();
    std::wstring target;
    if (!Widen(fileName, target) || target.empty() || target.find(L'\0') != std::wstring::npos)
        return false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return false;
    }
    // The runtime has no mkstemp: random names, created only if new.
    std::random_device entropy;
    const std::string prefix = std::string(FolderPart(fileName)) + ".subtrak-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + std::to_string(entropy() & 0xFFFFFFu) + ".tmp";
        std::wstring wide;
        if (!Widen(name, wide))
            return false;
        // Shared for deletion only: a console control handler on another
        // thread can then delete it while it is being written (it goes when
        // the process ends and closes it); no one else reads or writes it.
        const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            // The reason is told in errno's words, as the C runtime's
            // calls tell theirs.
            if (const DWORD error = ::GetLastError(); error != ERROR_FILE_EXISTS) {
                errno = ErrnoOf(error);
                return false;
            }
            continue;
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            ::CloseHandle(handle);
            ::DeleteFileW(wide.c_str());
            return false;
        }
        Fd = fd;
        Target = fileName;
        Temporary = name;
        if (Watch)
            Watch->Made(Temporary);
        return true;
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
    const bool ok = closed && Widen(Temporary, from) && Widen(Target, to) &&
                    ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (closed && !ok)
        errno = ErrnoOf(::GetLastError());
    if (ok) {
        Temporary.clear();
        if (Watch)
            Watch->Gone();
    }
    Discard();
    return ok;
}

void TReplacingFile::Discard()
{
    // Cleaning up leaves the reason of the failure that called for it.
    const int error = errno;
    if (Fd >= 0)
        ::_close(Fd);
    Fd = -1;
    std::wstring wide;
    if (!Temporary.empty()) {
        if (Widen(Temporary, wide))
            ::_wunlink(wide.c_str());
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
