// The font of every window and control.
#pragma once

#include <wx/font.h>

namespace subtrak {

// A small sans at 8 points, about 11 pixels high at 96 dots per inch, so
// that the fixed pixel layouts hold.
inline wxFont WindowFont()
{
    return wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
}

}  // namespace subtrak
