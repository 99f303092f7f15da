/*
 * Gives tests a scratch folder that goes away with its object, helpers to write and read files
 * byte for byte, and a way to run a program and collect its exit status and output. File names are
 * plain strings, UTF-8 on Windows, and pass through PathFromName and NameOf where they meet the
 * file system. RunProgram has one body for Windows and one for POSIX. Both send the child's output
 * to files in a TTempDir, wait for the child to end and read the files before the folder is
 * removed.
 */
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;
#endif

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string_view>

namespace subtrak::testing {

TTempDir::TTempDir()
{
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false for a folder that already exists, so another number is tried
    // and no folder is shared; other failures throw.
    do
        Root = base / ("subtrak-test-" + std::to_string(random()));
    while (!std::filesystem::create_directory(Root));
}

TTempDir::~TTempDir()
{
    // The overload with an error code keeps the destructor from throwing; what cannot be removed
    // stays behind.
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
}

std::string TTempDir::Write(const std::string& name, const std::string& bytes) const
{
    // A folder within the name must exist already, since opening a stream creates none.
    const std::filesystem::path path = Root / PathFromName(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that could not be opened ends up here too, as writing to it leaves it failed.
    if (!out)
        throw std::runtime_error("cannot write test file " + NameOf(path));
    return NameOf(path);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathFromName(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path PathFromName(const std::string& name)
{
#ifdef _WIN32
    // A path made from plain char would be read in the system's code page; char8_t marks the bytes
    // as UTF-8.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

std::string NameOf(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
#else
    return path.string();
#endif
}

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8)
{
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted or written.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// One argument on a Windows command line, quoted so that the program's
// runtime reads it back unchanged (backslashes double only before a quote).
std::wstring QuotedArgument(const std::wstring& arg)
{
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the pending backslashes double and one more escapes the quote: a\"b has
        // one pending, so three are written and it becomes "a\\\"b". Before other characters they
        // are written as they were.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

// The program of that file name in the test program's folder.
std::wstring BesideTests(const std::string& program)
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        // A result that fills the buffer means the path was cut, so the buffer doubles and the
        // call is repeated.
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    // A folder given with the program is dropped; the last part of its name is what counts.
    const std::wstring name = Wide(program.substr(program.find_last_of("\\/") + 1));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

// The process's environment block without the variables named in `unset`.
std::wstring EnvironmentWithout(const std::vector<std::string>& unset)
{
    std::wstring block;
    wchar_t* const strings = ::GetEnvironmentStringsW();
    // The block is a row of null-terminated strings, and an empty one ends it.
    for (const wchar_t* entry = strings; entry && *entry; entry += std::wcslen(entry) + 1) {
        const std::wstring_view variable = entry;
        // The search starts at 1 because Windows keeps entries whose names begin with an equals
        // sign, such as "=C:=C:\work", whose name is "=C:".
        const std::wstring name(variable.substr(0, variable.find(L'=', 1)));
        if (std::none_of(unset.begin(), unset.end(), [&](const std::string& u) { return Wide(u) == name; }))
            block.append(variable).push_back(L'\0');
    }
    if (strings)
        ::FreeEnvironmentStringsW(strings);
    block.push_back(L'\0');
    return block;
}

}  // namespace

TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& unset)
{
    const TTempDir capture;
    const std::wstring outPath = (capture.Path() / "stdout").wstring();
    const std::wstring errPath = (capture.Path() / "stderr").wstring();
    // The child can use the three handles only if they are inheritable and CreateProcessW is told
    // to pass them on.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto open = [&](const std::wstring& name, DWORD access, DWORD creation) {
        return ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, creation,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = open(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = open(errPath, GENERIC_WRITE, CREATE_ALWAYS);

    const std::wstring exe = BesideTests(program);
    std::wstring commandLine = QuotedArgument(exe);
    for (const std::string& arg : args)
        commandLine += L" " + QuotedArgument(Wide(arg));
    // Neither this nor commandLine is const: CreateProcessW takes both through non-const pointers
    // and may write into the command line.
    std::wstring environment = EnvironmentWithout(unset);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
    // The child holds its own copies by now, and these are closed before the throw below so that a
    // failed start leaks none.
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    if (!started)
        throw std::runtime_error("cannot start " + program);
    TRun run;
    // A child still running after 60 seconds is ended, and Status keeps its initial value. The
    // second wait makes sure the process is gone before its files are read and deleted.
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 255);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    } else {
        DWORD status = 0;
        if (::GetExitCodeProcess(process.hProcess, &status))
            run.Status = static_cast<int>(status);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.Out = ReadFile(NameOf(capture.Path() / "stdout"));
    run.Err = ReadFile(NameOf(capture.Path() / "stderr"));
    // Messages are text, written with Windows' line ends; standard output is
    // binary and left as it is.
    for (std::size_t at = run.Err.find("\r\n"); at != std::string::npos; at = run.Err.find("\r\n", at))
        run.Err.erase(at, 1);
    return run;
}

#else

TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& unset)
{
    const TTempDir capture;
    const std::string outPath = (capture.Path() / "stdout").string();
    const std::string errPath = (capture.Path() / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives the child an immediate end of file, so it cannot wait for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // The list is complete before pointers into its strings are taken, since growing it later
    // could move them.
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<char*> environment;
    // Only pointers are gathered; the strings still belong to this process's environment.
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry = *variable;
        const std::string_view name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);

    TRun run;
    pid_t pid = 0;
    // posix_spawn takes the program as a path, without searching PATH, and returns an error
    // number. Some systems report a failed exec as exit status 127 instead.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int waitStatus = 0;
    // A child ended by a signal has no exit status, so Status keeps its initial value.
    if (waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus))
        run.Status = WEXITSTATUS(waitStatus);
    run.Out = ReadFile(outPath);
    run.Err = ReadFile(errPath);
    return run;
}

#endif

}  // namespace subtrak::testing
