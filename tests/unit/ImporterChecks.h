// Shared by the importer tests: running an importer over bytes from a
// literal, comparing the table with the expected entries, the cap of the
// table, and the real files of the corpus.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"
#include "recognize/Recognizer.h"

namespace subtrak::testing::imports {

// An entry as a table of cases writes it: an end of -1 stands for the end
// that is not set (a real end at frame -1 is checked on its own).
struct TEntry {
    double From;
    double To;
    std::string Text;
};

inline bool EndIs(const std::optional<double>& got, double want)
{
    return want == -1 ? !got : got == want;
}

// Writes `bytes` to a file, resets the table as the import command does and
// runs the importer at `fps`.
inline bool ImportBytes(TImporter importer, const std::string& bytes, double fps = 25)
{
    const TTempDir dir;
    const std::string path = dir.Write("input.txt", bytes);
    Fps = fps;
    ResetSubLines();
    return ImportFile(importer, path);
}

// SubLineCount and entries 1..n as expected.
inline ::testing::AssertionResult TableIs(const std::vector<TEntry>& expected)
{
    if (SubLineCount != static_cast<int>(expected.size()))
        return ::testing::AssertionFailure()
               << "SubLineCount " << SubLineCount << ", expected " << expected.size();
    for (int i = 1; i <= SubLineCount; ++i) {
        const TSubLine& got = SubLines[i];
        const TEntry& want = expected[static_cast<std::size_t>(i - 1)];
        if (got.FromFrame != want.From || !EndIs(got.ToFrame, want.To) || got.Text != want.Text)
            return ::testing::AssertionFailure()
                   << "entry " << i << " is {" << got.FromFrame << ", "
                   << (got.ToFrame ? std::to_string(*got.ToFrame) : std::string("not set")) << ", '" << got.Text
                   << "'}, expected {" << want.From << ", " << want.To << ", '" << want.Text << "'}";
    }
    return ::testing::AssertionSuccess();
}

// One format error box naming line `number` and showing `line`.
inline void ExpectLineError(const TScriptedServices& ui, int number, const std::string& line)
{
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "At line number " + std::to_string(number) + ": \r" + line);
    EXPECT_EQ(ui.Boxes[0].Caption, "Invalid format");
    EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Error);
}

// Files read without a word at `fps`: the table each gives.
struct TTableCase {
    const char* Name;
    std::string Bytes;
    std::vector<TEntry> Table;
};

inline void ExpectTables(TImporter importer, const std::vector<TTableCase>& cases, double fps = 25)
{
    for (const TTableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_TRUE(ImportBytes(importer, c.Bytes, fps));
        EXPECT_TRUE(TableIs(c.Table));
        EXPECT_TRUE(ui.Boxes.empty());
    }
}

// Files that stop at a start time that does not read: `Count` entries are
// open, the last with no time and no text and the one before it still open,
// the status shows `status` and the value in quotes, the box names the line.
struct TTimeErrorCase {
    const char* Name;
    std::string Bytes;
    int Count;
    int LineNumber;
    std::string Line;
    std::string Value;
};

inline void ExpectTimeErrors(TImporter importer, const std::string& status, const std::vector<TTimeErrorCase>& cases)
{
    for (const TTimeErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_FALSE(ImportBytes(importer, c.Bytes));
        EXPECT_EQ(SubLineCount, c.Count);
        EXPECT_EQ(SubLines[c.Count].FromFrame, -1);
        EXPECT_EQ(SubLines[c.Count].Text, "");
        if (c.Count > 1) {
            EXPECT_FALSE(SubLines[c.Count - 1].ToFrame);
        }
        EXPECT_EQ(ui.Status, status + "\"" + c.Value + "\"");
        ExpectLineError(ui, c.LineNumber, c.Line);
    }
}

// A file that fails on a subtitle: what the table holds then, the status
// text the conversion left and the "Subtitle number N" box.
struct TSubtitleErrorCase {
    const char* Name;
    std::string Bytes;
    std::vector<TEntry> Entries;
    std::string Status;
    std::string Box;
};

inline void ExpectSubtitleErrors(TImporter importer, const std::vector<TSubtitleErrorCase>& cases)
{
    for (const TSubtitleErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedServices ui;
        EXPECT_FALSE(ImportBytes(importer, c.Bytes));
        EXPECT_TRUE(TableIs(c.Entries));
        EXPECT_EQ(ui.Status, c.Status);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Text, c.Box);
        EXPECT_EQ(ui.Boxes[0].Caption, "Invalid format");
        EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Error);
    }
}

