// Deciding which subtitle format a file holds, from its first significant
// lines, before anything is imported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "importers/Formats.h"

namespace subtrak {

class TTextReader;

inline constexpr int SampleSlots = 50;

// The pure decision over the sampled lines (at most 50 accepted lines, in
// file order) and the evidence sample (the first 50 lines that are not
// empty, none dropped, the file's last line included).
TSubFormat RecognizeSample(const std::vector<std::string>& sample, const std::vector<std::string>& evidence = {});

// Opens the file, takes both samples, closes it and decides.
// On a failure to open or read it shows the I/O error box and returns
// sfUnrecognized; the caller cannot tell that from an unrecognised file.
TSubFormat RecognizeFormat(const std::string& fileName);
// The same over an open reader (bytes in memory, say), which it closes.
TSubFormat RecognizeFormat(TTextReader& reader);

}  // namespace subtrak
