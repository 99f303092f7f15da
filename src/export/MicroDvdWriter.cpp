#include "export/MicroDvdWriter.h"

#include "export/SubtitleWriter.h"
#include "model/Paths.h"

namespace subtrak {

std::string MicroDvdName(const std::string& fileName)
{
    return std::string(WithoutExtension(fileName)) + ".mDVD";
}

// The texts' bytes are written as they stand, and frames need no rate: the
// encoding and the rate are not asked.
std::string MicroDvdText(const TSubTable& table)
{
    TWriteReport report;
    return SubtitleText(TableSource(table, 0, TEncoding::Windows1250), TWriteOptions{}, report);
}

bool WriteMicroDvd(const TSubTable& table, const std::string& fileName)
{
    TWriteReport report;
    return WriteSubtitles(fileName, TableSource(table, 0, TEncoding::Windows1250), TWriteOptions{}, report);
}

bool SaveMicroDvd(const TSubTable& table, const std::string& fileName, TMessageServices& messages)
{
    if (!WriteMicroDvd(table, fileName)) {
        ReportIoError(messages);
        return false;
    }
    messages.ShowBox("Saved as: " + fileName, "Successful", TBoxKind::Information);
    return true;
}

}  // namespace subtrak
