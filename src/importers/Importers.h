// One importer per input format. Each reads the whole file by its format's
// rules into the subtitle table (which the caller has reset), sets
// SubLineCount, and returns true, or reports its failure to the user itself
// and returns false. All but ImportAqTitle convert times at Fps.
#pragma once

#include <string>

namespace subtrak {

bool ImportSubRip(const std::string& fileName);
bool ImportSubViewer(const std::string& fileName);
bool ImportAqTitle(const std::string& fileName);
bool ImportTmPlayer(const std::string& fileName);
bool ImportQtText(const std::string& fileName);
bool ImportSsa(const std::string& fileName);
bool ImportSami(const std::string& fileName);
bool ImportRealText(const std::string& fileName);
bool ImportJacoSub(const std::string& fileName);
bool ImportAdvancedSsa(const std::string& fileName);

}  // namespace subtrak
