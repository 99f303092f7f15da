// One importer per input format. Each reads the whole file by its format's
// rules into the subtitle table (which the caller has reset), sets
// SubLineCount, and returns true, or reports its failure to the user itself
// and returns false. All but ImportAqTitle convert times at Fps. Each reads
// a file by name or an open reader (bytes in memory, say), which it closes.
#pragma once

#include <string>

namespace subtrak {

class TTextReader;

bool ImportSubRip(const std::string& fileName);
bool ImportSubRip(TTextReader& reader);
// SubRip read by its blocks alone, without the second reading by time lines
// that ImportSubRip falls back on after a format error: for the checks that
// the second reading never changes what the reading by blocks accepts.
bool ImportSubRipBlocks(TTextReader& reader);
bool ImportSubViewer(const std::string& fileName);
bool ImportSubViewer(TTextReader& reader);
bool ImportAqTitle(const std::string& fileName);
bool ImportAqTitle(TTextReader& reader);
bool ImportTmPlayer(const std::string& fileName);
bool ImportTmPlayer(TTextReader& reader);
bool ImportQtText(const std::string& fileName);
bool ImportQtText(TTextReader& reader);
bool ImportSsa(const std::string& fileName);
bool ImportSsa(TTextReader& reader);
bool ImportSami(const std::string& fileName);
bool ImportSami(TTextReader& reader);
bool ImportRealText(const std::string& fileName);
bool ImportRealText(TTextReader& reader);
bool ImportJacoSub(const std::string& fileName);
bool ImportJacoSub(TTextReader& reader);
bool ImportWebVtt(const std::string& fileName);
bool ImportWebVtt(TTextReader& reader);
bool ImportAdvancedSsa(const std::string& fileName);
bool ImportAdvancedSsa(TTextReader& reader);

}  // namespace subtrak
