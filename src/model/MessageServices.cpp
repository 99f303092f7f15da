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

THeldMessages::THeldMessages() : Replaced(Current)
{
    Current = this;
}

THeldMessages::~THeldMessages()
{
    Release();
}

void THeldMessages::SetStatusText(const std::string& text)
{
    Record.push_back({false, text, {}, TBoxKind::Information});
}

bool THeldMessages::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    Record.push_back({true, text, caption, kind});
    return false;
}

void THeldMessages::Release()
{
    // Holders are released in the reverse order of their making, so the one
    // installed is this one.
    if (Holding)
        Current = Replaced;
    Holding = false;
}

void THeldMessages::Replay()
{
    Release();
    for (const THeld& held : Record) {
        if (held.IsBox)
            MessageBox(held.Text, held.Caption, held.Kind);
        else
            ShowStatus(held.Text);
    }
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
