// Helpers of the window tests: the real windows of the program, boxes and
// dialogs answered through wx/testing.h, and real modal loops driven by
// timers under a watchdog so that a lost key press fails instead of hanging.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "TestFiles.h"
#include "film/FilmReader.h"
#include "gui/BatchForm.h"
#include "gui/FpsForm.h"
#include "gui/MainForm.h"
#include "gui/RetimeForm.h"
#include "gui/WxServices.h"

namespace subtrak::test {

// Lets pending window-system events, idle handlers and delayed deletions run.
void Flush();

// What a person's click on the button does: its click event.
void Click(wxButton* button);

// A message box as it was shown.
struct TSeenBox {
    std::string Message;  // UTF-8, lines separated by "\n"
    std::string Caption;
    long Style = 0;
    wxWindow* Parent = nullptr;
    bool AnyWindowShown = false;  // was any top-level window visible then
};

// Expects a message box with the given caption, answers it with `answer`
// (wxID_OK, wxID_YES, wxID_NO) and records it into `seen` when given.
class TExpectBox : public wxExpectModalBase<wxMessageDialog, TExpectBox> {
public:
    TExpectBox(std::string caption, int answer = wxID_OK, TSeenBox* seen = nullptr);

protected:
    int OnInvoked(wxMessageDialog* box) const override;

private:
    std::string Caption;
    int Answer;
    TSeenBox* Seen;
};

// The open-file dialog as it was shown.
struct TSeenFileDialog {
    wxString Title;
    wxString Directory;
    wxString Filename;
    wxString Wildcard;
    int FilterIndex = -1;
    long Style = 0;
};

// Expects the open-file dialog: records it, lets `act` look at or change it
// (a filter choice, for instance) and answers with `path`, or cancels when
// `path` is empty.
class TExpectFileDialog : public wxExpectModalBase<wxFileDialog, TExpectFileDialog> {
public:
    explicit TExpectFileDialog(wxString path, TSeenFileDialog* seen = nullptr,
                               std::function<void(wxFileDialog&)> act = {});

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString Path;
    TSeenFileDialog* Seen;
    std::function<void(wxFileDialog&)> Act;
};

// Runs `steps` one after another from a timer while a real modal loop runs,
// `stepMs` apart, the first once `ready` holds (when given): a dialog must
// be on the screen before simulated input can reach it. If the loop is
// still running `watchdogMs` after the start, the watchdog ends every modal
// wxDialog and records the time-out.
class TModalScript {
public:
    explicit TModalScript(std::vector<std::function<void()>> steps, std::function<bool()> ready = {},
                          int stepMs = 80, int watchdogMs = 8000);
    ~TModalScript();
    bool TimedOut() const { return *TimedOutFlag; }
    bool Finished() const;

private:
    class TStepTimer;
    std::shared_ptr<bool> TimedOutFlag = std::make_shared<bool>(false);  // before the watchdog that shares it
    std::unique_ptr<TStepTimer> Steps;
    std::unique_ptr<wxTimer> Watchdog;
};

// Runs the event loop until `done` or `timeoutMs`; returns `done()`. GTK
// lays windows out, maps them and destroys them when its event loop gets to
// it, later on a busy machine: a test that checks a size, a place or what
// the window system did waits for it with this, then asserts.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Whether the window system has put the top-level window of `window` on the
// screen (mapped it), so that its screen place is where simulated input
// goes; and a wait for it, which returns whether it came.
bool IsOnScreen(const wxWindow* window);
bool WaitUntilOnScreen(const wxWindow* window, int timeoutMs = 5000);

// The size of the top-level window of `window` as the X server last told
// GDK, which may differ from what wx believes it set; 0x0 before it exists.
wxSize SizeOnScreen(const wxWindow* window);

// The frame a window manager draws around the top-level window of
// `window`, as it tells it in _NET_FRAME_EXTENTS (left, right, top, bottom);
// empty when none is told, as without a window manager. Openbox sets it to
// zeros when the window is hidden and to its frame when it is shown again.
std::vector<long> FrameExtents(const wxWindow* window);

// Screen-centre of a control, for the simulated mouse.
wxPoint ScreenCentre(const wxWindow* window);

// A fresh start of the window program for each test: the table and the
// rate as at start, the main window created (its notice answered and
// recorded), the frame-rate dialog created hidden and the command services
// installed, films read with FFmpeg as in the program.
class TWindowsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    wxWeakRef<TForm1> Form1Alive;
    TSeenBox Notice;
    std::unique_ptr<TWxServices> Services;
    TFfmpegFilmReader Films;
};

using testing::ReadFile;
using testing::TTempDir;

// A dialog of ours answered in place: `act` sets its controls and clicks,
// as a person would; the showing then ends with `answer`.
template <typename TDialog>
class TAnsweredInPlace : public wxExpectModalBase<TDialog> {
public:
    TAnsweredInPlace(std::function<void(TDialog&)> act, int answer) : Act(std::move(act)), Answer(answer) {}

protected:
    int OnInvoked(TDialog* dialog) const override
    {
        Act(*dialog);
        return Answer;
    }

private:
    std::function<void(TDialog&)> Act;
    int Answer;
};

}  // namespace subtrak::test

// The frame-rate dialog, closed with OK.
template <>
class wxExpectModal<subtrak::TForm2> : public subtrak::test::TAnsweredInPlace<subtrak::TForm2> {
public:
    explicit wxExpectModal(std::function<void(subtrak::TForm2&)> act) : TAnsweredInPlace(std::move(act), wxID_OK) {}
};

// "Convert many files", closed.
template <>
class wxExpectModal<subtrak::TBatchForm> : public subtrak::test::TAnsweredInPlace<subtrak::TBatchForm> {
public:
    explicit wxExpectModal(std::function<void(subtrak::TBatchForm&)> act)
        : TAnsweredInPlace(std::move(act), wxID_CLOSE)
    {
    }
};

// "Change rate", ended with `answer` (wxID_OK, wxID_CANCEL).
template <>
class wxExpectModal<subtrak::TRetimeForm> : public subtrak::test::TAnsweredInPlace<subtrak::TRetimeForm> {
public:
    explicit wxExpectModal(std::function<void(subtrak::TRetimeForm&)> act, int answer = wxID_OK)
        : TAnsweredInPlace(std::move(act), answer)
    {
    }
};
