// Who made the program and where to reach them: the one place these appear,
// shown by the about box and the start-up notice.
#pragma once

#include <wx/translation.h>

namespace subtrak {

// The credit is words, shown in the window's language.
inline constexpr const char* MakerCredit = wxTRANSLATE("Written by the subtrak developers");
inline constexpr const char* MakerEmail = "subtrak@example.org";
inline constexpr const char* MakerWeb = "https://subtrak.example.org";
// The application id, the web address reversed: the name of the installed
// menu entry, icon and AppStream data.
inline constexpr const char* AppIconName = "org.example.subtrak";

}  // namespace subtrak
