#include "convert/TextCleanup.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "LiteralCleanup.h"
#include "model/Strings.h"

namespace subtrak {
namespace {

using testing::LiteralMarkLineBreaks;
using testing::LiteralStripBraces;
using testing::LiteralStripHtml;
using testing::LiteralTrim;

struct TCase {
    std::string_view Text;
    std::string_view Expected;
};

TEST(TrimSpaces, RemovesOnlyCode32AtBothEnds)
{
    const TCase cases[] = {
        {"", ""},
        {"   ", ""},            // spaces only become empty
        {"  a  b  ", "a  b"},   // inner blanks stay
        {"\ta ", "\ta"},        // a tab is not a space
        {"\xA0x\xA0", "\xA0x\xA0"},  // nor is a non-breaking space
        {" a\r ", "a\r"},
        {"x", "x"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TrimSpaces(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(TrimSpaces, LongRunsOfSpacesOfEveryLength)
{
    for (std::size_t leading = 0; leading <= 17; ++leading) {
        for (std::size_t trailing = 0; trailing <= 17; ++trailing) {
            const std::string text = std::string(leading, ' ') + "a  b" + std::string(trailing, ' ');
            EXPECT_EQ(TrimSpaces(text), "a  b") << leading << " + " << trailing;
        }
        EXPECT_EQ(TrimSpaces(std::string(leading, ' ')), "");
    }
}

TEST(MarkLineBreaks, ReplacesEveryMarkerInAnyCaseAndNothingElse)
{
    const TCase cases[] = {
        {"", ""},
        {"One[BR]Two<br>Three\\nFour", "One|Two|Three|Four"},
        {"a\\Nb", "a|b"},
        {"[br][br]", "||"},
        {"[Br]<bR>[CR]<cr>\\N", "|||||"},
        {" a[cr]b ", " a|b "},  // not trimmed
        // Markers are found in a fixed order rather than left to right; the
        // outcome is still every marker replaced where it stands.
        {"<cr>x\\ny[cr]z<br>w[br]", "|x|y|z|w|"},
        {"[b[br]r]", "[b|r]"},  // the "|" joins nothing into a new marker
        {"\\\\n", "\\|"},       // the second backslash starts the marker
        // Not markers.
        {"x<br/>y", "x<br/>y"},
        {"<br >[ br ][b]\\x", "<br >[ br ][b]\\x"},
        {"[br", "[br"},
        {"<cr", "<cr"},
        {"trailing\\", "trailing\\"},
        {"[br>", "[br>"},  // brackets of two kinds do not pair
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MarkLineBreaks(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(StripHtml, RemovesTagsWhileTheFirstCloserFollowsTheFirstOpener)
{
    const TCase cases[] = {
        {"", ""},
        {"<i>Hello</i> <b>world</b>", "Hello world"},
        {"1 > 0 <i>x</i>", "1 > 0 <i>x</i>"},  // first ">" before first "<": all tags stay
        {"a > b", "a > b"},
        {" a > b ", "a > b"},                  // still trimmed
        {"x<a<b>y>z", "xy>z"},                  // a tag runs to the first ">"
        {"<a>b<c", "b<c"},                      // an opener without a closer stays
        {"<font color=red>  Hi  </font>", "Hi"},
        {"<<>>", ">"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StripHtml(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(StripHtml, DecodesThreeEntitiesOnceEachInTheOrderNbspQuotAmp)
{
    const TCase cases[] = {
        {"Tom &amp; Jerry &amp; Co", "Tom & Jerry &amp; Co"},
        {"&NBSP;Hi", "Hi"},                   // the decoded space is trimmed
        {"&amp;quot;", "&quot;"},             // quot was looked for before amp made one
        {"&amp;amp;", "&amp;"},
        {"&Quot;a&quot;", "\"a&quot;"},
        {"a&nbsp;&nbsp;b", "a &nbsp;b"},
        {"&quot;&amp;&nbsp;!", "\"& !"},
        {"&lt;b&gt; &#65; &apos;", "&lt;b&gt; &#65; &apos;"},  // no other entity
        {"&nb<x>sp;A", "A"},                  // tags go first, so they can join an entity
        {"&amp &nbsp &quot", "&amp &nbsp &quot"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StripHtml(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(StripBraces, RemovesGroupsWhileTheFirstCloserFollowsTheFirstOpener)
{
    const TCase cases[] = {
        {"", ""},
        {"{\\i1}Hello{\\i0}", "Hello"},
        {"{y:i}  text", "text"},
        {"{a{b}c}d", "c}d"},
        {"a}b{c}", "a}b{c}"},
        {"x}", "x}"},
        {"{a}{b}c", "c"},
        {"{unclosed", "{unclosed"},
        {" {x} y ", "y"},
        {"&amp;", "&amp;"},  // no entities here
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StripBraces(c.Text), c.Expected) << '"' << c.Text << '"';
}

// Short texts over the characters the rules look at, with whole markers,
// tags and entities mixed in so that they actually occur.
class TTextGenerator {
public:
    // A text of up to `maxPieces` pieces.
    std::string Next(std::size_t maxPieces)
    {
        static const std::vector<std::string_view> pieces = {
            "<", ">", "{", "}", "[", "]", "\\", " ", "&", ";", "b", "r", "c", "n", "N", "B", "R", "a", "m", "p",
            "q", "u", "o", "t", "s", "A", "Q", "x", "|", "<br>", "<BR>", "[br]", "[Cr]", "<cr>", "\\n", "\\N",
            "<i>", "</i>", "{\\i1}", "{b}", "&amp;", "&AMP;", "&nbsp;", "&NbSp;", "&quot;", "&quOt;", "&amp",
            "nbsp;", "quot;", "amp;", "&nb", "sp;",
        };
        std::uniform_int_distribution<std::size_t> count(0, maxPieces);
        std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
        std::string text;
        for (std::size_t i = count(Random); i > 0; --i)
            text += pieces[pick(Random)];
        return text;
    }

private:
    std::mt19937 Random{20240611};
};

void ExpectSameAsLiteral(const std::string& text)
{
    ASSERT_EQ(MarkLineBreaks(text), LiteralMarkLineBreaks(text)) << '"' << text << '"';
    ASSERT_EQ(StripHtml(text), LiteralStripHtml(text)) << '"' << text << '"';
    ASSERT_EQ(StripBraces(text), LiteralStripBraces(text)) << '"' << text << '"';
    ASSERT_EQ(TrimSpaces(text), LiteralTrim(text)) << '"' << text << '"';
    // The same work done in the text's own memory, as the importers chain it.
    ASSERT_EQ(MarkLineBreaks(std::string(text)), LiteralMarkLineBreaks(text)) << '"' << text << '"';
    ASSERT_EQ(StripHtml(std::string(text)), LiteralStripHtml(text)) << '"' << text << '"';
    ASSERT_EQ(StripBraces(std::string(text)), LiteralStripBraces(text)) << '"' << text << '"';
    ASSERT_EQ(TrimSpaces(std::string(text)), LiteralTrim(text)) << '"' << text << '"';
}

TEST(TextCleanup, OnePassGivesWhatTheLiteralRulesGive)
{
    TTextGenerator generator;
    // Many short texts, where the pieces meet in every way...
    for (int i = 0; i < 100000 && !HasFatalFailure(); ++i)
        ExpectSameAsLiteral(generator.Next(16));
    // ...and some long ones, where the scans run over many words.
    for (int i = 0; i < 500 && !HasFatalFailure(); ++i)
        ExpectSameAsLiteral(generator.Next(400));
}

}  // namespace
}  // namespace subtrak
