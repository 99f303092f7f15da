// End-to-end runs of the built subtrak-convert: command line in, exit status,
// standard output, standard error and written files out.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::TTempDir;

// Two SubRip subtitles, CR LF lines; at 25 fps they are frames 25..62
// (62.5 rounds to even) and 75..100. The 0xE9 byte must pass untouched.
const std::string GoodSrt =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nworld\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xE9\r\n";
const std::string GoodMicroDvd = "{25}{62}Hello|world\r\n{75}{100}Caf\xE9\r\n";
const std::string GoodTable = "# SubRip ok 2\n1\t25\t62\tHello|world\n2\t75\t100\tCaf\xE9\n";

// The second time line cannot be read: the import fails at subtitle 2.
const std::string BadSrt =
    "1\n00:00:01,000 --> 00:00:02,000\nok\n\n"
    "2\n00:00:0x,000 --> 00:00:04,000\nbad\n";
const std::string BadMessages =
    "status: Invalid time format (hh:mm:ss,ttt): \"00:00:0x,000 \"\n"
    "Invalid format: Subtitle number 2: \n00:00:0x,000 --> 00:00:04,000\n";

const std::string MicroDvd = "{1}{25}one\n{30}{50}two\n";
const std::string Prose = "Dear diary,\ntoday nothing happened.\nThe end.\n";

const std::string Success25 = "status: Import confirmed and successfully done (25.000 fps).\n";

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

#ifdef _WIN32

std::wstring Wide(const std::string& utf8)
{
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// One argument on a Windows command line, quoted so that the program's
// runtime reads it back unchanged (backslashes double only before a quote).
std::wstring QuotedArgument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

// The program beside the test program.
std::wstring ConvertExe()
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    return self.substr(0, self.find_last_of(L"\\/") + 1) + L"subtrak-convert.exe";
}

// Runs subtrak-convert with `args` and its standard output and error in the
// two files; returns the exit status, -1 when it could not run.
int RunProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto open = [&](const std::wstring& name, DWORD access, DWORD creation) {
        return ::CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, creation,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = open(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = open(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);

    const std::wstring exe = ConvertExe();
    std::wstring commandLine = QuotedArgument(exe);
    for (const std::string& arg : args)
        commandLine += L" " + QuotedArgument(Wide(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    if (!started)
        return -1;
    DWORD status = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 255);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

#else

int RunProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> all = {SUBTRAK_CONVERT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SUBTRAK_CONVERT_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    return -1;
}

#endif

class ConvertCli : public ::testing::Test {
protected:
    // Runs the program with `args`, standard input empty, and collects what
    // it printed. Files of the test live in Files, the captures elsewhere so
    // that listing Files shows only what the program wrote.
    TRun Run(const std::vector<std::string>& args) const
    {
        const std::string outPath = (Capture.Path() / "stdout").string();
        const std::string errPath = (Capture.Path() / "stderr").string();
        TRun run;
        run.Status = RunProgram(args, outPath, errPath);
        EXPECT_NE(run.Status, -1) << "subtrak-convert did not run";
        run.Out = ReadFile(outPath);
        run.Err = ReadFile(errPath);
#ifdef _WIN32
        // Messages are text, written with Windows' line ends; standard
        // output is not touched.
        for (std::size_t at = run.Err.find("\r\n"); at != std::string::npos; at = run.Err.find("\r\n", at))
            run.Err.erase(at, 1);
#endif
        return run;
    }

    std::string Write(const std::string& name, const std::string& bytes) const { return Files.Write(name, bytes); }
    std::string PathOf(const std::string& name) const { return (Files.Path() / name).string(); }

    std::set<std::string> FileNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Files.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TTempDir Files;
    TTempDir Capture;
};

TEST_F(ConvertCli, WritesTheMicroDvdFileNextToTheInput)
{
    const std::string input = Write("film.en.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + PathOf("film.en.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("film.en.mDVD")), GoodMicroDvd);
}

// A name outside ASCII reaches the program whole (on Windows through the
// wide command line, not the ANSI code page), in the messages too.
TEST_F(ConvertCli, UnicodeFileNameIsConvertedNextToItself)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::filesystem::path unicode = Files.Path() / u8"Žluťoučký kůň.srt";
    std::filesystem::rename(testing::PathFromName(input), unicode);
    const std::string name = testing::NameOf(unicode);
    const std::string output = testing::NameOf(Files.Path() / u8"Žluťoučký kůň.mDVD");

    const TRun run = Run({"--fps", "25", name});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + output + "\n");
    EXPECT_EQ(ReadFile(output), GoodMicroDvd);

    const TRun detect = Run({"--detect", name});
    EXPECT_EQ(detect.Out, name + ": SubRip\n");
}

