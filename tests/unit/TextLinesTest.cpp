/*
 * Checks how TTextReader cuts bytes into lines, by comparing what ReadAll collects with the lines
 * a table expects. The table cases go through the reader twice, from memory and from a file, so
 * that both ways in must keep the same rules. LinesCases is used again in UTF-16 of both byte
 * orders with the expected lines unchanged, because the decoded output is UTF-8. The other tests
 * cover faults in the UTF-16 itself, long input, the end-of-file test and failures of the file
 * system.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TestSupport.h"
#include "Utf16Twin.h"
#include "model/TextLines.h"

namespace subtrak {
namespace {

// Asks Eof before each ReadLine, so an empty input gives an empty list and not one empty line. A
// failed read marks the test as failed but does not leave the loop: only Eof ends it.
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

// Bytes is a std::string so that a case can hold NUL bytes. Such a case must pass the length as
// well, since a bare literal would end at its first NUL.
struct TLinesCase {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Lines;
};

// Some literals are split after a hexadecimal escape because the escape takes in all the hex
// digits that follow: "\x1ab" would be one number, not byte 26 and a "b". Keep the split when
// adding cases.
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

        // A second, fresh reader, so nothing from the memory pass can help or spoil the file pass.
        TTextReader file;
        ASSERT_TRUE(file.Open(dir.Write("case.txt", c.Bytes)));
        EXPECT_EQ(ReadAll(file), c.Lines);
        EXPECT_TRUE(file.Close());
    }
}

// The same rules hold for a UTF-16 file, read as its UTF-8 twin; a UTF-8 mark
// written in UTF-16 is the second mark, dropped at the start only.
TEST(TextLines, ReadsUtf16AsItsUtf8Twin)
{
    testing::TTempDir dir;
    for (const bool bigEndian : {false, true}) {
        for (const TLinesCase& c : LinesCases) {
            const std::string bytes = testing::Utf16Twin(c.Bytes, bigEndian);
            if (bytes.empty())
                continue;  // 8-bit bytes have no UTF-16 form
            // The byte order goes into the trace because both passes run cases of the same names.
            SCOPED_TRACE(std::string(c.Name) + (bigEndian ? " (UTF-16 BE)" : " (UTF-16 LE)"));
            TTextReader memory;
            memory.OpenMemory(bytes);
            EXPECT_EQ(ReadAll(memory), c.Lines);

            TTextReader file;
            ASSERT_TRUE(file.Open(dir.Write("case.txt", bytes)));
            EXPECT_EQ(ReadAll(file), c.Lines);
        }
    }
}

// The lengths count the mark: 10 is 2 for the mark, 2 for "a", 4 for the pair and 2 for "b". The
// pair D83D DE00 is U+1F600, in UTF-8 F0 9F 98 80. Each half of a broken pair, and an odd last
// byte, gives one U+FFFD (EF BF BD), so a high surrogate followed by a single byte gives two.
const TLinesCase Utf16Cases[] = {
    {"a surrogate pair is one character", std::string("\xFF\xFE" "a\0\x3D\xD8\x00\xDE" "b\0", 10), {"a\xF0\x9F\x98\x80" "b"}},
    {"the same in big-endian order", std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0b", 10), {"a\xF0\x9F\x98\x80" "b"}},
    {"a high surrogate before another character", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), {"\xEF\xBF\xBD" "a"}},
    {"a low surrogate alone", std::string("\xFF\xFE" "a\0\x00\xDE", 6), {"a\xEF\xBF\xBD"}},
    {"a high surrogate at the end", std::string("\xFF\xFE" "a\0\x3D\xD8", 6), {"a\xEF\xBF\xBD"}},
    {"two high surrogates, then a pair", std::string("\xFF\xFE\x3D\xD8\x3D\xD8\x00\xDE", 8),
     {"\xEF\xBF\xBD\xF0\x9F\x98\x80"}},
    {"an odd last byte", std::string("\xFF\xFE" "a\0b", 5), {"a\xEF\xBF\xBD"}},
    {"an odd byte after a high surrogate", std::string("\xFF\xFE\x3D\xD8" "b", 5), {"\xEF\xBF\xBD\xEF\xBF\xBD"}},
    {"a mark and nothing else", "\xFF\xFE", {}},
    {"a mark and one byte", "\xFE\xFF" "a", {"\xEF\xBF\xBD"}},
    {"U+0000 is byte 0", std::string("\xFF\xFE" "a\0\0\0\n\0", 8), {std::string("a\0", 2)}},
    {"two- and three-byte characters", std::string("\xFF\xFE\xE1\0\x0D\x01\xAC\x20", 8), {"\xC3\xA1\xC4\x8D\xE2\x82\xAC"}},
    {"a lone CR decoded is dropped", std::string("\xFF\xFE" "a\0\r\0b\0\r\0\n\0", 12), {"ab"}},
    {"one byte FF is no mark", "\xFF", {"\xFF"}},
    {"FE FF only after other bytes is no mark", "a\xFE\xFF", {"a\xFE\xFF"}},
};

TEST(TextLines, DecodesUtf16ByItsOwnRules)
{
    testing::TTempDir dir;
    for (const TLinesCase& c : Utf16Cases) {
        SCOPED_TRACE(c.Name);
        TTextReader memory;
        memory.OpenMemory(c.Bytes);
        EXPECT_EQ(ReadAll(memory), c.Lines);

        TTextReader file;
        ASSERT_TRUE(file.Open(dir.Write("case.txt", c.Bytes)));
        EXPECT_EQ(ReadAll(file), c.Lines);
    }
}

// Pairs and line ends cut at every place by the chunks a file is read in.
TEST(TextLines, DecodesUtf16AcrossChunks)
{
    std::string utf8;
    // Mixes characters of 4, 2 and 2 bytes in UTF-16 and puts a CR LF at each 1000th place, which
    // makes 40 lines and more than 100000 bytes.
    for (int i = 0; i < 40000; ++i)
        utf8 += i % 1000 == 999 ? "\r\n" : i % 3 == 0 ? "\xF0\x9F\x98\x80" : i % 3 == 1 ? "x" : "\xC4\x8D";
    std::vector<std::string> expected;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t end = utf8.find("\r\n", at);
        expected.push_back(utf8.substr(at, end - at));
        at = end == std::string::npos ? utf8.size() : end + 2;
    }
    testing::TTempDir dir;
    for (const bool bigEndian : {false, true}) {
        const std::string bytes = testing::Utf16Twin(utf8, bigEndian);
        ASSERT_FALSE(bytes.empty());
        for (const std::string& input : {bytes, bytes.substr(1).insert(0, 1, bytes[0])}) {
            TTextReader reader;
            ASSERT_TRUE(reader.Open(dir.Write("long.txt", input)));
            EXPECT_EQ(ReadAll(reader), expected);
        }
        // An odd total length: one byte more than a whole file.
        TTextReader odd;
        ASSERT_TRUE(odd.Open(dir.Write("odd.txt", bytes + "x")));
        // The added byte follows the final CR LF, so it stands on a line of its own as half a code
        // unit and decodes to U+FFFD.
        std::vector<std::string> lines = ReadAll(odd);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().ends_with("\xEF\xBF\xBD"));
    }
}

TEST(TextLines, EndOfFileTestConsumesNothing)
{
    TTextReader reader;
    reader.OpenMemory("a\nb");
    std::string line;
    EXPECT_FALSE(reader.Eof());
    // Asked twice on purpose: if the test took a byte from the input, the "a" would be missing
    // from the next line.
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
    // The lone CR is dropped and joins the runs on either side of it, so three runs give two
    // lines, the second of 600000 characters.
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
    // Eof must not answer true here, or a folder would pass for an empty file. The failure shows
    // in ReadLine, and Close still succeeds after it.
    EXPECT_FALSE(folder.Eof());
    EXPECT_FALSE(folder.ReadLine(line));
    EXPECT_TRUE(folder.Close());

    // A FIFO without a writer neither blocks the open nor the reading.
    const std::string fifo = (dir.Path() / "fifo").string();
    // An ordinary blocking open for reading would wait for a writer and hang the test. Reading a
    // FIFO that has no writer gives zero bytes, which counts as the end of the file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TTextReader pipe;
    ASSERT_TRUE(pipe.Open(fifo));
    EXPECT_TRUE(pipe.Eof());
#endif
}

}  // namespace
}  // namespace subtrak
