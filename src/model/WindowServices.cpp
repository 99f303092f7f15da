/*
 * Forwards status texts and message boxes to whichever window services are installed. A built-in
 * object that does nothing and answers false stands in until then, so callers need no null check.
 */
#include "model/WindowServices.h"

namespace subtrak {

namespace {

class TSilentServices final : public TWindowServices {
public:
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
    bool RunOpenDialog(const std::string&) override { return false; }
    std::string FileName() override { return {}; }
    bool ShowFpsDialog() override { return false; }
    void EnableSave(bool) override {}
    bool HasGrid() const override { return false; }
    void GridSetRowCount(int) override {}
    void GridSetCell(int, int, const std::string&) override {}
    void GridFitColumns() override {}
};

TSilentServices Silent;
TWindowServices* Current = &Silent;

}  // namespace

TWindowServices& WindowServices()
{
    return *Current;
}

void SetWindowServices(TWindowServices* services)
{
    // Only the pointer is kept, so the caller owns the object and must keep it alive until
    // another, or nullptr, is set.
    Current = services ? services : &Silent;
}

void ShowStatus(const std::string& text)
{
    Current->SetStatusText(text);
}

bool MessageBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    return Current->ShowBox(text, caption, kind);
}

void ReportIoError()
{
    // The answer is dropped, since an error box offers only OK.
    MessageBox("Something has gone wrong!", "I/O Error", TBoxKind::Error);
}

}  // namespace subtrak
