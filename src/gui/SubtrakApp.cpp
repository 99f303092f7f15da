// The window program: the main window, the frame-rate dialog and the window
// services that connect them to the import and save commands.
#include <memory>

#include <wx/app.h>

#include "gui/FpsForm.h"
#include "gui/MainForm.h"
#include "gui/WxServices.h"

namespace subtrak {

class TSubtrakApp : public wxApp {
public:
    // The program takes no command line, so wxApp's own parsing is skipped.
    bool OnInit() override
    {
        SetAppName("SUBTRAK");
        SetAppDisplayName("SUBTRAK");

        // The main window's creation shows the start-up notice; only then
        // is the window itself shown.
        auto* form1 = new TForm1();
        auto* form2 = new TForm2(form1);
        Services = std::make_unique<TWxServices>(*form1, *form2);
        SetCommandServices(Services.get());

        SetTopWindow(form1);
        form1->CentreOnScreen();
        form1->Show();
        return true;
    }

    int OnExit() override
    {
        SetCommandServices(nullptr);
        Services.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<TWxServices> Services;
};

}  // namespace subtrak

wxIMPLEMENT_APP(subtrak::TSubtrakApp);
