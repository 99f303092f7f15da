// The runner of the window tests. wx is started by hand, without a main
// loop, and every wx assertion throws: a failed or unexpected dialog
// expectation must fail the test, not open GTK's assertion box and wait.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class TTestApp : public wxApp {
public:
    bool OnInit() override { return true; }  // no command line of its own
};

void ThrowingAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg)
{
    throw std::runtime_error(wxString::Format("wx assertion \"%s\" failed at %s:%d in %s(): %s", cond, file, line,
                                              func, msg)
                                 .ToStdString());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "subtrak_window_tests: no DISPLAY; run under xvfb-run -a\n");
        return 2;
    }
    // GTK's file chooser keeps its state (the location bar shown, the sort
    // order, its size) in GSettings: the tests start from the same defaults
    // every run and leave the user's settings alone.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new TTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "subtrak_window_tests: the window system could not be started on DISPLAY=%s\n",
                     std::getenv("DISPLAY"));
        return 2;
    }
    // A logged error would open a box of its own later, outside any test.
    wxLog::EnableLogging(false);
    wxSetAssertHandler(ThrowingAssertHandler);

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
