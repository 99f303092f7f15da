// subtrak-convert on many files: folders as FILE, --report, --skip-existing
// and the exit status of a file cut at 2500 subtitles.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "TestSupport.h"
#include "model/FileAccess.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::RunProgram;
using testing::TRun;
using testing::TTempDir;

const std::string GoodSrt = "1\r\n00:00:01,000 --> 00:00:02,500\r\nCaf\xC3\xA9\r\n";
const std::string GoodMicroDvd = "{25}{62}Caf\xC3\xA9\r\n";

std::string ManySubtitles(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int second = i * 2;
        char block[96];
        std::snprintf(block, sizeof block, "%d\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\nLine\n\n", i + 1,
                      second / 3600, second / 60 % 60, second % 60, second / 3600, second / 60 % 60, second % 60);
        text += block;
    }
    return text;
}

TRun Convert(const std::vector<std::string>& args)
{
    return RunProgram(SUBTRAK_CONVERT_EXE, args);
}

// A folder stands for its subtitle files, its subfolders' with -r; the
// report names them from the folder given, in the window's words.
TEST(ConvertCliReport, FolderIsConvertedAndReportedToStandardOutput)
{
    TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "S01");
    dir.Write("a.srt", GoodSrt);
    dir.Write("notes.txt", "Dear diary,\ntoday nothing happened.\n");
    dir.Write("film.mkv", "");
    dir.Write("S01/e1.srt", GoodSrt);
    const std::string root = dir.Path().string();

    const TRun flat = Convert({"--fps", "25", "--report", "-", root});
    EXPECT_EQ(flat.Status, 2);  // notes.txt is not recognised
    EXPECT_EQ(flat.Out,
              "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
              "a.srt,SubRip,25.000,1,UTF-8,Saved,\r\n"
              "notes.txt,,,,,Not recognized,\r\n");
    EXPECT_EQ(ReadFile(root + "/a.mDVD"), GoodMicroDvd);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "S01" / "e1.mDVD"));

    const std::string report = root + "/report.csv";
    const TRun deep = Convert({"-r", "--fps", "25", "--report", report, root + "/a.srt", root + "/S01"});
    EXPECT_EQ(deep.Status, 0);
    EXPECT_EQ(deep.Out, "");
    EXPECT_EQ(ReadFile(report),
              "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
              "a.srt,SubRip,25.000,1,UTF-8,Saved,\r\n"
              "S01" + std::string(1, PathSeparator) + "e1.srt,SubRip,25.000,1,UTF-8,Saved,\r\n");
    EXPECT_EQ(ReadFile(root + "/S01/e1.mDVD"), GoodMicroDvd);
}

// Skip leaves an existing output alone and says so; the worst status wins:
// a cut file (3) under a failure (1) under an unrecognised file (2).
TEST(ConvertCliReport, SkipExistingAndTheOrderOfExitStatuses)
{
    TTempDir dir;
    const std::string done = dir.Write("done.srt", GoodSrt);
    dir.Write("done.mDVD", "kept");
    const std::string big = dir.Write("big.srt", ManySubtitles(2501));
    const std::string bad = dir.Write("bad.srt", "1\n00:00:01,000 -->\nok\n\n2\n00:00:0x,000 --> 00:00:04,000\nbad\n");
    const std::string junk = dir.Write("junk.txt", "Dear diary,\ntoday nothing happened.\n");

    const TRun skip = Convert({"--skip-existing", "--fps", "25", done, big});
    EXPECT_EQ(skip.Status, 3);
    EXPECT_NE(skip.Err.find(done + ": Skipped: exists\n"), std::string::npos) << skip.Err;
    EXPECT_NE(skip.Err.find("only the first 2500 were imported"), std::string::npos) << skip.Err;
    EXPECT_EQ(ReadFile(dir.Path().string() + "/done.mDVD"), "kept");

    const struct {
        std::vector<std::string> Files;
        int Status;
    } cases[] = {
        {{big, done}, 3},
        {{big, bad}, 1},
        {{bad, big}, 1},
        {{junk, bad, big}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--fps", "25"};
        args.insert(args.end(), c.Files.begin(), c.Files.end());
        EXPECT_EQ(Convert(args).Status, c.Status) << ::testing::PrintToString(c.Files);
    }
    EXPECT_EQ(ReadFile(dir.Path().string() + "/done.mDVD"), GoodMicroDvd);  // replaced without --skip-existing
}

TEST(ConvertCliReport, ReportAndSkipGoOnlyWithConvertingNextToTheFiles)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--report", "-", "--detect", "a.srt"},
                                                 std::vector<std::string>{"--skip-existing", "--stdout", "a.srt"}}) {
        const TRun run = Convert(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("--report and --skip-existing go with converting"), std::string::npos) << run.Err;
    }
}

// What a folder holds that is no file to convert gets a line on standard
// error and a row with its reason, and fails the run: here a link to nothing
// named like a subtitle file.
TEST(ConvertCliReport, BrokenLinkInAFolderIsReportedWithItsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are tested on POSIX systems";
#else
    TTempDir dir;
    dir.Write("a.srt", GoodSrt);
    std::filesystem::create_symlink("gone.srt", dir.Path() / "b.srt");
    const std::string root = dir.Path().string();

    const TRun run = Convert({"--fps", "25", "--report", "-", root});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out,
              "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
              "a.srt,SubRip,25.000,1,UTF-8,Saved,\r\n"
              "b.srt,,,,,Failed: broken link: No such file or directory,\r\n");
    EXPECT_NE(run.Err.find("\n" + root + "/b.srt: broken link: No such file or directory\n"), std::string::npos)
        << run.Err;
#endif
}

// A folder given that cannot be listed holds files, for all anyone can
// tell: it is no empty folder, and its row and line say why it was not
// read. Permission bits do not bind root, so the test runs as another user
// only.
TEST(ConvertCliReport, UnreadableFolderGivenSaysItsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "permission bits are tested on POSIX systems";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "season");
    dir.Write("season/a.srt", GoodSrt);
    const std::string season = (dir.Path() / "season").string();
    ASSERT_EQ(::chmod(season.c_str(), 0), 0);
    const TRun locked = Convert({"--fps", "25", "--report", "-", season});
    ::chmod(season.c_str(), 0700);
    EXPECT_EQ(locked.Status, 1);
    EXPECT_EQ(locked.Out,
              "File,Format,Rate,Subtitles,Encoding,Result,Film\r\n"
              "season,,,,,Failed: folder cannot be read: Permission denied,\r\n");
    EXPECT_EQ(locked.Err, season + ": folder cannot be read: Permission denied\n");
#endif
}

}  // namespace
}  // namespace subtrak
