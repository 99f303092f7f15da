/*
 * Holds the one TCommandServices that commands reach through CommandServices(). A silent object
 * stands in until another is set, so the reference returned always has an object behind it.
 */
#include "commands/CommandServices.h"

namespace subtrak {

namespace {

class TSilentServices final : public TCommandServices {
public:
    // Calls that show something do nothing, and questions get false or an empty name.
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return {}; }
    void SetFileName(const std::string&) override {}
    bool ShowFpsDialog() override { return false; }
    void EnableSave(bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}
};

TSilentServices Silent;
TCommandServices* Current = &Silent;

}  // namespace

TCommandServices& CommandServices()
{
    return *Current;
}

void SetCommandServices(TCommandServices* services)
{
    // Only the pointer is kept, so the object must outlive its use here; nullptr brings the silent
    // one back.
    Current = services ? services : &Silent;
    SetMessageServices(services);
}

}  // namespace subtrak

#include "commands/ImportCommand.h"

namespace subtrak {

TCommandServices::TSaveAsAnswer TCommandServices::RunSaveAsDialog(const std::string& stem)
{
    // Offers MicroDVD alone and leaves the answer's second member at its default.
    return {RunSaveDialog(MicroDvdFilter, stem + OutputExtension(TOutputType::MicroDvd)), {}};
}

}  // namespace subtrak
