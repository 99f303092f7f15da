#include <gtest/gtest.h>

#include <string>

#include "model/Utf8.h"

namespace subtrak {
namespace {

TEST(Utf8, ValidOnlyWhenEverySequenceIsWholeAndShortest)
{
    const struct {
        std::string Bytes;
        bool Valid;
    } cases[] = {
        {"", true},
        {"plain ASCII|second line", true},
        {"P\xC5\x99\xC3\xADli\xC5\xA1", true},         // Příliš
        {"\xE2\x80\xA6 \xF0\x9F\x98\x80", true},       // a three- and a four-byte character
        {"\xF4\x8F\xBF\xBF", true},                    // U+10FFFF, the last
        {"P\xF8\xEDli\x9A", false},                    // Windows-1250
        {"caf\xC3", false},                            // cut off at the end
        {"\xC0\xAF", false},                           // an overlong "/"
        {"\xE0\x9F\xBF", false},                       // an overlong three-byte form
        {"\xED\xA0\x80", false},                       // a surrogate
        {"\xF4\x90\x80\x80", false},                   // above U+10FFFF
        {"\x80", false},                               // a continuation byte alone
        {"\xC3\x28", false},                           // a lead byte without its continuation
        {std::string("a\0b", 3), true},                // NUL is a character like any other
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << ::testing::PrintToString(c.Bytes);
}

TEST(Utf8, PrefixTakesWholeCharacters)
{
    const std::string text = "P\xC5\x99\xF0\x9F\x98\x80x";  // P, ř, a four-byte character, x
    const std::size_t expected[] = {0, 1, 3, 7, 8, 8, 8};
    for (std::size_t count = 0; count < std::size(expected); ++count)
        EXPECT_EQ(Utf8PrefixLength(text, count), expected[count]) << count;
    EXPECT_EQ(Utf8PrefixLength("", 5), 0u);
}

}  // namespace
}  // namespace subtrak
