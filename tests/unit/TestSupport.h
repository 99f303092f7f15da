// Shared by the unit tests: a scripted stand-in for the window system that
// records every box and status text, and a stand-in for what a window
// holds (its table, its rate, its film reader) with the commands run on
// them; temporary files and program runs come from the helpers all tests
// share.
#pragma once

#include <deque>
#include <string>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <unistd.h>
#endif

#include "TestFiles.h"
#include "commands/BatchCommand.h"
#include "commands/CommandServices.h"
#include "commands/ImportCommand.h"
#include "export/MicroDvdWriter.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"

namespace subtrak::testing {

struct TBox {
    std::string Text;
    std::string Caption;
    TBoxKind Kind;
};

// Records what the core shows and answers dialogs from a script. While one
// lives, the commands below (those without services among their arguments)
// run through the one made last.
class TScriptedServices final : public TCommandServices {
public:
    TScriptedServices();
    ~TScriptedServices() override;

    // Script.
    std::deque<bool> Answers;            // questions; Yes when the script is empty
    std::deque<std::string> FileChoices; // file dialog; cancelled when empty
    std::deque<std::string> FpsTexts;    // frame-rate dialog: the text OK reads
    std::deque<std::string> SaveChoices; // save-file dialog; cancelled when empty
    std::deque<TWriteOptions> SaveOptions;  // the type and choices OK takes; as shown when empty
    bool WantsFilms = false;             // the film beside the subtitles is looked for

    // Record.
    std::vector<TBox> Boxes;
    std::vector<std::string> StatusTexts;  // every SetStatusText, in order
    std::string Status;                    // the panel's current text
    std::vector<std::string> Filters;
    struct TSaveDialog {
        std::vector<TOutputType> Types;
        std::string Proposed;
        TWriteOptions Options;  // the type and choices the dialog showed
    };
    std::vector<TSaveDialog> SaveDialogs;
    int FpsDialogShown = 0;
    std::vector<TFilmReading> FilmOffers;  // what the dialog was offered, in order
    std::vector<double> RateOffers;        // rates the files named, in order
    int FpsDialogsBeforeFirstOffer = -1;
    bool SaveEnabled = false;
    int RowCount = 0;
    std::vector<std::vector<std::string>> Cells;  // [row][col]
    int FitCount = 0;

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;
    bool RunOpenDialog(const std::string& filter) override;
    std::string FileName() override { return LastFile; }
    void SetFileName(const std::string& fileName) override { LastFile = fileName; }
    std::string RunSaveAsDialog(const std::string& proposed, std::span<const TOutputType> types,
                                TWriteOptions& options) override;
    bool ShowFpsDialog(double& fps) override;
    bool WantsFilmRate() const override { return WantsFilms; }
    void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film) override;
    void OfferRate(double fps) override { RateOffers.push_back(fps); }
    void EnableSave(bool enabled, bool) override { SaveEnabled = enabled; }
    void GridSetRowCount(int rows) override;
    void GridSetCell(int col, int row, const std::string& text) override;
    void GridFitColumns() override { ++FitCount; }

    std::string LastFile;

private:
    TScriptedServices* Replaced;
};

#ifndef _WIN32
// Ends the test program with a message should a file operation block: a hang
// must fail the run, not stall it.
class TWatchdog {
public:
    explicit TWatchdog(unsigned seconds)
    {
        std::signal(SIGALRM, [](int) {
            const char message[] = "\nsubtrak_tests: a file operation blocked; giving up\n";
            (void)!::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(1);
        });
        ::alarm(seconds);
    }
    ~TWatchdog()
    {
        ::alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;
};
#endif

// The scripted services made last and still alive; nullptr when none is.
TScriptedServices* CurrentScript();

// The folder of the shared real-world corpus, or "" when it is absent.
std::string CorpusDir();

}  // namespace subtrak::testing

namespace subtrak {

// What a window holds, for the tests: the table the commands import into
// and save from, its rate, and the film reader (none that reads films,
// unless a test sets its own). The commands run on them through the
// scripted services made last (messages unseen where none lives).
inline TSubTable SubLines;
inline int& SubLineCount = SubLines.Count;
inline std::string& SubFileName = SubLines.FileName;
inline double Fps = 0;

void SetFilmReader(TFilmReader* reader);  // nullptr: none that reads films
TFilmReader& TestFilmReader();
TCommandServices& TestServices();

inline void ResetSubLines() { SubLines.Reset(); }
inline TImportResult RunImportCommand() { return RunImportCommand({TestServices(), TestFilmReader()}, SubLines, Fps); }
inline TImportResult RunImportCommandOn(const std::string& fileName)
{
    return RunImportCommandOn(fileName, {TestServices(), TestFilmReader()}, SubLines, Fps);
}
inline bool RunSaveCommand() { return RunSaveCommand(TestServices(), SubLines); }
// Save as's type and choices for the session, as the window keeps them.
inline TWriteOptions SaveAsChoice;
inline bool RunSaveAsCommand(TSubFormat source = sfSubRip, TEncoding encoding = TEncoding::Windows1250)
{
    return RunSaveAsCommand(TestServices(), SubLines, {SaveAsTypes(source, Fps), SaveAsChoice, Fps, encoding});
}
inline bool SaveTableTo(const std::string& fileName) { return SaveTableTo(SubLines, fileName, TestServices()); }
inline std::string MicroDvdText() { return MicroDvdText(SubLines); }
inline bool WriteMicroDvd(const std::string& fileName) { return WriteMicroDvd(SubLines, fileName); }
inline bool SaveMicroDvd(const std::string& fileName) { return SaveMicroDvd(SubLines, fileName, TestServices()); }
inline bool ImportFrom(TImporter import, TTextReader& reader)
{
    TImportTarget target(SubLines, Fps, TestServices());
    return import(reader, target);
}
inline bool ImportFile(TImporter import, const std::string& fileName)
{
    TImportTarget target(SubLines, Fps, TestServices());
    return ImportFile(import, fileName, target);
}
inline std::vector<TBatchRow> RunBatchCommand(const std::vector<std::string>& files, const TRatePolicy& rate,
                                              const TOutputPolicy& output, TBatchReport& report,
                                              TEncodingNamer namer = nullptr)
{
    return RunBatchCommand(files, rate, output, report, TestFilmReader(), namer);
}

}  // namespace subtrak
