#include "model/MessageServices.h"

namespace subtrak {

namespace {

class TSilentMessages final : public TMessageServices {
public:
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
};

TSilentMessages Silent;
TMessageServices* Current = &Silent;

}  // namespace

TMessageServices& MessageServices()
{
    return *Current;
}

void SetMessageServices(TMessageServices* services)
{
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
    MessageBox("Something has gone wrong!", "I/O Error", TBoxKind::Error);
}

}  // namespace subtrak
