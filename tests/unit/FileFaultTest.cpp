// Faults of the file system met by the import and save commands and by every
// importer: a folder, a missing file, a FIFO, a device or a socket where a
// subtitle file was expected, a file that vanishes between recognition and
// import, an output folder that is gone, a write that fails, and an output
// that is the imported file itself; and what a walk over folders meets: a
// link to nothing, a folder that cannot be listed. (The tests run as root in
// CI, so none of them relies on permission bits alone.)
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "TestSupport.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "commands/FolderWalk.h"
#include "commands/ImportCommand.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::ReadFile;
using testing::TScriptedServices;
using testing::TTempDir;
#ifndef _WIN32
using testing::TWatchdog;
#endif

const char* const SubRipFile = "1\n00:00:01,000 --> 00:00:03,000\nHello\n";

bool TableIsReset()
{
    for (int i = 1; i <= MaxSubLines; ++i) {
        const TSubLine& entry = SubLines[i];
        if (entry.FromFrame != -1 || entry.ToFrame || !entry.Text.empty())
            return false;
    }
    return true;
}

#ifndef _WIN32
// A socket file: it exists, but opening it fails.
class TSocketFile {
public:
    explicit TSocketFile(const std::string& path) : Path(path)
    {
        Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        Bound = Fd >= 0 && ::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~TSocketFile()
    {
        if (Fd >= 0)
            ::close(Fd);
        ::unlink(Path.c_str());
    }
    bool Bound = false;

private:
    std::string Path;
    int Fd = -1;
};
#endif

// What every importer must do with a name that cannot be read as a file:
// exactly one I/O error box, false, no entry, the table untouched.
TEST(FileFaults, EveryImporterReportsAnUnreadableNameOnce)
{
    TTempDir dir;
    struct TCase {
        const char* Name;
        std::string Path;
    };
    std::vector<TCase> cases = {
        {"folder", dir.Path().string()},
        {"missing file", (dir.Path() / "missing.srt").string()},
        {"missing folder", (dir.Path() / "gone" / "film.srt").string()},
        {"empty name", ""},
    };
#ifdef _WIN32
    cases.push_back({"name that is not UTF-8", (dir.Path() / "film").string() + "\xE9.srt"});
#else
    const std::string socketPath = (dir.Path() / "socket.srt").string();
    TSocketFile socket(socketPath);
    ASSERT_TRUE(socket.Bound);
    cases.push_back({"socket", socketPath});
#endif
    for (const auto& c : cases) {
        for (const TFormatInfo& row : AllFormats()) {
            if (!row.Import)
                continue;
            const TFormatInfo* format = &row;
            SCOPED_TRACE(std::string(c.Name) + ", " + format->Name);
            TScriptedServices ui;
            Fps = 25;
            ResetSubLines();
            EXPECT_FALSE(ImportFile(format->Import, c.Path));
            EXPECT_EQ(SubLineCount, 0);
            EXPECT_TRUE(TableIsReset());
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Text, "Something has gone wrong!");
            EXPECT_EQ(ui.Boxes[0].Caption, "I/O Error");
            EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Error);
            EXPECT_TRUE(ui.StatusTexts.empty());
        }
    }
}

// A FIFO without a writer and /dev/null read as empty files: nothing blocks,
// every importer succeeds with no entry and no word, but for TTML's: an
// empty file is no XML document.
TEST(FileFaults, EveryImporterReadsAFifoOrDevNullAsEmpty)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/null are POSIX facilities";
#else
    TTempDir dir;
    const std::string fifo = (dir.Path() / "film.srt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TWatchdog watchdog(60);
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        for (const TFormatInfo& row : AllFormats()) {
            if (!row.Import)
                continue;
            const TFormatInfo* format = &row;
            SCOPED_TRACE(path + ", " + format->Name);
            TScriptedServices ui;
            Fps = 25;
            ResetSubLines();
            const bool xml = format->Code == sfTtml;
            EXPECT_EQ(ImportFile(format->Import, path), !xml);
            EXPECT_EQ(SubLineCount, 0);
            if (xml) {
                ASSERT_EQ(ui.Boxes.size(), 1u);
                EXPECT_EQ(ui.Boxes[0].Text, "At line number 1: no element found");
            } else {
                EXPECT_TRUE(ui.Boxes.empty());
            }
        }
    }
