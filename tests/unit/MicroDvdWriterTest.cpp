/*
 * Checks the way from the subtitle table to a MicroDVD file: the text built from the table, the
 * name derived for the output, and the writing itself. SetTable fills the global table first,
 * since the writer takes its entries from there and not from an argument. The tests of
 * SaveMicroDvd also look at the box shown to the user, those of WriteMicroDvd only at the result
 * and the files. Several count the entries of the folder afterwards, so that a temporary file left
 * behind would be noticed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "TestSupport.h"
#include "export/MicroDvdWriter.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::TScriptedServices;
using testing::TTempDir;

// Replaces the whole table. The table counts from 1 and the vector from 0, so entries[0] lands in
// SubLines[1]; an empty vector leaves a count of 0.
void SetTable(const std::vector<TSubLine>& entries)
{
    ResetSubLines();
    SubLineCount = static_cast<int>(entries.size());
    for (int i = 1; i <= SubLineCount; ++i)
        SubLines[i] = entries[static_cast<std::size_t>(i - 1)];
}

TEST(MicroDvdWriter, WritesOneLinePerEntryWithText)
{
    SetTable({
        {62.5, 125.4, "Hello|world"},
        {100, std::nullopt, "Bye"},
        {5, 6, ""},  // left out
        {-1, 20, "x"},
        {99.5, 150.49, "y"},
        {-0.4, -0.5, "z"},
        {1, 2, "\x9a\xe8"},
        {-164, -68, "before the start"},
        {0, -1, "an end at frame -1 is an end"},
    });
    // Halves round away from zero, not to even: 62.5 gives 63, 99.5 gives 100 and -0.5 gives -1,
    // while -0.4 keeps its sign as -0. Only a missing end is written as {}; -1 is a frame like any
    // other. The bytes of the text pass through unchanged.
    EXPECT_EQ(MicroDvdText(), "{63}{125}Hello|world\r\n{100}{}Bye\r\n{-1}{20}x\r\n{100}{150}y\r\n{-0}{-1}z\r\n"
                              "{1}{2}\x9a\xe8\r\n{-164}{-68}before the start\r\n{0}{-1}an end at frame -1 is an end\r\n");
    SetTable({{1, 2, ""}});
    EXPECT_EQ(MicroDvdText(), "");
    SubLineCount = 0;
    EXPECT_EQ(MicroDvdText(), "");
}

TEST(MicroDvdWriter, DerivesTheOutputName)
{
    // Only the last dot of the file name counts, and what follows it is replaced. A dot in a
    // folder name is no extension, so "/my.subs/film" gets one added, but a leading dot is, so
    // ".hidden" becomes ".mDVD". A name that already ends in .mDVD stays the same, so the output
    // can be the imported file itself.
    const std::pair<const char*, const char*> cases[] = {
        {"/subs/film.srt", "/subs/film.mDVD"},
        {"/subs/film.en.sub", "/subs/film.en.mDVD"},
        {"/my.subs/film", "/my.subs/film.mDVD"},
        {"film.", "film.mDVD"},
        {"film", "film.mDVD"},
        {"x.mDVD", "x.mDVD"},
        {"/a.b/.hidden", "/a.b/.mDVD"},
#ifdef _WIN32
        // Windows separates folders with "\" as well as "/", and a drive
        // with ":".
        {"C:\\my.subs\\film", "C:\\my.subs\\film.mDVD"},
        {"C:\\subs\\film.srt", "C:\\subs\\film.mDVD"},
        {"\\\\server\\sub.s/film", "\\\\server\\sub.s/film.mDVD"},
        {"C:film.srt", "C:film.mDVD"},
        {"D.2:film", "D.2:film.mDVD"},
#else
        // A backslash or a colon is part of a POSIX name.
        {"/subs/my.subs\\film", "/subs/my.mDVD"},
        {"/subs/a.b:film", "/subs/a.mDVD"},
#endif
    };
    for (const auto& [name, output] : cases)
        EXPECT_EQ(MicroDvdName(name), output) << name;
}

TEST(MicroDvdWriter, SavesAndTellsTheUser)
{
    TTempDir dir;
    TScriptedServices ui;
    SetTable({{25, 75, "Hi"}});
    const std::string output = (dir.Path() / "film.mDVD").string();
    ASSERT_TRUE(SaveMicroDvd(output));
    EXPECT_EQ(ReadFile(output), "{25}{75}Hi\r\n");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Saved as: " + output);
    EXPECT_EQ(ui.Boxes[0].Caption, "Successful");
    EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Information);

    // An empty table makes a file of 0 bytes, and replaces what stood there.
    SetTable({});
    ASSERT_TRUE(SaveMicroDvd(output));
    EXPECT_EQ(ReadFile(output), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(MicroDvdWriter, MissingFolderIsAnIoError)
{
    TTempDir dir;
    TScriptedServices ui;
    SetTable({{25, 75, "Hi"}});
    EXPECT_FALSE(SaveMicroDvd((dir.Path() / "no-such-folder" / "film.mDVD").string()));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Something has gone wrong!");
    EXPECT_EQ(ui.Boxes[0].Caption, "I/O Error");
}

TEST(MicroDvdWriter, FailedWriteToADeviceIsReported)
{
#ifdef _WIN32
    GTEST_SKIP() << "/dev/full and /dev/null are POSIX facilities";
#else
    SetTable({{25, 75, "Hi"}});
    // /dev/full can be opened, but writing to it fails for lack of space, so the error comes later
    // than for a missing folder. /dev/null shows that a device as such is not refused.
    EXPECT_FALSE(WriteMicroDvd("/dev/full"));
    EXPECT_TRUE(WriteMicroDvd("/dev/null"));
#endif
}

// A write that fails half-way (here: the file size limit, which holds for
// root too) must leave the file that stood there untouched and no temporary
// file behind.
TEST(MicroDvdWriter, FailedWriteLeavesTheOldFileUntouched)
{
#ifdef _WIN32
    GTEST_SKIP() << "needs fork and a file size limit (setrlimit), POSIX facilities";
#else
    TTempDir dir;
    const std::string output = dir.Write("film.mDVD", "old content\r\n");
    // Makes a file of 100010 bytes, far above the limit of 4096 set below, so the write cannot
    // finish.
    SetTable({{25, 75, std::string(100000, 'x')}});

    // The limit is set in a child process so that it does not hold for the tests that run
    // afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which
        // is the path to be tested. The exit code is 0 when WriteMicroDvd fails as expected, and
        // _exit skips the destructors, so the child does not run that of dir.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteMicroDvd(output) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child ended by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(ReadFile(output), "old content\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
#endif
}

TEST(MicroDvdWriter, ReplacesTheImportedFileOnlyWhenComplete)
{
    TTempDir dir;
    // The old content is 35 bytes and the new one 12, so any rest of the old text would show in
    // the comparison.
    const std::string input = dir.Write("film.mDVD", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    SetTable({{25, 50, "Hi"}});
    ASSERT_TRUE(WriteMicroDvd(input));
    EXPECT_EQ(ReadFile(input), "{25}{50}Hi\r\n");
}

}  // namespace
}  // namespace subtrak
