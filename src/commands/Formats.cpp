/*
 * Keeps the import formats in a constant table and finds a row by its code. The code serves
 * directly as the index, so the order of rows matters, and a check at compile time holds them to
 * it.
 */
#include "commands/Formats.h"

#include <array>

#include "importers/Importers.h"

namespace subtrak {

namespace {

// Indexed by code: a row's code is its place, checked below.
constexpr std::array<TFormatInfo, sfLastFormat + 1> Formats = {{
    {sfMicroDvd, "mDVD", false, nullptr},
    {sfAqTitle, "AQTitle", false, ImportAqTitle, ImportAqTitle},
    {sfSubRip, "SubRip", true, ImportSubRip, ImportSubRip},
    {sfSubViewer, "SubViewer", true, ImportSubViewer, ImportSubViewer},
    {sfSsa, "Sub Station Alpha", true, ImportSsa, ImportSsa},
    {sfSami, "Sami", true, ImportSami, ImportSami},
    {sfTmPlayer, "TMPlayer", true, ImportTmPlayer, ImportTmPlayer},
    {sfQtText, "QTtext", true, ImportQtText, ImportQtText},
    {sfRealText, "RealText", true, ImportRealText, ImportRealText},
    {sfJacoSub, "JACOsub", true, ImportJacoSub, ImportJacoSub},
    {sfAdvancedSsa, "Advanced Sub Station Alpha", true, ImportAdvancedSsa, ImportAdvancedSsa},
    {sfWebVtt, "WebVTT", true, ImportWebVtt, ImportWebVtt},
}};

// A row out of place would give FindFormat another format's importer. A row left out is caught
// too: the array's last element is then zeroed, and its code 0 differs from its place.
constexpr bool CodesArePlaces()
{
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (Formats[i].Code != static_cast<TSubFormat>(i))
            return false;
    return true;
}
static_assert(CodesArePlaces(), "each row of the format table must stand at the place of its code");

}  // namespace

const TFormatInfo* FindFormat(TSubFormat code)
{
    // Both bounds are tested before the cast, which would turn a negative code into a huge index.
    if (code < 0 || code >= static_cast<TSubFormat>(Formats.size()))
        return nullptr;
    return &Formats[static_cast<std::size_t>(code)];
}

}  // namespace subtrak
