/*
 * Stands in for a person at the program's windows. An expected box or dialog is answered inside
 * OnInvoked, which copies out what was shown and returns a button id without a modal loop; a real
 * modal loop is instead driven by a step timer, with a second, one-shot timer to end it. Flush is
 * the base of the waiting helpers: WaitUntil repeats it until a condition holds. The X11 queries
 * go through functions looked up by name and give false or an empty value when a lookup fails. The
 * fixture builds the windows before the services that refer to them and releases them in the
 * opposite order.
 */
#include "WindowTestSupport.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>


namespace subtrak::test {

void Flush()
{
    // One round can queue work for the next, such as an idle handler that posts an event, so a
    // single pass could return with work still waiting.
    for (int i = 0; i < 3; ++i) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

void Click(wxButton* button)
{
    // ASSERT_TRUE returns from Click alone: the test is marked failed, but its next lines still
    // run.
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
    // Reads the member, since the parameter has been moved from by now.
    m_description = "message box \"" + wxString::FromUTF8(Caption) + "\"";
}

int TExpectBox::OnInvoked(wxMessageDialog* box) const
{
    // EXPECT rather than ASSERT, because a wrong caption must still give the calling program code
    // an answer to go on with.
    EXPECT_EQ(std::string(box->GetCaption().utf8_str()), Caption) << "message: " << box->GetMessage();
    if (Seen) {
        Seen->Message = box->GetMessage().utf8_str();
        Seen->Caption = box->GetCaption().utf8_str();
        Seen->Style = box->GetMessageDialogStyle();
        Seen->Parent = box->GetParent();
        // The expectation answers before the box is displayed, so the box does not count itself
        // here.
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
    // Recorded before Act runs, so Seen holds what the program set up and not what the test then
    // changed.
    if (Seen) {
        Seen->Title = dialog->GetMessage();
        Seen->Directory = dialog->GetDirectory();
        Seen->Filename = dialog->GetFilename();
        Seen->Wildcard = dialog->GetWildcard();
        Seen->FilterIndex = dialog->GetFilterIndex();
        Seen->Style = dialog->GetWindowStyle();
    }
    if (Act)
        Act(*dialog);
    // Act has run by now even when the dialog is to be cancelled.
    if (Path.empty())
        return wxID_CANCEL;
    dialog->SetPath(Path);
    return wxID_OK;
}

class TModalScript::TStepTimer : public wxTimer {
public:
    TStepTimer(std::vector<std::function<void()>> steps, std::function<bool()> ready)
        : Steps(std::move(steps)), Ready(std::move(ready))
    {
    }

    void Notify() override
    {
        // Reached with an empty list of steps, which would otherwise index past the end below.
        if (Next >= Steps.size()) {
            Stop();
            return;
        }
        if (Next == 0 && Ready && !Ready())
            return;  // asked again at the next tick, until the watchdog
        // A step may start a nested loop of its own; the next one waits.
        const std::size_t step = Next++;
        // Next has already moved on, so no step can run twice, and Finished() turns true when the
        // last step starts, not when it returns.
        Steps[step]();
        if (Next >= Steps.size())
            Stop();
    }

    bool Finished() const { return Next >= Steps.size(); }

private:
    std::vector<std::function<void()>> Steps;
    std::function<bool()> Ready;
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
                // Nested dialogs are all ended in this one firing; each ShowModal then returns
                // wxID_CANCEL to its caller.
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

TModalScript::TModalScript(std::vector<std::function<void()>> steps, std::function<bool()> ready, int stepMs,
                           int watchdogMs)
    : Steps(std::make_unique<TStepTimer>(std::move(steps), std::move(ready))),
      Watchdog(std::make_unique<TWatchdog>(TimedOutFlag))
{
    // Both timers tick only while an event loop runs, so the script is created before the call
    // that blocks in the modal loop. With the defaults, 8000 ms at 80 ms a step leaves about 100
    // ticks, those spent waiting for `ready` included.
    Steps->Start(stepMs);
    Watchdog->StartOnce(watchdogMs);
}

// Defined here because the unique_ptr needs the complete TStepTimer, which the header only
// declares.
TModalScript::~TModalScript()
{
    Steps->Stop();
    Watchdog->Stop();
}

bool TModalScript::Finished() const
{
    return Steps->Finished();
}

// `done` is called repeatedly, so it must bear being asked again. With a timeout of 0 no events
// are processed and the present state is returned.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        Flush();
        wxMilliSleep(5);
    }
    // Asked once more, since the last Flush may have met the condition just as the time ran out.
    return done();
}

// Whether the X server has mapped the top-level window of `window`: GDK
// clears a window's "withdrawn" state when the server says it is mapped.
// wx's IsShownOnScreen says only that Show was called. GTK is looked up at
// run time (wx has it loaded already) rather than compiled against.
bool IsOnScreen(const wxWindow* window)
{
    using TWindowOf = void* (*)(void*);
    using TStateOf = int (*)(void*);
    static const auto windowOf = reinterpret_cast<TWindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto stateOf = reinterpret_cast<TStateOf>(dlsym(RTLD_DEFAULT, "gdk_window_get_state"));
    constexpr int Withdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    if (!windowOf || !stateOf || !top || !top->IsShownOnScreen())
        return false;
    void* gdkWindow = windowOf(top->GetHandle());
    // Only the lowest bit is tested: a state of 4 counts as mapped, 5 does not. The GDK window is
    // null until the widget is realized.
    return gdkWindow && !(stateOf(gdkWindow) & Withdrawn);
}

wxSize SizeOnScreen(const wxWindow* window)
{
    using TWindowOf = void* (*)(void*);
    using TExtent = int (*)(void*);
    static const auto windowOf = reinterpret_cast<TWindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto widthOf = reinterpret_cast<TExtent>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto heightOf = reinterpret_cast<TExtent>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    if (!windowOf || !widthOf || !heightOf || !top)
        return {};
    void* gdkWindow = windowOf(top->GetHandle());
    return gdkWindow ? wxSize(widthOf(gdkWindow), heightOf(gdkWindow)) : wxSize();
}

std::vector<long> FrameExtents(const wxWindow* window)
{
    using TWindowOf = void* (*)(void*);
    using TXid = unsigned long (*)(void*);
    using TDisplay = void* (*)();
    using TIntern = unsigned long (*)(void*, const char*, int);
    using TProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*,
                              int*, unsigned long*, unsigned long*, unsigned char**);
    using TFree = int (*)(void*);
    static const auto windowOf = reinterpret_cast<TWindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto xidOf = reinterpret_cast<TXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    static const auto display = reinterpret_cast<TDisplay>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static const auto intern = reinterpret_cast<TIntern>(dlsym(RTLD_DEFAULT, "XInternAtom"));
    static const auto property = reinterpret_cast<TProperty>(dlsym(RTLD_DEFAULT, "XGetWindowProperty"));
    static const auto release = reinterpret_cast<TFree>(dlsym(RTLD_DEFAULT, "XFree"));
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    if (!windowOf || !xidOf || !display || !intern || !property || !release || !top)
        return {};
    void* gdkWindow = windowOf(top->GetHandle());
    if (!gdkWindow)
        return {};
    constexpr unsigned long Cardinal = 6;  // XA_CARDINAL
    unsigned long type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const unsigned long atom = intern(display(), "_NET_FRAME_EXTENTS", 0);
    std::vector<long> extents;
    // Asks for at most four 32-bit items from offset 0 without deleting the property; 0 means
    // success. A property that is not set also succeeds, but leaves nothing to copy.
    if (property(display(), xidOf(gdkWindow), atom, 0, 4, 0, Cardinal, &type, &format, &count, &after, &data) == 0 &&
        data) {
        // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, so reading
        // them as int would split the values. `count` is in items, not bytes.
        if (format == 32)
            extents.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        release(data);
    }
    return extents;
}

bool WaitUntilOnScreen(const wxWindow* window, int timeoutMs)
{
    return WaitUntil([window] { return IsOnScreen(window); }, timeoutMs);
}

wxPoint ScreenCentre(const wxWindow* window)
{
    // Halves are rounded down: a 101x31 control gives an offset of 50,15.
    const wxSize size = window->GetSize();
    return window->GetScreenPosition() + wxPoint(size.GetWidth() / 2, size.GetHeight() / 2);
}

void TWindowsTest::SetUp()
{
    // The notice appears while the constructor runs, so the creation itself has to sit inside the
    // expectation.
    wxTEST_DIALOG(Form1 = new TForm1(), TExpectBox(wxGetTranslation("Notice").utf8_string(), wxID_OK, &Notice));
    // Becomes null if a test destroys the main window itself, which keeps TearDown from destroying
    // it twice.
    Form1Alive = Form1;
    Form2 = new TForm2(Form1, Films);
    Services = std::make_unique<TWxServices>(*Form1, *Form2);
    Form1->UseServices(*Services, Films);
}

void TWindowsTest::TearDown()
{
    if (Form1Alive)
        Form1->Destroy();
    Flush();
    // Form1 was given these services by reference, so they go only after Flush has carried out its
    // delayed deletion.
    Services.reset();
}

}  // namespace subtrak::test
