// The clean-up's portable code, which machines with vector units never run
// on their own, put through the same tests: the clean-up is built here once
// more without its vector code and under other names, and the tests are
// built again against those names (their test suites are renamed with them).
#define SUBTRAK_CLEANUP_PORTABLE
#define TrimSpaces PortableTrimSpaces
#define MarkLineBreaks PortableMarkLineBreaks
#define StripHtml PortableStripHtml
#define StripBraces PortableStripBraces
#define StripTags PortableStripTags
#define TextCleanup PortableTextCleanup

#include "convert/TextCleanup.cpp"

#include "TextCleanupTest.cpp"
