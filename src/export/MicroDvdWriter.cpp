#include "export/MicroDvdWriter.h"

#include "export/SubtitleWriter.h"
#include "model/MessageServices.h"
#include "model/Paths.h"

namespace subtrak {

std::string MicroDvdName(const std::string& fileName)
{
    return std::string(WithoutExtension(fileName)) + ".mDVD";
}

std::string MicroDvdText()
{
    TWriteReport report;
    return SubtitleText(TableSource(TEncoding::Windows1250), TWriteOptions{}, report);
}

bool WriteMicroDvd(const std::string& fileName)
{
    // The texts' bytes are written as they stand: their encoding is not asked.
    TWriteReport report;
    return WriteSubtitles(fileName, TableSource(TEncoding::Windows1250), TWriteOptions{}, report);
}

bool SaveMicroDvd(const std::string& fileName)
{
    if (!WriteMicroDvd(fileName)) {
        ReportIoError();
        return false;
    }
    MessageBox("Saved as: " + fileName, "Successful", TBoxKind::Information);
    return true;
}

}  // namespace subtrak
