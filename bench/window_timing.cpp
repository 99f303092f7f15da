// window_timing: how long the window program takes to come up, and to show
// a table of 2500 subtitles. Needs a display: xvfb-run -a build/window_timing
//
// Start-up: from the moment the program is started (exec, loading of the
// window libraries included) until the main window is shown on the screen,
// with the start-up notice answered at once (it is a modal box that waits for
// the user). The program runs itself again for every measurement, and as
// often for the floor: the same start with an empty wxFrame in place of the
// program's windows.
//
// ShowSubLines: the table of an imported 2500-subtitle SubRip file (Windows-
// 1250 texts) into the grid of the main window, as after an import: from the
// one blank row of a reset table to 2501 rows, columns fitted to texts
// measured in the grid's font. Timed alone and together with the repaint
// that follows it.
//
// Another encoding: the same 2500 rows shown again after a choice in the
// "Encoding" drop-down, from the choice to the grid repainted, columns
// fitted anew; in single-byte code pages (Windows-1251 and Windows-1252 in
// turns) and in a multi-byte one (Shift_JIS, where most of these bytes do
// not decode and each text is decoded character by character). Goal: under
// 100 ms.
//
// Long texts: the import of a whole file as the program runs it, each in a
// fresh process started for it, from the import command's start (the file
// given, the confirmation answered Yes, the rate 25) until the grid is
// painted, and the process's peak memory at the end. Three files: the
// ordinary 2500-subtitle SubRip file; the same with its first subtitle one
// line of 20 MB (as a damaged or wrongly recognised file looks); 2500
// subtitles of one 4 KB line each. The goals, printed beside the figures:
// the 20 MB line within 2 times the ordinary file's time, and a peak below
// the ordinary peak plus 3 times the file's size.
//
// With "--start-up RUNS" only the start-up is measured, RUNS times each,
// in the language of the run (LANG, SUBTRAK_LANG) as the program would be.
//
// Figures are printed, never checked: the machine may be busy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "Inputs.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "commands/ImportCommand.h"
#include "gui/FpsForm.h"
#include "gui/Language.h"
#include "gui/MainForm.h"
#include "commands/SubtitleGrid.h"
#include "gui/WxServices.h"
#include "model/SubTable.h"
#include "commands/CommandServices.h"

extern char** environ;

namespace {

using namespace subtrak;

constexpr const char* StartVariable = "SUBTRAK_TIMING_START_NS";
constexpr const char* BareVariable = "SUBTRAK_TIMING_BARE";
constexpr const char* ImportVariable = "SUBTRAK_TIMING_IMPORT";
constexpr const char* CoreVariable = "SUBTRAK_TIMING_CORE";
constexpr int ImportRuns = 5;
constexpr int StartRuns = 7;
constexpr int ShowRuns = 11;

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintFigure(const char* what, const std::vector<double>& ms)
{
    std::printf("%-58s median %7.1f ms  (min %.1f, max %.1f, %zu runs)\n", what, Median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), ms.size());
}

class TTimingApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// An unexpected dialog must end the program, not open GTK's assertion box
// and wait for someone to close it.
void AbortingAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg)
{
    std::fprintf(stderr, "window_timing: wx assertion \"%s\" failed at %s:%d in %s(): %s\n",
                 static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(func.utf8_str()), static_cast<const char*>(msg.utf8_str()));
    std::abort();
}

bool StartWindowSystem(int& argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window_timing: no DISPLAY; run under xvfb-run -a\n");
        return false;
    }
    wxApp::SetInstance(new TTimingApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "window_timing: the window system could not be started\n");
        return false;
    }
    wxLog::EnableLogging(false);
    wxSetAssertHandler(AbortingAssertHandler);
    return true;
}

void StopWindowSystem()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// The windows as the program makes them at start-up, the notice answered.
struct TWindows {
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TNoFilmReader Films;
    std::unique_ptr<TWxServices> Services;

