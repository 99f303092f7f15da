// SubRip read by its blocks alone, without the second reading by time lines
// that ImportSubRip falls back on after a format error: for the checks that
// the second reading never changes what the reading by blocks accepts.
#pragma once

namespace subtrak {

class TTextReader;
struct TImportTarget;

bool ImportSubRipBlocks(TTextReader& reader, TImportTarget& target);

}  // namespace subtrak