TEST_F(ConvertCli, OutputOptionWritesOnlyTheNamedFile)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::string output = PathOf("chosen.txt");
    const TRun run = Run({input, "-o", output, "--fps=25"});  // options after the file too

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + output + "\n");
    EXPECT_EQ(ReadFile(output), GoodMicroDvd);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"film.srt", "chosen.txt"}));
}

TEST_F(ConvertCli, StdoutOptionPrintsTheFileAndWritesNothing)
{
    const std::string input = Write("film.srt", GoodSrt);
    const TRun run = Run({"--stdout", "--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, GoodMicroDvd);
    EXPECT_EQ(run.Err, Success25);
    EXPECT_EQ(FileNames(), std::set<std::string>{"film.srt"});
}

TEST_F(ConvertCli, TablePrintsEntriesOfSuccessfulAndFailedImports)
{
    const std::string good = Write("good.srt", GoodSrt);
    const std::string bad = Write("bad.srt", BadSrt);
    const TRun run = Run({"--table", "--fps", "25", good, bad});

    // The failed import shows the entries so far: entry 2 was opened but
    // its times were never stored.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, GoodTable + "# SubRip failed 2\n1\t25\t50\tok\n2\t-1\t-1\t\n");
    EXPECT_EQ(run.Err, Success25 + BadMessages);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"good.srt", "bad.srt"}));
}

TEST_F(ConvertCli, CappedFileIsReportedBeforeTheSuccess)
{
    std::string srt;
    for (int i = 1; i <= 2501; ++i)
        srt += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nx\n\n";
    const std::string input = Write("long.srt", srt);
    const TRun run = Run({"--table", "--fps", "25", input});

    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "# SubRip ok 2500");
    EXPECT_EQ(run.Out.substr(run.Out.rfind("\n", run.Out.size() - 2) + 1), "2500\t25\t50\tx\n");
    EXPECT_EQ(run.Err, "Import: The file holds more than 2500 subtitles; only the first 2500 were imported.\n" +
                           Success25);
}

TEST_F(ConvertCli, DetectNamesEachFormatAndWritesNothing)
{
    const std::string srt = Write("a.srt", GoodSrt);
    const std::string sub = Write("b.sub", MicroDvd);
    const std::string txt = Write("c.txt", Prose);
    const std::string missing = PathOf("missing.srt");
    const TRun run = Run({"--detect", srt, sub, txt, missing});

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, srt + ": SubRip\n" + sub + ": mDVD\n" + txt + ": not recognized\n" + missing +
                           ": not recognized\n");
    EXPECT_EQ(run.Err, "I/O Error: Something has gone wrong!\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a.srt", "b.sub", "c.txt"}));
}

TEST_F(ConvertCli, DetectOfKnownFilesSucceeds)
{
    const TRun run = Run({"--detect", Write("a.srt", GoodSrt), Write("b.sub", MicroDvd)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
}

TEST_F(ConvertCli, MicroDvdNeedsNoImportInAnyMode)
{
    const std::string input = Write("film.sub", MicroDvd);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--table"}, {"--stdout"}, {"-o", PathOf("out.sub")}}) {
        std::vector<std::string> args = options;
        args.push_back(input);
        const TRun run = Run(args);  // no rate needed either
        SCOPED_TRACE(::testing::PrintToString(options));
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "status: Import for this format is not necessary.\n");
        EXPECT_EQ(FileNames(), std::set<std::string>{"film.sub"});
    }
}

TEST_F(ConvertCli, UnrecognisedAndUnreadableFilesExitWithTwo)
{
    const std::string prose = Write("notes.txt", Prose);
    const TRun run = Run({"--fps", "25", prose});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "Recognition: Format of subtitle file has not been recognized!\nstatus: Conversion unhatched.\n");

    const TRun missing = Run({"--fps", "25", PathOf("missing.srt")});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Err,
              "I/O Error: Something has gone wrong!\n"
              "Recognition: Format of subtitle file has not been recognized!\nstatus: Conversion unhatched.\n");
    EXPECT_EQ(FileNames(), std::set<std::string>{"notes.txt"});
}