    TWindows()
    {
        wxTEST_DIALOG(Form1 = new TForm1(), wxExpectModal<wxMessageDialog>(wxID_OK));
        Form2 = new TForm2(Form1, Films);
        Services = std::make_unique<TWxServices>(*Form1, *Form2);
        Form1->UseServices(*Services, Films);
    }
    ~TWindows()
    {
        Services.reset();
        Form1->Destroy();
        wxTheApp->ProcessIdle();
    }
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;

    // Shows the main window and waits until it is on the screen and drawn.
    void ShowMainWindow() const
    {
        Form1->CentreOnScreen();
        Form1->Show();
        const long long deadline = MonotonicNs() + 10'000'000'000LL;
        while (!Form1->IsShownOnScreen() && MonotonicNs() < deadline)
            wxTheApp->Yield(true);
        Form1->Update();
    }
};

// The child: started by the parent with the start time in the environment.
int MeasureStartUp(int argc, char** argv, long long startNs)
{
    if (!StartWindowSystem(argc, argv))
        return 2;
    double ms = 0;
    double catalogMs = 0;
    if (std::getenv(BareVariable)) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare");
        frame->CentreOnScreen();
        frame->Show();
        const long long deadline = MonotonicNs() + 10'000'000'000LL;
        while (!frame->IsShownOnScreen() && MonotonicNs() < deadline)
            wxTheApp->Yield(true);
        frame->Update();
        ms = static_cast<double>(MonotonicNs() - startNs) / 1e6;
        frame->Destroy();
    } else {
        // The language's catalogs, as the program loads them (LANG or
        // SUBTRAK_LANG of the run; none under C).
        const long long catalogStart = MonotonicNs();
        UseLanguage(RunLanguage());
        catalogMs = static_cast<double>(MonotonicNs() - catalogStart) / 1e6;
        TWindows windows;
        windows.ShowMainWindow();
        ms = static_cast<double>(MonotonicNs() - startNs) / 1e6;
        if (!windows.Form1->IsShownOnScreen()) {
            std::fprintf(stderr, "window_timing: the main window did not come up\n");
            return 2;
        }
    }
    std::printf("%.3f %.3f\n", ms, catalogMs);
    std::fflush(stdout);
    StopWindowSystem();
    return 0;
}

// Runs this program again with `extra` added to its environment and the
// start time noted, and reads back what it printed.
bool RunSelf(char** argv, const std::vector<std::string>& extra, std::string& output)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    environment.insert(environment.end(), extra.begin(), extra.end());
    environment.emplace_back();  // the start time, set right before the spawn
    std::vector<char*> pointers;
    for (std::string& variable : environment)
        pointers.push_back(variable.data());
    pointers.push_back(nullptr);
    environment.back() = std::string(StartVariable) + "=" + std::to_string(MonotonicNs());
    pointers[pointers.size() - 2] = environment.back().data();

    pid_t child = 0;
    // The program by the name it was started with, so that the figures are
    // the program's own also when it runs under a profiler.
    const char* self = std::string_view(argv[0]).find('/') != std::string_view::npos ? argv[0] : "/proc/self/exe";
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned == 0) {
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    return spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartUpOnce(char** argv, bool bare, double& ms, double* catalogMs = nullptr)
{
    std::string output;
    if (!RunSelf(argv, bare ? std::vector<std::string>{std::string(BareVariable) + "=1"} : std::vector<std::string>{},
                 output))
        return false;
    char* rest = nullptr;
    ms = std::strtod(output.c_str(), &rest);
    if (catalogMs)
        *catalogMs = std::strtod(rest, nullptr);
    return ms > 0;
}

// The table of an imported 2500-subtitle SubRip file.
bool ImportTable(std::vector<TSubLine>& table)
{
    const std::string folder = bench::MakeTempFolder();
    const std::string file = folder + "/subrip.srt";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const std::string text = bench::MakeInput(sfSubRip, bench::InputSubtitles);
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out)
        std::fclose(out);
    bench::Fps = bench::InputFps;
    bench::ResetSubLines();
    const bool imported =
        written && bench::ImportFile(ImportSubRip, file) && bench::SubLineCount == bench::InputSubtitles;
    bench::RemoveFolder(folder);
    for (int i = 1; imported && i <= bench::SubLineCount; ++i)
        table.push_back(bench::SubLines[i]);
    return imported;
}

