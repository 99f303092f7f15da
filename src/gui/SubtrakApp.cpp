// The window program: its command line, then the main window, the
// frame-rate dialog and the command services that connect them to the
// import and save commands.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "Version.h"
#include "commands/Film.h"
#include "film/FilmReader.h"
#include "gui/FpsForm.h"
#include "gui/Language.h"
#include "gui/MainForm.h"
#include "gui/WxServices.h"
#include "model/FileAccess.h"

#ifdef __WXMSW__
#include <shobjidl.h>
#endif

namespace subtrak {

namespace {

constexpr const char* ProgramName = "subtrak";

enum TExitStatus : int {
    ExitSuccess = 0,
    ExitUsage = 2,
};

constexpr const char* HelpText =
    "Usage: subtrak [FILE | FOLDER]\n"
    "Opens the subtitle importer and converter window. With FILE, the window comes\n"
    "up as usual and then imports FILE as though it had been chosen with \"Import\":\n"
    "its format is recognised, the import confirmed and the frame rate asked for.\n"
    "A file dropped on the window is imported the same way. A FOLDER, like a\n"
    "folder or several files dropped on the window, opens \"Convert many files\"\n"
    "with its subtitle files in the list.\n"
    "\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0; 2 for a usage error, reported before any window opens.\n";

struct TCommandLine {
    bool Help = false;
    bool Version = false;
    std::string File;  // empty: none
};

void UsageError(const std::string& problem)
{
    std::fprintf(stderr, "%s: %s; usage: subtrak [--help | --version | FILE]\n", ProgramName, problem.c_str());
}

// Reads the command line into `line`; false after a usage error has been
// reported. "--" ends the options, so that a FILE may begin with "-".
bool ParseCommandLine(const std::vector<std::string>& arguments, TCommandLine& line)
{
    bool optionsEnded = false;
    bool fileGiven = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (!optionsEnded && arg.size() >= 2 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "-h" || arg == "--help") {
                line.Help = true;
                return true;
            } else if (arg == "--version") {
                line.Version = true;
                return true;
            } else {
                UsageError("unknown option '" + std::string(arg) + "'");
                return false;
            }
            continue;
        }
        if (fileGiven) {
            UsageError("only one FILE can be opened");
            return false;
        }
        if (arg.empty()) {
            UsageError("empty FILE name");
            return false;
        }
        fileGiven = true;
        line.File = arg;
    }
    return true;
}

// The file as a full path, so that the open-file dialog later starts in its
// folder and the save box names the file written.
std::string FullPath(const std::string& fileName)
{
    std::error_code error;
#ifdef _WIN32
    // Names are UTF-8 here; a plain std::string path would be taken in the
    // ANSI code page.
    const std::filesystem::path full =
        std::filesystem::absolute(std::u8string(fileName.begin(), fileName.end()), error);
    const std::u8string name = full.u8string();
    return error ? fileName : std::string(name.begin(), name.end());
#else
    const std::filesystem::path full = std::filesystem::absolute(fileName, error);
    return error ? fileName : full.string();
#endif
}

class TSubtrakApp : public wxApp {
public:
    explicit TSubtrakApp(std::string fileName) : FileName(std::move(fileName)) {}

    // The command line was read before wx started, so wxApp's own parsing
    // is skipped.
    bool OnInit() override
    {
        SetAppName("SUBTRAK");
        SetAppDisplayName("SUBTRAK");
        // The catalog of the user's language (or SUBTRAK_LANG's), before
        // the first window; none under C or for a language without one.
        UseLanguage(RunLanguage());

        // The main window's creation shows the start-up notice; only then
        // is the window itself shown, and then the file given imported.
        auto* form1 = new TForm1();
        auto* form2 = new TForm2(form1, Films);
        Services = std::make_unique<TWxServices>(*form1, *form2);
        form1->UseServices(*Services, Films);

        SetTopWindow(form1);
        form1->ShowAtStart(FileName);
        return true;
    }

    int OnExit() override
    {
        Services.reset();
        return wxApp::OnExit();
    }

private:
    std::string FileName;
    std::unique_ptr<TWxServices> Services;
    TFfmpegFilmReader Films;
};

}  // namespace

}  // namespace subtrak

int main(int argc, char** argv)
{
    // Read before the window system starts: --help, --version and a usage
    // error need no display.
    subtrak::TCommandLine line;
    if (!subtrak::ParseCommandLine(subtrak::CommandLineArguments(argc, argv), line))
        return subtrak::ExitUsage;
    if (line.Help) {
        std::fputs(subtrak::HelpText, stdout);
        return subtrak::ExitSuccess;
    }
    if (line.Version) {
        std::printf("%s %s\n", subtrak::ProgramName, subtrak::Version);
        return subtrak::ExitSuccess;
    }

    // wx's own messages go to standard error: a window system that cannot
    // start (no display) must not be asked to show a box saying so. wx owns
    // and deletes the log target.
    delete wxLog::SetActiveTarget(new wxLogStderr());
#ifdef __WXMSW__
    // Before any window: the taskbar then groups the windows under the
    // Start-menu shortcut, which the installer gives the same ID.
    SetCurrentProcessExplicitAppUserModelID(L"" SUBTRAK_APP_USER_MODEL_ID);
#endif
    wxApp::SetInstance(new subtrak::TSubtrakApp(line.File.empty() ? line.File : subtrak::FullPath(line.File)));
    // wx and GTK see the program's name alone: the one argument is ours.
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    return wxEntry(wxArgc, wxArgv);
}