TEST_F(ConvertCli, FormatWithTimesWithoutRateIsAUsageErrorForThatFile)
{
    const std::string srt = Write("film.srt", GoodSrt);
    const std::string sub = Write("film.sub", MicroDvd);
    const TRun run = Run({srt, sub});

    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "subtrak-convert: " + srt +
                           ": SubRip gives times: the frame rate is needed (--fps RATE)\n"
                           "status: Import for this format is not necessary.\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"film.srt", "film.sub"}));
}

// AQTitle gives frames: no rate is needed, a given one is ignored, and the
// numbers are kept as written.
TEST_F(ConvertCli, AqTitleNeedsNoRate)
{
    const std::string input = Write("film.aqt", "-->> 000025\nHello\n\n-->> 100.25\nBye\n");

    const TRun converted = Run({input});
    EXPECT_EQ(converted.Status, 0);
    EXPECT_EQ(converted.Err, "status: Import confirmed and successfully done.\nSuccessful: Saved as: " +
                                 PathOf("film.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("film.mDVD")), "{25}{100}Hello\r\n{100}{}Bye\r\n");

    const TRun table = Run({"--fps", "30", "--table", input});
    EXPECT_EQ(table.Status, 0);
    EXPECT_EQ(table.Out, "# AQTitle ok 2\n1\t25\t100.25\tHello\n2\t100.25\t-1\tBye\n");
    EXPECT_EQ(table.Err, "status: Import confirmed and successfully done.\n");
}

TEST_F(ConvertCli, SeveralFilesGoOnPastAFailure)
{
    const std::string first = Write("first.srt", GoodSrt);
    const std::string bad = Write("bad.srt", BadSrt);
    const std::string last = Write("last.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", first, bad, last});

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, Success25 + "Successful: Saved as: " + PathOf("first.mDVD") + "\n" + BadMessages + Success25 +
                           "Successful: Saved as: " + PathOf("last.mDVD") + "\n");
    EXPECT_EQ(ReadFile(PathOf("first.mDVD")), GoodMicroDvd);
    EXPECT_EQ(ReadFile(PathOf("last.mDVD")), GoodMicroDvd);
    EXPECT_FALSE(std::filesystem::exists(PathOf("bad.mDVD")));
}

TEST_F(ConvertCli, UnrecognisedFileOutweighsAFailedImport)
{
    const TRun run = Run({"--stdout", "--fps", "25", Write("bad.srt", BadSrt), Write("notes.txt", Prose)});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");  // nothing after a failed import
}

TEST_F(ConvertCli, FailedWriteExitsWithOne)
{
    const std::string input = Write("film.srt", GoodSrt);
    const TRun run = Run({"--fps", "25", "-o", PathOf("no-such-folder/out.mDVD"), input});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, Success25 + "I/O Error: Something has gone wrong!\n");
}

TEST_F(ConvertCli, UsageErrorsPrintOneLineAndExitWithTwo)
{
    const std::string input = Write("film.srt", GoodSrt);
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", input},                          // unknown option
        {input, "--fps"},                            // rate missing
        {"--fps", "abc", input},                     // not a number
        {"--fps", "0", input},                       // not above 0
        {"--fps", "-25", input},
        {"--fps", "25,000", input},                  // decimal comma
        {"--fps", "1e999", input},                   // infinite
        {"--fps", "25"},                             // no file
        {"--fps", "25", "-o", PathOf("x"), input, input},  // -o with two files
        {"--fps", "25", "--table", "--stdout", input},     // two modes
        {"--fps", "25", "-o"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("subtrak-convert: ")) << run.Err;
        EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
    }
    EXPECT_EQ(FileNames(), std::set<std::string>{"film.srt"});
}

TEST_F(ConvertCli, HelpPrintsUsage)
{
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("Usage: subtrak-convert [--fps RATE]")) << run.Out;
    EXPECT_EQ(run.Err, "");
}

}  // namespace
}  // namespace subtrak
