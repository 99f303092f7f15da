// The table of formats the import command works from: the name its messages
// show, whether a frame rate is asked for, and the importer to run.
#pragma once

#include <string>

#include "recognize/Recognizer.h"

namespace subtrak {

using TImporter = bool (*)(const std::string& fileName);

struct TFormatInfo {
    TSubFormat Code;
    const char* Name;     // as the messages show it: "SubRip", "mDVD"...
    bool AsksFrameRate;   // every format with times; AQTitle gives frames
    TImporter Import;     // nullptr for MicroDVD, which needs no import
};

// The entry of a recognised format (0..10), nullptr for any other code.
const TFormatInfo* FindFormat(TSubFormat code);

}  // namespace subtrak
