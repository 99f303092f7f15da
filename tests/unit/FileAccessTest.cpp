// File names and the atomic save as the system sees them: a name outside
// ASCII (on Windows it must not pass through the ANSI code page), replacing
// an output that exists, and a save abandoned before it was put in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "commands/ImportCommand.h"
#include "model/FileAccess.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak {
namespace {

using testing::NameOf;
using testing::ReadFile;
using testing::TScriptedServices;
using testing::TTempDir;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << NameOf(path);
}

std::ptrdiff_t FilesIn(const std::filesystem::path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(FileAccess, UnicodeNameIsRecognisedImportedAndSavedNextToItself)
{
    TTempDir dir;
    const std::filesystem::path input = dir.Path() / u8"Žluťoučký kůň.srt";
    const std::filesystem::path output = dir.Path() / u8"Žluťoučký kůň.mDVD";
    WriteBytes(input, "1\r\n00:00:01,000 --> 00:00:03,000\r\nK\xC5\xAF\xC5\x88\r\n");
    const std::string name = NameOf(input);

    EXPECT_EQ(RecognizeFormat(name), sfSubRip);

    TScriptedServices ui;
    ui.FileChoices = {name};
    ui.FpsTexts = {"25"};
    ASSERT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
    ASSERT_EQ(SubLineCount, 1);
    EXPECT_EQ(SubLines[1].Text, "K\xC5\xAF\xC5\x88");
    ASSERT_TRUE(RunSaveCommand());
    EXPECT_EQ(ui.Boxes.back().Text, "Saved as: " + NameOf(output));
    EXPECT_EQ(ReadFile(NameOf(output)), "{25}{75}K\xC5\xAF\xC5\x88\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 2);
}

// The rename of the atomic save must replace what stands under the name
// (Windows' plain rename would refuse), and only once all was written.
TEST(FileAccess, ReplacingFileReplacesAnExistingFileOnCommitOnly)
{
    TTempDir dir;
    const std::filesystem::path target = dir.Path() / u8"výstup.mDVD";
    WriteBytes(target, "old\r\n");
    const std::string name = NameOf(target);

    {
        TReplacingFile abandoned;
        ASSERT_TRUE(abandoned.Open(name));
        ASSERT_TRUE(abandoned.Write("half"));
        EXPECT_EQ(FilesIn(dir.Path()), 2);  // the temporary file beside it
    }
    EXPECT_EQ(ReadFile(name), "old\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1);

    TReplacingFile replacing;
    ASSERT_TRUE(replacing.Open(name));
    ASSERT_TRUE(replacing.Write("new\r\n"));
    EXPECT_EQ(ReadFile(name), "old\r\n");
    ASSERT_TRUE(replacing.Commit());
    EXPECT_EQ(ReadFile(name), "new\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1);
    EXPECT_FALSE(replacing.Commit()) << "a second commit has nothing to put in place";

    // A folder is never replaced.
    EXPECT_FALSE(replacing.Open(NameOf(dir.Path())));
}

// Replacing puts a new file under the name and leaves the old file alone:
// a hard link to it and the file a symbolic link pointed to keep the old
// bytes, the name keeps the old file's permission bits, and nothing is left
// beside it.
TEST(FileAccess, ReplacingFileReplacesTheNameNotTheFileBehindIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "permission bits and links as POSIX systems have them";
#else
    namespace fs = std::filesystem;
    TTempDir dir;
    const fs::path target = dir.Path() / "out.mDVD";
    const fs::path twin = dir.Path() / "twin.mDVD";
    WriteBytes(target, "old\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_hard_link(target, twin);
    const fs::path link = dir.Path() / "link.mDVD";
    const fs::path pointed = dir.Path() / "pointed.txt";
    WriteBytes(pointed, "kept\r\n");
    fs::create_symlink(pointed.filename(), link);

    for (const fs::path& name : {target, link}) {
        TReplacingFile out;
        ASSERT_TRUE(out.Open(NameOf(name)));
        ASSERT_TRUE(out.Write("new\r\n"));
        ASSERT_TRUE(out.Commit()) << NameOf(name);
        EXPECT_EQ(ReadFile(NameOf(name)), "new\r\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << NameOf(name);
    }
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadFile(NameOf(twin)), "old\r\n");
    EXPECT_EQ(ReadFile(NameOf(pointed)), "kept\r\n");
    EXPECT_EQ(FilesIn(dir.Path()), 4);
#endif
}

// Bytes go through unchanged in both directions: no CR LF translation.
TEST(FileAccess, ReadsAndWritesBytesUnchanged)
{
    TTempDir dir;
    const std::string name = NameOf(dir.Path() / "bytes");
    const std::string bytes("a\nb\r\nc\rd\x1A" "e\0f", 10);
    TReplacingFile out;
    ASSERT_TRUE(out.Open(name));
    ASSERT_TRUE(out.Write(bytes));
    ASSERT_TRUE(out.Commit());

    const int fd = OpenForReading(name);
    ASSERT_GE(fd, 0);
    std::string read(64, '\0');
    const std::ptrdiff_t got = ReadSome(fd, read.data(), read.size());
    EXPECT_TRUE(CloseFile(fd));
    ASSERT_EQ(got, static_cast<std::ptrdiff_t>(bytes.size()));
    read.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(read, bytes);
}

}  // namespace
}  // namespace subtrak
