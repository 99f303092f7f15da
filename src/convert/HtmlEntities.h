// Character references of HTML-like subtitle text, decoded to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace subtrak {

// Decodes every reference in one pass from left to right; what a reference
// becomes is not read again, so '&amp;lt;' gives '&lt;'. Names are taken in
// lower case only, as written in the text:
//   '&amp;' '&lt;' '&gt;' '&quot;' '&apos;'  ->  & < > " '
//   '&nbsp;'                                 ->  a space (code 32)
//   '&lrm;' '&rlm;'                          ->  nothing (direction marks)
//   '&#233;' '&#xE9;' '&#XE9;'               ->  the UTF-8 of that code point
// A numeric reference stands only for 1 to 10FFFF outside the surrogates.
// Anything else, a reference without its ";" included ('&amp', '&AMP;',
// '&copy;', '&#0;', '&#xD800;'), stays as written.
std::string DecodeHtmlEntities(std::string_view text);

}  // namespace subtrak
