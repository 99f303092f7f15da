/*
 * Copies a subtitle table with all its entries, makes those entries on first access and blanks
 * them on a reset. The inline access in the header comes here only for an index out of range or
 * while the entries do not exist yet.
 */
#include "model/SubTable.h"

#include <stdexcept>

namespace subtrak {

TSubTable::TSubTable(const TSubTable& other)
    : Count(other.Count),
      FileName(other.FileName),
      Marked(other.Marked),
      Cut(other.Cut),
      Entries(other.Entries ? std::make_unique<std::array<TSubLine, MaxSubLines>>(*other.Entries) : nullptr)
{
}

TSubTable& TSubTable::operator=(const TSubTable& other)
{
    // The copy is complete before the move assignment takes it over, so a failed allocation leaves
    // this table as it was.
    if (this != &other)
        *this = TSubTable(other);
    return *this;
}

TSubLine& TSubTable::FirstOrWrongEntry(int index) const
{
    if (index < 1 || index > MaxSubLines)
        throw std::out_of_range("subtitle table index " + std::to_string(index));
    // Fresh entries hold frames 0, not the -1 that Reset writes.
    if (!Entries)
        Entries = std::make_unique<std::array<TSubLine, MaxSubLines>>();
    return (*Entries)[static_cast<std::size_t>(index - 1)];
}

std::span<const TSubLine> TSubTable::First(int count) const
{
    if (count <= 0)
        return {};
    const TSubLine& first = Entry(1);
    Entry(count);  // a count beyond the table throws
    return {&first, static_cast<std::size_t>(count)};
}

void TSubTable::Reset()
{
    for (int i = 1; i <= MaxSubLines; ++i) {
        TSubLine& entry = (*this)[i];
        entry.FromFrame = -1;
        entry.ToFrame = -1;
        entry.FromMs.reset();
        entry.ToMs.reset();
        entry.Text.clear();
        entry.Text.shrink_to_fit();
    }
    Count = 1;
    Marked = Cut = false;
    FileName.clear();
}

}  // namespace subtrak
