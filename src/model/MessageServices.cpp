/*
 * Keeps status texts and boxes in one ordered record, replays them through other services on
 * request, and words the I/O error box.
 */
#include "model/MessageServices.h"

namespace subtrak {

void THeldMessages::SetStatusText(const std::string& text)
{
    Record.push_back({false, text, {}, TBoxKind::Information});
}

bool THeldMessages::ShowBox(const std::string& text, const std::string& caption, TBoxKind kind)
{
    Record.push_back({true, text, caption, kind});
    return kind == TBoxKind::Question && Answer == TAnswer::Yes;
}

// The record is left as it is, so a second call shows everything again.
void THeldMessages::Show(TMessageServices& services) const
{
    ShowHeldMessages(Record, services);
}

void ShowHeldMessages(const std::vector<THeldMessage>& messages, TMessageServices& services)
{
    for (const THeldMessage& held : messages) {
        // The answer to a replayed question is dropped and changes nothing.
        if (held.IsBox)
            services.ShowBox(held.Text, held.Caption, held.Kind);
        else
            services.SetStatusText(held.Text);
    }
}

const char* const IoErrorText = "Something has gone wrong!";

void ReportIoError(TMessageServices& messages)
{
    messages.ShowBox(IoErrorText, "I/O Error", TBoxKind::Error);
}

}  // namespace subtrak