#endif
}

class FileFaultCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSubLines();
        SubLineCount = 0;
        Fps = 0;
    }

    // The import command over `path`: it is not a subtitle file, so the
    // table, the grid and "&Save" stay as they were.
    void ExpectNotRecognised(const std::string& path, bool ioError)
    {
        SubLineCount = 3;
        Ui.SaveEnabled = true;
        Ui.FileChoices = {path};
        EXPECT_EQ(RunImportCommand().Outcome, ioError ? TImportOutcome::Unreadable : TImportOutcome::Unrecognized);
        // An unreadable file's reason comes alone, naming the file: no word
        // of a format that was never looked at.
        ASSERT_EQ(Ui.Boxes.size(), 1u);
        if (ioError) {
            EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
            EXPECT_EQ(Ui.Boxes[0].Text, "Cannot read " + path + ": " + ReadFailure(path));
        } else {
            EXPECT_EQ(Ui.Boxes[0].Text, "Format of subtitle file has not been recognized!");
        }
        // What stood in the way of reading it, in the system's words.
        EXPECT_EQ(Ui.Status, ioError ? "Conversion unhatched. (" + path + ": " + ReadFailure(path) + ")"
                                     : "Conversion unhatched.");
        if (ioError) {
            EXPECT_NE(ReadFailure(path), "");
        }
        EXPECT_EQ(SubLineCount, 3);
        EXPECT_TRUE(Ui.SaveEnabled);
        EXPECT_EQ(Ui.FpsDialogShown, 0);
    }

    // Imports `name` (a SubRip file) at 25 fps.
    std::string Import(const std::string& name)
    {
        const std::string path = Dir.Write(name, SubRipFile);
        Ui.FileChoices = {path};
        Ui.FpsTexts = {"25"};
        EXPECT_EQ(RunImportCommand().Outcome, TImportOutcome::Imported);
        EXPECT_TRUE(Ui.SaveEnabled);
        Ui.Boxes.clear();
        return path;
    }

    void ExpectSaveFailed()
    {
        EXPECT_FALSE(RunSaveCommand());
        ASSERT_EQ(Ui.Boxes.size(), 1u);
        EXPECT_EQ(Ui.Boxes[0].Text, "Something has gone wrong!");
        EXPECT_EQ(Ui.Boxes[0].Caption, "I/O Error");
        EXPECT_TRUE(Ui.SaveEnabled) << "a failed save leaves \"&Save\" on for another try";
    }

    TTempDir Dir;
    TScriptedServices Ui;
};

TEST_F(FileFaultCommand, FolderIsAnIoErrorThenNotRecognised)
{
    ExpectNotRecognised(Dir.Path().string(), true);
}

