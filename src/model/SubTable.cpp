#include "model/SubTable.h"

#include <stdexcept>

namespace subtrak {

TSubLines SubLines;
int SubLineCount = 0;
double Fps = 0;
std::string FpsNote;
std::string SubFileName;

TSubLine& TSubLines::FirstOrWrongEntry(int index) const
{
    if (index < 1 || index > MaxSubLines)
        throw std::out_of_range("subtitle table index " + std::to_string(index));
    if (!Entries)
        Entries = std::make_unique<std::array<TSubLine, MaxSubLines>>();
    return (*Entries)[static_cast<std::size_t>(index - 1)];
}

void ResetSubLines()
{
    for (int i = 1; i <= MaxSubLines; ++i) {
        TSubLine& entry = SubLines[i];
        entry.FromFrame = -1;
        entry.ToFrame.reset();
        entry.Text.clear();
        entry.Text.shrink_to_fit();
    }
    SubLineCount = 1;
    SubLines.Marked = SubLines.Cut = false;
    SubFileName.clear();
}

}  // namespace subtrak
