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

THeldMessages::THeldMessages(TAnswer answer) : Replaced(Current), Answer(answer)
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
    return kind == TBoxKind::Question && Answer == TAnswer::Yes;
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
    ShowHeldMessages(Record, *Current);
}

void ShowHeldMessages(const std::vector<THeldMessage>& messages, TMessageServices& services)
{
    for (const THeldMessage& held : messages) {
        if (held.IsBox)
            services.ShowBox(held.Text, held.Caption, held.Kind);
        else
            services.SetStatusText(held.Text);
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
