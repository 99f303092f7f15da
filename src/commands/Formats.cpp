#include "commands/Formats.h"

#include <array>

#include "importers/Importers.h"

namespace subtrak {

namespace {

const std::array<TFormatInfo, 11> Formats = {{
    {sfMicroDvd, "mDVD", false, nullptr},
    {sfAqTitle, "AQTitle", false, ImportAqTitle},
    {sfSubRip, "SubRip", true, ImportSubRip},
    {sfSubViewer, "SubViewer", true, ImportSubViewer},
    {sfSsa, "Sub Station Alpha", true, ImportSsa},
    {sfSami, "Sami", true, ImportSami},
    {sfTmPlayer, "TMPlayer", true, ImportTmPlayer},
    {sfQtText, "QTtext", true, ImportQtText},
    {sfRealText, "RealText", true, ImportRealText},
    {sfJacoSub, "JACOsub", true, ImportJacoSub},
    {sfAdvancedSsa, "Advanced Sub Station Alpha", true, ImportAdvancedSsa},
}};

}  // namespace

const TFormatInfo* FindFormat(TSubFormat code)
{
    if (code < 0 || code >= static_cast<TSubFormat>(Formats.size()))
        return nullptr;
    return &Formats[static_cast<std::size_t>(code)];
}

}  // namespace subtrak