TEST_F(FileFaultCommand, FifoAndDevNullAreEmptyFilesAndDoNotBlock)
{
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/null are POSIX facilities";
#else
    const std::string fifo = (Dir.Path() / "film.srt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TWatchdog watchdog(60);
    {
        SCOPED_TRACE("FIFO");
        ExpectNotRecognised(fifo, false);
    }
    Ui.Boxes.clear();
    {
        SCOPED_TRACE("/dev/null");
        ExpectNotRecognised("/dev/null", false);
    }
#endif
}

// The file is recognised, then deleted before the importer opens it (the
// user answered the confirmation meanwhile): the box names the file and the
// system's reason, as for any file that cannot be read, and the status says
// it again. (The window then shows its table again.)
TEST_F(FileFaultCommand, FileVanishingBeforeTheImportIsAnIoError)
{
    const std::string path = Dir.Write("film.srt", SubRipFile);
    struct TDeletingServices final : TCommandServices {
        TScriptedServices& Inner;
        std::string Path;
        TDeletingServices(TScriptedServices& inner, std::string path) : Inner(inner), Path(std::move(path)) {}
        void SetStatusText(const std::string& text) override { Inner.SetStatusText(text); }
        bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override
        {
            if (kind == TBoxKind::Question)
                std::filesystem::remove(Path);
            return Inner.ShowBox(text, caption, kind);
        }
        bool RunOpenDialog(const std::string& filter) override { return Inner.RunOpenDialog(filter); }
        std::string FileName() override { return Inner.FileName(); }
        void SetFileName(const std::string& fileName) override { Inner.SetFileName(fileName); }
        bool ShowFpsDialog(double& fps) override { return Inner.ShowFpsDialog(fps); }
        void EnableSave(bool enabled, bool imported) override { Inner.EnableSave(enabled, imported); }
        void GridSetRowCount(int rows) override { Inner.GridSetRowCount(rows); }
        void GridSetCell(int col, int row, const std::string& text) override { Inner.GridSetCell(col, row, text); }
        void GridFitColumns() override { Inner.GridFitColumns(); }
    } deleting(Ui, path);

    Ui.FileChoices = {path};
    Ui.FpsTexts = {"25"};
    const TImportOutcome outcome = RunImportCommand({deleting, TestFilmReader()}, SubLines, Fps).Outcome;

    EXPECT_EQ(outcome, TImportOutcome::Unreadable);
    ASSERT_EQ(Ui.Boxes.size(), 2u);
    EXPECT_EQ(Ui.Boxes[0].Caption, "Confirmation");
    EXPECT_EQ(Ui.Boxes[1].Caption, "I/O Error");
    EXPECT_EQ(Ui.Boxes[1].Text, "Cannot read " + path + ": No such file or directory");
    EXPECT_EQ(Ui.Status, "Conversion unhatched. (" + path + ": No such file or directory)");
    EXPECT_EQ(SubFileName, "");
    EXPECT_FALSE(Ui.SaveEnabled);
}

TEST_F(FileFaultCommand, SaveIntoAFolderThatIsGoneIsAnIoError)
{
    const std::filesystem::path folder = Dir.Path() / "subs";
    std::filesystem::create_directory(folder);
    Import("subs/film.srt");
    std::filesystem::remove_all(folder);
    ExpectSaveFailed();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The output name leads to a device that takes no data (/dev/full, through a
// symbolic link named like the output): the write fails and is reported.
TEST_F(FileFaultCommand, FailingWriteIsAnIoError)
{
#ifdef _WIN32
    GTEST_SKIP() << "/dev/full and symbolic links to devices are POSIX facilities";
#else
    Import("film.srt");
    const std::filesystem::path output = Dir.Path() / "film.mDVD";
    std::filesystem::create_symlink("/dev/full", output);
    ExpectSaveFailed();
    EXPECT_TRUE(std::filesystem::is_symlink(output)) << "the link was replaced";
#endif
}

// A file named like its own output (film.mDVD holding SubRip) is not
// replaced by its conversion: it stays as it was, and no temporary file
// is left behind.
TEST_F(FileFaultCommand, SavingOverTheImportedFileLeavesItWhole)
{
    const std::string path = Import("film.mDVD");
    const std::string before = ReadFile(path);
    EXPECT_FALSE(RunSaveCommand());
    EXPECT_EQ(Ui.Boxes.back().Caption, "Save");
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}


class TSilentReport final : public TBatchReport {
    void FileDone(std::size_t, const TBatchRow&) override {}
};

#ifndef _WIN32
// A chain of folders whose names together run past the system's limit on a
// name (PATH_MAX), made and removed through descriptors, as no name of it
// past the limit can be used; a subtitle file at its bottom.
class TDeepFolders {
public:
    explicit TDeepFolders(const std::filesystem::path& root) : Root(root.string())
    {
        const std::string name(NAME_MAX - 5, 'd');
        int at = ::open(Root.c_str(), O_RDONLY | O_DIRECTORY);
        for (std::string path = Root; path.size() < PATH_MAX + NAME_MAX && at >= 0; path += "/" + name) {
            Levels.push_back(at);
            if (::mkdirat(at, name.c_str(), 0700) != 0)
                return;
            at = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY);
            Names.push_back(path + "/" + name);
        }
        if (at >= 0) {
            Levels.push_back(at);
            const int file = ::openat(at, "e1.srt", O_WRONLY | O_CREAT, 0600);
            Made = file >= 0 && ::write(file, SubRipFile, std::strlen(SubRipFile)) > 0 && ::close(file) == 0;
        }
    }
    ~TDeepFolders()
    {
        if (!Levels.empty())
            ::unlinkat(Levels.back(), "e1.srt", 0);
        const std::string name(NAME_MAX - 5, 'd');
        for (std::size_t i = Levels.size(); i-- > 0;) {
            if (i + 1 < Levels.size())
                ::unlinkat(Levels[i], name.c_str(), AT_REMOVEDIR);
            ::close(Levels[i]);
        }
    }
    TDeepFolders(const TDeepFolders&) = delete;
    TDeepFolders& operator=(const TDeepFolders&) = delete;

    // The first folder of the chain whose name is too long to be listed.
    std::string FirstTooLong() const
    {
        for (const std::string& name : Names)
            if (name.size() >= PATH_MAX)
                return name;
        return {};
    }

    bool Made = false;

private:
    std::string Root;
    std::vector<int> Levels;  // the root's descriptor, then each folder's
    std::vector<std::string> Names;
};
#endif

// Nothing a walk meets is passed over in silence: a link named like a
// subtitle file that leads nowhere, and a folder whose name is longer than
// the system takes, are walked into the list, and their rows say what they
// are and the system's reason. A link not named like a subtitle file stays
// out, as any other file does.
TEST(FolderWalkFaults, BrokenLinksAndFoldersPastTheNameLimitGetARowWithTheirReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links and PATH_MAX are tested on POSIX systems";
#else
    TTempDir dir;
    dir.Write("a.srt", SubRipFile);
    std::filesystem::create_symlink("gone.srt", dir.Path() / "b.srt");
    std::filesystem::create_symlink("c.srt", dir.Path() / "c.srt");  // a loop
    std::filesystem::create_symlink("gone.doc", dir.Path() / "notes.doc");
    const TDeepFolders deep(dir.Path());
    ASSERT_TRUE(deep.Made);
    const std::string root = dir.Path().string();

    const std::vector<std::string> files = SubtitleFilesIn(root, true);
    ASSERT_EQ(files, (std::vector<std::string>{root + "/a.srt", root + "/b.srt", root + "/c.srt", deep.FirstTooLong()}));

    TRatePolicy rate;
    rate.Rate = 25;
    TSilentReport silent;
    const std::vector<TBatchRow> rows = RunBatchCommand(files, rate, {}, silent);
    const struct {
        TNameFault Fault;
        const char* Result;
    } expected[] = {
        {TNameFault::None, "Saved"},
        {TNameFault::BrokenLink, "Failed: broken link: No such file or directory"},
        {TNameFault::BrokenLink, "Failed: broken link: Too many levels of symbolic links"},
        {TNameFault::None, "Failed: File name too long"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Shown.substr(0, 40));
        EXPECT_EQ(rows[i].Fault, expected[i].Fault);
        EXPECT_EQ(ResultText(rows[i]), expected[i].Result);
    }
    EXPECT_EQ(ReportSummary(rows), "1 saved, 3 failed");
#endif
}

// A folder that cannot be listed for want of permission, given or met in a
// walk, stands in the list for its files, and its row gives the reason.
// Permission bits do not bind root, so the test runs as another user only.
TEST(FolderWalkFaults, FolderWithoutPermissionGetsARowWithItsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "permission bits are tested on POSIX systems";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    TTempDir dir;
    std::filesystem::create_directories(dir.Path() / "locked");
    dir.Write("locked/a.srt", SubRipFile);
    const std::string locked = (dir.Path() / "locked").string();
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);

    EXPECT_EQ(SubtitleFilesIn(dir.Path().string(), true), std::vector<std::string>{locked});
    EXPECT_EQ(SubtitleFilesIn(locked, false), std::vector<std::string>{locked});
    TSilentReport silent;
    const std::vector<TBatchRow> rows = RunBatchCommand({locked}, {}, {}, silent);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Fault, TNameFault::UnreadableFolder);
    EXPECT_EQ(ResultText(rows[0]), "Failed: folder cannot be read: Permission denied");
    ::chmod(locked.c_str(), 0700);
#endif
}

}  // namespace
}  // namespace subtrak