// A file of `count` subtitles, subtitle(i) for i = 1..count, between `head`
// and `tail`.
inline std::string ManySubtitles(const std::string& head, int count, const std::function<std::string(int)>& subtitle,
                                 const std::string& tail = "")
{
    std::string bytes = head;
    for (int i = 1; i <= count; ++i)
        bytes += subtitle(i);
    return bytes + tail;
}

// The table cap: a file of exactly 2500 subtitles is read to its end without
// a word; at 2501 the import stops before the subtitle that does not fit and
// says so. Either way entry 2500 is complete and equals `last`.
inline void ExpectCap(TImporter importer, const std::string& head, const std::function<std::string(int)>& subtitle,
                      const TEntry& last)
{
    for (const int count : {MaxSubLines, MaxSubLines + 1}) {
        SCOPED_TRACE(count);
        TScriptedServices ui;
        EXPECT_TRUE(ImportBytes(importer, ManySubtitles(head, count, subtitle)));
        ASSERT_EQ(SubLineCount, MaxSubLines);
        const TSubLine& entry = SubLines[MaxSubLines];
        EXPECT_EQ(entry.FromFrame, last.From);
        EXPECT_TRUE(EndIs(entry.ToFrame, last.To));
        EXPECT_EQ(entry.Text, last.Text);
        if (count == MaxSubLines) {
            EXPECT_TRUE(ui.Boxes.empty());
        } else {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Text,
                      "The file holds more than 2500 subtitles; only the first 2500 were imported.");
            EXPECT_EQ(ui.Boxes[0].Caption, "Import");
            EXPECT_EQ(ui.Boxes[0].Kind, TBoxKind::Information);
        }
    }
}

// What a real file is expected to give: the format it is recognised as and,
// when that format is imported here, the result, the entry count and how
// the first box begins ("" for no box at all).
struct TCorpusCase {
    const char* File;
    TSubFormat Format;
    bool Imported;
    int Count;
    const char* Box;
};

// Every file of corpus/<folder> must be listed in `cases` and behave as
// listed: recognised as `Format`, then imported at 25 fps by the importer of
// that format. A file the recognizer misses is imported by the importer of
// `fallback` when one is given: no path the import command takes, but it
// runs the importers over real files that would otherwise go unread (a
// final line that is never sampled, a CR-only file). `Box` is "" when no
// box is expected, else the beginning of the first box's text (a report
// shows the offending line, which may be a whole CR-only file). `check`
// looks closer at the table of a named file.
inline void ExpectCorpus(const std::string& folder, const std::vector<TCorpusCase>& cases,
                         const std::function<void(const std::string& file)>& check = {},
                         TSubFormat fallback = sfUnrecognized)
{
    const std::string corpus = CorpusDir();
    if (corpus.empty())
        GTEST_SKIP() << "no corpus";
    const std::filesystem::path dir = std::filesystem::path(corpus) / folder;
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(dir, error))
        if (item.is_regular_file())
            files.push_back(item.path().filename().string());
    if (files.empty())
        GTEST_SKIP() << "no files in " << dir;

    for (const TCorpusCase& c : cases)
        if (std::find(files.begin(), files.end(), c.File) == files.end())
            ADD_FAILURE() << folder << "/" << c.File << " is listed but no longer in the corpus";

    for (const std::string& file : files) {
        SCOPED_TRACE(folder + "/" + file);
        const TCorpusCase* expected = nullptr;
        for (const TCorpusCase& c : cases)
            if (file == c.File)
                expected = &c;
        if (!expected) {
            ADD_FAILURE() << "no expectation listed for this file";
            continue;
        }
        TScriptedServices ui;
        const std::string path = (dir / file).string();
        const TSubFormat format = RecognizeFormat(path);
        EXPECT_EQ(format, expected->Format);
        const TFormatInfo* info = FindFormat(format);
        if (!info || !info->Import)
            info = FindFormat(fallback);
        if (!info || !info->Import)
            continue;
        Fps = 25;
        ResetSubLines();
        EXPECT_EQ(ImportFile(info->Import, path), expected->Imported);
        EXPECT_EQ(SubLineCount, expected->Count);
        const std::string box = ui.Boxes.empty() ? std::string() : ui.Boxes[0].Text;
        if (*expected->Box == '\0')
            EXPECT_TRUE(ui.Boxes.empty()) << box.substr(0, 200);
        else
            EXPECT_TRUE(box.starts_with(expected->Box)) << box.substr(0, 200);
        if (check)
            check(file);
    }
}

}  // namespace subtrak::testing::imports
