// subtrak-convert interrupted during a save: the temporary file goes, the
// signal still ends the program. Each case runs in a child process, which
// the signal ends.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "cli/ConsolePlatform.h"
#include "model/FileAccess.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::TTempDir;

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

TEST(InterruptCleanup, ASignalDuringASaveRemovesTheTemporaryFileAndEndsTheProgram)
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
        {
            TReplacingFile file(&cleanup);
            if (!file.Open(target) || !file.Write("{1}{2}whole") || !file.Commit())
                ::_exit(3);
        }
        ::raise(SIGTERM);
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

}  // namespace
}  // namespace subtrak
#endif
