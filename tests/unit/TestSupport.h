// Shared by the unit tests: a scripted stand-in for the window system that
// records every box and status text; temporary files and program runs come
// from the helpers all tests share.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "commands/CommandServices.h"

namespace subtrak::testing {

struct TBox {
    std::string Text;
    std::string Caption;
    TBoxKind Kind;
};

// Records what the core shows and answers dialogs from a script. Installed
// for its lifetime with SetCommandServices.
class TScriptedServices final : public TCommandServices {
public:
    TScriptedServices();
    ~TScriptedServices() override;

    // Script.
    std::deque<bool> Answers;            // questions; Yes when the script is empty
    std::deque<std::string> FileChoices; // file dialog; cancelled when empty
    std::deque<std::string> FpsTexts;    // frame-rate dialog: the text OK reads
    std::deque<std::string> SaveChoices; // save-file dialog; cancelled when empty
    bool WantsFilms = false;             // the film beside the subtitles is looked for

    // Record.
    std::vector<TBox> Boxes;
    std::vector<std::string> StatusTexts;  // every SetStatusText, in order
    std::string Status;                    // the panel's current text
    std::vector<std::string> Filters;
    struct TSaveDialog {
        std::string Filter;
        std::string Proposed;
    };
    std::vector<TSaveDialog> SaveDialogs;
    int FpsDialogShown = 0;
    std::vector<TFilmReading> FilmOffers;  // what the dialog was offered, in order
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
    std::string RunSaveDialog(const std::string& filter, const std::string& proposed) override;
    bool ShowFpsDialog() override;
    bool WantsFilmRate() const override { return WantsFilms; }
    void OfferFilmRate(const std::string& subtitleFile, const TFilmReading& film) override;
    void EnableSave(bool enabled) override { SaveEnabled = enabled; }
    void GridSetRowCount(int rows) override;
    void GridSetCell(int col, int row, const std::string& text) override;
    void GridFitColumns() override { ++FitCount; }

    std::string LastFile;
};

// The folder of the shared real-world corpus, or "" when it is absent.
std::string CorpusDir();

}  // namespace subtrak::testing
