// Deciding which subtitle format a file holds, from its first significant
// lines, before anything is imported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace subtrak {

// Format codes. Every negative code means "not recognised".
using TSubFormat = int;
inline constexpr TSubFormat sfUnrecognized = -1;
inline constexpr TSubFormat sfMicroDvd = 0;
inline constexpr TSubFormat sfAqTitle = 1;
inline constexpr TSubFormat sfSubRip = 2;
inline constexpr TSubFormat sfSubViewer = 3;
inline constexpr TSubFormat sfSsa = 4;
inline constexpr TSubFormat sfSami = 5;
inline constexpr TSubFormat sfTmPlayer = 6;
inline constexpr TSubFormat sfQtText = 7;
inline constexpr TSubFormat sfRealText = 8;
inline constexpr TSubFormat sfJacoSub = 9;
inline constexpr TSubFormat sfAdvancedSsa = 10;

inline constexpr int SampleSlots = 50;

// The pure decision over the sampled lines (at most 50, in file order).
TSubFormat RecognizeSample(const std::vector<std::string>& sample);

// Opens the file, samples up to 50 accepted lines, closes it and decides.
// On a failure to open or read it shows the I/O error box and returns
// sfUnrecognized; the caller cannot tell that from an unrecognised file.
TSubFormat RecognizeFormat(const std::string& fileName);

}  // namespace subtrak
