// subtrak-convert interrupted: a first signal is only marked, so that the
// program stops where it can and ends by that signal; a second one during a
// save removes the temporary file and ends the program at once. Each case
// runs in a child process, which the signal ends.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "cli/ConsolePlatform.h"
#include "model/FileAccess.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::TTempDir;
using testing::TWatchdog;

// Runs `work` in a child process and returns its wait status.
int InChild(const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    return names;
}

TEST(InterruptCleanup, ASecondSignalDuringASaveRemovesTheTemporaryFileAndEndsTheProgram)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TTempDir dir;
        const std::string target = (dir.Path() / "film.mDVD").string();
        const int status = InChild([&] {
            TInterruptCleanup cleanup;
            TReplacingFile file(&cleanup);
            if (!file.Open(target) || !file.Write("{1}{2}half a file") || Names(dir.Path()).size() != 1)
                ::_exit(3);
            // The first is marked; the save goes on.
            ::raise(signal);
            if (!cleanup.Interrupted() || !file.Write("{3}{4}more") || Names(dir.Path()).size() != 1)
                ::_exit(5);
            ::raise(signal);
            ::_exit(4);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(Names(dir.Path()).empty());
    }
}

TEST(InterruptCleanup, AfterTheSaveNothingIsRemovedAndIgnoredSignalsStayIgnored)
{
    const TTempDir dir;
    const std::string target = (dir.Path() / "film.mDVD").string();
    int status = InChild([&] {
        TInterruptCleanup cleanup;
        if (cleanup.Interrupted())
            ::_exit(5);
        ::raise(SIGTERM);
        {
            TReplacingFile file(&cleanup);
            if (!file.Open(target) || !file.Write("{1}{2}whole") || !file.Commit())
                ::_exit(3);
        }
        // The program ends by the signal that interrupted it.
        cleanup.EndInterrupted();
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"film.mDVD"});
    EXPECT_EQ(ReadFile(target), "{1}{2}whole");

    // Ignored before, as under nohup: still ignored, and the program goes on.
    status = InChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        TInterruptCleanup cleanup;
        ::raise(SIGHUP);
        ::_exit(7);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

// subtrak-convert interrupted in the middle of a run: the file at hand is
// finished, the files after it are not touched, the report of the run is
// written, no temporary file stays, and the program ends by the signal. The
// second FILE is a FIFO that the test keeps open for writing: the program
// blocks reading it until the test has sent the signal, so the signal comes
// after the first file and before the last, whatever the timing.
TEST(InterruptCleanup, AnInterruptedRunFinishesTheFileAtHandAndWritesItsReport)
{
    const TTempDir dir;
    const std::string subRip = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
    dir.Write("a.srt", subRip);
    dir.Write("c.srt", subRip);
    const std::string fifo = (dir.Path() / "b.srt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string report = (dir.Path() / "report.csv").string();
    const std::string err = (dir.Path() / "err.txt").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {SUBTRAK_CONVERT_EXE, "--fps", "25", "--report", report,
                                     (dir.Path() / "a.srt").string(), fifo, (dir.Path() / "c.srt").string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    TWatchdog watchdog(60);
    ASSERT_EQ(::posix_spawn(&pid, SUBTRAK_CONVERT_EXE, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Opening the FIFO for writing returns once the program opened it to
    // read the second file; being a writer, the test keeps its reads waiting.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    EXPECT_EQ(::write(writer, subRip.data(), subRip.size()), static_cast<ssize_t>(subRip.size()));
    ::close(writer);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::string csv = ReadFile(report);
    // What the FIFO gives as a file is no matter here; that it was done is.
    EXPECT_TRUE(csv.starts_with("File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
                                "a.srt,SubRip,25.000,1,Windows-1250,Saved,\r\n"
                                "b.srt,"))
        << csv;
    EXPECT_EQ(csv.find("b.srt,,,,,Cancelled"), std::string::npos) << csv;
    EXPECT_TRUE(csv.ends_with("\r\nc.srt,,,,,Cancelled,\r\n")) << csv;
    EXPECT_NE(ReadFile(err).find("subtrak-convert: interrupted; 1 of 3 files not converted\n"), std::string::npos)
        << ReadFile(err);
    const std::vector<std::string> names = Names(dir.Path());
    EXPECT_EQ(std::count(names.begin(), names.end(), "a.mDVD"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "c.mDVD"), 0);
    EXPECT_FALSE(std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with(".subtrak-");
    })) << ::testing::PrintToString(names);
}

}  // namespace
}  // namespace subtrak
#endif