// The user's choice of `item` in the "Encoding" drop-down, until the grid
// is repainted; in ms.
double ChooseEncoding(const TWindows& windows, const wxString& item)
{
    wxChoice& choice = *windows.Form1->ComboBoxEncoding;
    const long long start = MonotonicNs();
    choice.SetSelection(choice.FindString(item));
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetInt(choice.GetSelection());
    event.SetEventObject(&choice);
    choice.HandleWindowEvent(event);
    windows.Form1->Update();
    return static_cast<double>(MonotonicNs() - start) / 1e6;
}

int MeasureShowSubLines(int argc, char** argv)
{
    if (!StartWindowSystem(argc, argv))
        return 2;
    std::vector<TSubLine> imported;
    if (!ImportTable(imported)) {
        std::fprintf(stderr, "window_timing: the SubRip input did not import\n");
        return 1;
    }
    std::vector<double> show;  // the first, right after start-up, apart
    std::vector<double> showAndPaint;
    std::vector<double> singleByte;
    std::vector<double> multiByte;
    {
        TWindows windows;
        windows.ShowMainWindow();
        for (int run = 0; run < ShowRuns; ++run) {
            // As the import command does: a reset table shown as one blank
            // row, then the imported table.
            TSubTable& table = windows.Form1->SubLines;
            table.Reset();
            ShowSubLines(*windows.Services, table);
            windows.Form1->Update();
            for (std::size_t i = 0; i < imported.size(); ++i)
                table[static_cast<int>(i) + 1] = imported[i];
            table.Count = static_cast<int>(imported.size());

            const long long start = MonotonicNs();
            ShowSubLines(*windows.Services, table);
            const long long shown = MonotonicNs();
            windows.Form1->Update();
            const long long painted = MonotonicNs();
            show.push_back(static_cast<double>(shown - start) / 1e6);
            showAndPaint.push_back(static_cast<double>(painted - start) / 1e6);
        }
        for (int run = 0; run < ShowRuns; ++run) {
            singleByte.push_back(ChooseEncoding(windows, run % 2 ? "Windows-1252" : "Windows-1251"));
            multiByte.push_back(ChooseEncoding(windows, run % 2 ? "Shift_JIS" : "Big5"));
        }
    }
    std::printf("%-58s %7.1f ms\n", "ShowSubLines, 2500 entries, the first time:", show.front());
    std::printf("%-58s %7.1f ms\n", "ShowSubLines, 2500 entries, and its repaint, the first time:",
                showAndPaint.front());
    show.erase(show.begin());
    showAndPaint.erase(showAndPaint.begin());
    PrintFigure("ShowSubLines, 2500 entries, again:", show);
    PrintFigure("ShowSubLines, 2500 entries, and its repaint, again:", showAndPaint);
    PrintFigure("2500 rows in another single-byte encoding, repainted:", singleByte);
    PrintFigure("2500 rows in Shift_JIS or Big5, repainted:", multiByte);
    StopWindowSystem();
    return 0;
}

// The frame-rate dialog answered as a person would who takes the rate it
// offers.
class TTakeOfferedRate : public wxExpectModalBase<TForm2, TTakeOfferedRate> {
protected:
    int OnInvoked(TForm2* dialog) const override
    {
        wxCommandEvent click(wxEVT_BUTTON, dialog->Button1->GetId());
        dialog->Button1Click(click);
        return wxID_OK;
    }
};

long PeakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The child: imports `fileName` with the windows up and prints
// "<ms> <peak KB> <rows>".
int MeasureImport(int argc, char** argv, const std::string& fileName)
{
    if (!StartWindowSystem(argc, argv))
        return 2;
    TWindows windows;
    windows.ShowMainWindow();
    const long long start = MonotonicNs();
    TImportResult result;
    wxTEST_DIALOG(result = RunImportCommandOn(fileName, {*windows.Services, windows.Films}, windows.Form1->SubLines,
                                              windows.Form1->Fps),
                  wxExpectModal<wxMessageDialog>(wxID_YES),
                  TTakeOfferedRate());
    windows.Form1->Update();
    const double ms = static_cast<double>(MonotonicNs() - start) / 1e6;
    if (result.Outcome != TImportOutcome::Imported) {
        std::fprintf(stderr, "window_timing: %s did not import\n", fileName.c_str());
        return 1;
    }
    std::printf("%.3f %ld %d\n", ms, PeakKb(), windows.Form1->SubLines.Count);
    std::fflush(stdout);
    return 0;
}

// The floor, also a child of its own: the same file recognised and imported
// by the core alone, no window system started; prints "<ms> <peak KB> <rows>".
int MeasureCoreImport(const std::string& fileName)
{
    const long long start = MonotonicNs();
    const TFormatInfo* format = FindFormat(RecognizeFormat(fileName));
    bench::Fps = bench::InputFps;
    bench::ResetSubLines();
    const bool imported = format && format->Import && bench::ImportFile(format->Import, fileName);
    const double ms = static_cast<double>(MonotonicNs() - start) / 1e6;
    if (!imported) {
        std::fprintf(stderr, "window_timing: %s did not import\n", fileName.c_str());
        return 1;
    }
    std::printf("%.3f %ld %d\n", ms, PeakKb(), bench::SubLineCount);
    std::fflush(stdout);
    return 0;
}

struct TLongTextCase {
    const char* Name;
    std::string Path;
    std::size_t Bytes = 0;
    std::vector<double> Ms;
    std::vector<double> PeakMb;
    std::vector<double> CoreMs;
};

