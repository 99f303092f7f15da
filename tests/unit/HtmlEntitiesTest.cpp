#include <gtest/gtest.h>

#include "convert/HtmlEntities.h"

namespace subtrak {
namespace {

struct TEntityCase {
    const char* Text;
    const char* Decoded;
};

TEST(HtmlEntities, DecodesEveryReferenceOnceFromLeftToRight)
{
    const TEntityCase cases[] = {
        {"Tom &amp; Jerry &amp; Co", "Tom & Jerry & Co"},  // every occurrence
        {"&lt;i&gt;", "<i>"},
        {"&quot;a&apos;", "\"a'"},
        {"a&nbsp;b", "a b"},
        {"a&lrm;b&rlm;c", "abc"},                  // direction marks go
        {"&amp;lt;", "&lt;"},                      // what a reference gives is not read again
        {"&&amp;", "&&"},
        {"&AMP; &Lt;", "&AMP; &Lt;"},              // names in lower case only
        {"&amp &lt", "&amp &lt"},                  // no ";": as written
        {"&copy; &notin;", "&copy; &notin;"},      // names not in the list
        {"&#32;&#x20;&#X20;", "   "},
        {"&#233;&#x10D;&#x20AC;&#x1F600;", "\xC3\xA9\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},        // the last code point
        {"&#x110000; &#0; &#xD800; &#xDFFF;", "&#x110000; &#0; &#xD800; &#xDFFF;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},  // no overflow into range
        {"&#; &#x; &#12 &#1a;", "&#; &#x; &#12 &#1a;"},
        {"&; & &1 &<", "&; & &1 &<"},
        {"", ""},
    };
    for (const TEntityCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DecodeHtmlEntities(c.Text), c.Decoded);
    }
}

}  // namespace
}  // namespace subtrak
