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

// What recognising a file gave: its format, or sfUnrecognized, and whether
// that is because the file could not be opened or read to the end of its
// samples (the caller shows the I/O error box for that).
struct TRecognition {
    TSubFormat Format = sfUnrecognized;
    bool ReadFailed = false;
};

// Opens the file, takes both samples, closes it and decides.
TRecognition RecognizeFile(const std::string& fileName);
// The same over an open reader (bytes in memory, say), which it closes.
TRecognition RecognizeReader(TTextReader& reader);

// The format alone, a file that cannot be read being none.
TSubFormat RecognizeFormat(const std::string& fileName);
TSubFormat RecognizeFormat(TTextReader& reader);

}  // namespace subtrak