// Runs a child that measures one import; false when it failed.
bool MeasureChild(char** argv, const char* variable, const std::string& path, double& ms, double& peakMb)
{
    std::string output;
    long peakKb = 0;
    int rows = 0;
    if (!RunSelf(argv, {std::string(variable) + "=" + path}, output) ||
        std::sscanf(output.c_str(), "%lf %ld %d", &ms, &peakKb, &rows) != 3 || rows != bench::InputSubtitles)
        return false;
    peakMb = static_cast<double>(peakKb) / 1024;
    return true;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// One line of `bytes` bytes of ordinary words, no markup.
std::string LongLine(std::size_t bytes)
{
    static const std::string words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod. ";
    std::string line;
    line.reserve(bytes);
    while (line.size() < bytes)
        line.append(words, 0, std::min(words.size(), bytes - line.size()));
    return line;
}

int MeasureLongTexts(char** argv)
{
    const std::string folder = bench::MakeTempFolder();
    const std::string ordinary = bench::MakeInput(sfSubRip, bench::InputSubtitles);
    // The ordinary file with the text of its first subtitle replaced by the
    // long line: its first block ends at the first blank line.
    const std::size_t firstBlockEnd = ordinary.find("\r\n\r\n");
    std::string hugeLine = "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + LongLine(bench::LargeSubRipBytes);
    hugeLine.append(ordinary, firstBlockEnd, std::string::npos);
    std::string longTexts;
    for (int i = 1; i <= bench::InputSubtitles; ++i)
        longTexts += std::to_string(i) + "\r\n00:" + std::to_string(10 + i / 60 % 50) + ":" +
                     std::to_string(10 + i % 50) + ",000 --> 00:" + std::to_string(10 + i / 60 % 50) + ":" +
                     std::to_string(10 + i % 50) + ",900\r\n" + LongLine(4096) + "\r\n\r\n";

    std::vector<TLongTextCase> cases(3);
    cases[0].Name = "ordinary 2500 subtitles";
    cases[1].Name = "first subtitle one 20 MB line";
    cases[2].Name = "2500 subtitles of 4 KB";
    const std::string* texts[] = {&ordinary, &hugeLine, &longTexts};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].Path = folder + "/case" + std::to_string(i) + ".srt";
        cases[i].Bytes = texts[i]->size();
        WriteFile(cases[i].Path, *texts[i]);
    }

    // Taken in turns, so that a busy spell of the machine falls on all.
    for (int run = 0; run < ImportRuns; ++run) {
        for (TLongTextCase& c : cases) {
            double ms = 0;
            double peakMb = 0;
            double coreMs = 0;
            double corePeakMb = 0;
            if (!MeasureChild(argv, ImportVariable, c.Path, ms, peakMb) ||
                !MeasureChild(argv, CoreVariable, c.Path, coreMs, corePeakMb)) {
                std::fprintf(stderr, "window_timing: the import of '%s' failed\n", c.Name);
                bench::RemoveFolder(folder);
                return 1;
            }
            c.Ms.push_back(ms);
            c.PeakMb.push_back(peakMb);
            c.CoreMs.push_back(coreMs);
        }
    }
    bench::RemoveFolder(folder);

    const double ordinaryMs = Median(cases[0].Ms);
    const double ordinaryPeak = Median(cases[0].PeakMb);
    for (const TLongTextCase& c : cases) {
        const double fileMb = static_cast<double>(c.Bytes) / (1 << 20);
        std::printf("Import and show, %-30s %5.1f MB file: median %7.1f ms (min %.1f, max %.1f), x%.2f of the "
                    "ordinary\n",
                    (std::string(c.Name) + ":").c_str(), fileMb, Median(c.Ms),
                    *std::min_element(c.Ms.begin(), c.Ms.end()), *std::max_element(c.Ms.begin(), c.Ms.end()),
                    Median(c.Ms) / ordinaryMs);
        std::printf("    floor: the core alone recognises and imports it in %.1f ms; the window adds %.1f ms\n",
                    Median(c.CoreMs), Median(c.Ms) - Median(c.CoreMs));
        std::printf("    peak memory %6.1f MB (max %.1f); the ordinary peak + 3 x the file: %6.1f MB\n",
                    Median(c.PeakMb), *std::max_element(c.PeakMb.begin(), c.PeakMb.end()),
                    ordinaryPeak + 3 * fileMb);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (const char* file = std::getenv(ImportVariable))
            return MeasureImport(argc, argv, file);
        if (const char* file = std::getenv(CoreVariable))
            return MeasureCoreImport(file);
        if (const char* start = std::getenv(StartVariable))
            return MeasureStartUp(argc, argv, std::atoll(start));

        // "--start-up N": the start-up alone, N times each (bench/compare.sh).
        const bool startUpOnly = argc == 3 && std::string_view(argv[1]) == "--start-up";
        const int startRuns = startUpOnly ? std::atoi(argv[2]) : StartRuns;
        if (startRuns < 1) {
            std::fprintf(stderr, "Usage: window_timing [--start-up RUNS]\n");
            return 2;
        }
        // Taken in turns, so that a busy spell of the machine falls on both.
        std::vector<double> startUp;
        std::vector<double> bareStartUp;
        std::vector<double> catalogs;
        for (int run = 0; run < startRuns; ++run) {
            double ms = 0;
            double bareMs = 0;
            double catalogMs = 0;
            if (!StartUpOnce(argv, false, ms, &catalogMs) || !StartUpOnce(argv, true, bareMs)) {
                std::fprintf(stderr, "window_timing: the start-up run failed\n");
                return 1;
            }
            startUp.push_back(ms);
            bareStartUp.push_back(bareMs);
            catalogs.push_back(catalogMs);
        }
        PrintFigure("Start-up to the main window shown (notice answered):", startUp);
        PrintFigure("Floor: start-up to an empty wxFrame shown:", bareStartUp);
        PrintFigure("Of the start-up, the language's catalogs loaded:", catalogs);
        std::printf("%-58s %.2f\n", "Start-up, ratio of the medians to the floor:", Median(startUp) / Median(bareStartUp));
        std::fflush(stdout);
        if (startUpOnly)
            return 0;
        if (const int status = MeasureLongTexts(argv))
            return status;
        std::fflush(stdout);
        return MeasureShowSubLines(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_timing: %s\n", error.what());
        return 1;
    }
}
