#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TestSupport.h"
#include "model/TextLines.h"

namespace subtrak {
namespace {

std::vector<std::string> ReadAll(TTextReader& reader)
{
    std::vector<std::string> lines;
    std::string line;
    while (!reader.Eof()) {
        EXPECT_TRUE(reader.ReadLine(line));
        lines.push_back(line);
    }
    return lines;
}

struct TLinesCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

const TLinesCase LinesCases[] = {
    {"empty file", "", {}},
    {"LF ends a line", "a\nb\n", {"a", "b"}},
    {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}},
    {"no final line end", "a\nb", {"a", "b"}},
    {"final line end adds no empty line", "a\n", {"a"}},
    {"empty lines are lines", "\n\na\n\n", {"", "", "a", ""}},
    {"lone CR is dropped, not a line end", "a\rb\rc\n", {"abc"}},
    {"CR CR LF: the first CR is lone", "a\r\r\nb", {"a", "b"}},
    {"CR at the very end is dropped", "a\r", {"a"}},
    {"byte 26 at a line start ends the file", "a\n\x1a" "b\nc\n", {"a"}},
    {"byte 26 first of all", "\x1a" "a\n", {}},
    {"byte 26 inside a line is a byte", "a\x1a" "b\n", {"a\x1a" "b"}},
    {"byte 26 after a lone CR is inside the line", "a\r\x1a\n", {"a\x1a"}},
    {"UTF-8 byte-order mark is not part of line 1", "\xEF\xBB\xBF" "1\n2", {"1", "2"}},
    {"byte-order mark only at the start", "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
    {"byte-order mark then byte 26", "\xEF\xBB\xBF\x1a", {}},
    {"8-bit bytes pass unchanged", "\x9a\xe8\xf8\n", {"\x9a\xe8\xf8"}},
    {"NUL bytes pass unchanged", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
};

TEST(TextLines, ReadsLinesByTheRulesFromMemoryAndFile)
{
    testing::TTempDir dir;
    for (const TLinesCase& c : LinesCases) {
        SCOPED_TRACE(c.Name);
        TTextReader memory;
        memory.OpenMemory(c.Bytes);
        EXPECT_EQ(ReadAll(memory), c.Lines);

        TTextReader file;
        ASSERT_TRUE(file.Open(dir.Write("case.txt", c.Bytes)));
        EXPECT_EQ(ReadAll(file), c.Lines);
        EXPECT_TRUE(file.Close());
    }
}

TEST(TextLines, EndOfFileTestConsumesNothing)
{
    TTextReader reader;
    reader.OpenMemory("a\nb");
    std::string line;
    EXPECT_FALSE(reader.Eof());
    EXPECT_FALSE(reader.Eof());
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "a");
    EXPECT_FALSE(reader.Eof());
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "b");
    EXPECT_TRUE(reader.Eof());
    ASSERT_TRUE(reader.ReadLine(line));  // reading at the end gives nothing
    EXPECT_EQ(line, "");
}

TEST(TextLines, LinesLongerThanTheBufferAreWhole)
{
    const std::string longLine(300000, 'x');
    testing::TTempDir dir;
    TTextReader reader;
    ASSERT_TRUE(reader.Open(dir.Write("long.txt", longLine + "\r\n" + longLine + "\r" + longLine)));
    const std::vector<std::string> lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], longLine + longLine);
}

TEST(TextLines, FileSystemFailuresAreReported)
{
    testing::TTempDir dir;
    TTextReader missing;
    EXPECT_FALSE(missing.Open((dir.Path() / "missing.srt").string()));

    TTextReader folder;
#ifdef _WIN32
    // Windows does not open a folder as a file.
    EXPECT_FALSE(folder.Open(dir.Path().string()));
#else
    // A folder opens, but reading it fails.
    ASSERT_TRUE(folder.Open(dir.Path().string()));
    std::string line;
    EXPECT_FALSE(folder.Eof());
    EXPECT_FALSE(folder.ReadLine(line));
    EXPECT_TRUE(folder.Close());

    // A FIFO without a writer neither blocks the open nor the reading.
    const std::string fifo = (dir.Path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TTextReader pipe;
    ASSERT_TRUE(pipe.Open(fifo));
    EXPECT_TRUE(pipe.Eof());
#endif
}

}  // namespace
}  // namespace subtrak
