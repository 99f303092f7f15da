#include "WindowTestSupport.h"

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "model/SubTable.h"
#include "commands/CommandServices.h"

namespace subtrak::test {

void Flush()
{
    for (int i = 0; i < 3; ++i) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

void Click(wxButton* button)
{
    ASSERT_TRUE(button->IsEnabled()) << "a disabled button cannot be clicked";
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
}

namespace {

bool AnyTopLevelShown()
{
    for (const wxWindow* window : wxTopLevelWindows)
        if (window->IsShown())
            return true;
    return false;
}

}  // namespace

TExpectBox::TExpectBox(std::string caption, int answer, TSeenBox* seen)
    : Caption(std::move(caption)), Answer(answer), Seen(seen)
{
    m_description = "message box \"" + wxString::FromUTF8(Caption) + "\"";
}

int TExpectBox::OnInvoked(wxMessageDialog* box) const
{
    EXPECT_EQ(std::string(box->GetCaption().utf8_str()), Caption) << "message: " << box->GetMessage();
    if (Seen) {
        Seen->Message = box->GetMessage().utf8_str();
        Seen->Caption = box->GetCaption().utf8_str();
        Seen->Style = box->GetMessageDialogStyle();
        Seen->Parent = box->GetParent();
        Seen->AnyWindowShown = AnyTopLevelShown();
    }
    return Answer;
}

TExpectFileDialog::TExpectFileDialog(wxString path, TSeenFileDialog* seen, std::function<void(wxFileDialog&)> act)
    : Path(std::move(path)), Seen(seen), Act(std::move(act))
{
    m_description = "open-file dialog";
}

int TExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    if (Seen) {
        Seen->Directory = dialog->GetDirectory();
        Seen->Filename = dialog->GetFilename();
        Seen->Wildcard = dialog->GetWildcard();
        Seen->FilterIndex = dialog->GetFilterIndex();
        Seen->Style = dialog->GetWindowStyle();
    }
    if (Act)
        Act(*dialog);
    if (Path.empty())
        return wxID_CANCEL;
    dialog->SetPath(Path);
    return wxID_OK;
}

class TModalScript::TStepTimer : public wxTimer {
public:
    explicit TStepTimer(std::vector<std::function<void()>> steps) : Steps(std::move(steps)) {}

    void Notify() override
    {
        if (Next >= Steps.size()) {
            Stop();
            return;
        }
        // A step may start a nested loop of its own; the next one waits.
        const std::size_t step = Next++;
        Steps[step]();
        if (Next >= Steps.size())
            Stop();
    }

    bool Finished() const { return Next >= Steps.size(); }

private:
    std::vector<std::function<void()>> Steps;
    std::size_t Next = 0;
};

namespace {

class TWatchdog : public wxTimer {
public:
    explicit TWatchdog(std::shared_ptr<bool> timedOut) : TimedOut(std::move(timedOut)) {}

    void Notify() override
    {
        *TimedOut = true;
        bool ended = false;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal()) {
                dialog->EndModal(wxID_CANCEL);
                ended = true;
            }
        }
        if (!ended) {
            // A native box or a lost loop: nothing left to end it from here.
            std::fprintf(stderr, "watchdog: a modal loop hangs and cannot be ended; aborting\n");
            std::abort();
        }
    }

private:
    std::shared_ptr<bool> TimedOut;
};

}  // namespace

TModalScript::TModalScript(std::vector<std::function<void()>> steps, int stepMs, int watchdogMs)
    : Steps(std::make_unique<TStepTimer>(std::move(steps))), Watchdog(std::make_unique<TWatchdog>(TimedOutFlag))
{
    Steps->Start(stepMs);
    Watchdog->StartOnce(watchdogMs);
}

TModalScript::~TModalScript()
{
    Steps->Stop();
    Watchdog->Stop();
}

bool TModalScript::Finished() const
{
    return Steps->Finished();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        Flush();
        wxMilliSleep(5);
    }
    return done();
}

wxPoint ScreenCentre(const wxWindow* window)
{
    const wxSize size = window->GetSize();
    return window->GetScreenPosition() + wxPoint(size.GetWidth() / 2, size.GetHeight() / 2);
}

void TWindowsTest::SetUp()
{
    ResetSubLines();
    SubLineCount = 0;
    Fps = 0;
    FpsNote.clear();

    wxTEST_DIALOG(Form1 = new TForm1(), TExpectBox("Notice", wxID_OK, &Notice));
    Form1Alive = Form1;
    Form2 = new TForm2(Form1);
    Services = std::make_unique<TWxServices>(*Form1, *Form2);
    SetCommandServices(Services.get());
    SetFilmReader(&Films);
}

void TWindowsTest::TearDown()
{
    SetCommandServices(nullptr);
    SetFilmReader(nullptr);
    if (Form1Alive)
        Form1->Destroy();
    Flush();
    Services.reset();
}

}  // namespace subtrak::test
