// Shared by the unit tests: a scripted stand-in for the window system that
// records every box and status text, and temporary files made from literals.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "model/WindowServices.h"

namespace subtrak::testing {

struct TBox {
    std::string Text;
    std::string Caption;
    TBoxKind Kind;
};

// Records what the core shows and answers dialogs from a script. Installed
// for its lifetime with SetWindowServices.
class TScriptedServices final : public TWindowServices {
public:
    TScriptedServices();
    ~TScriptedServices() override;

    // Script.
    std::deque<bool> Answers;            // questions; Yes when the script is empty
    std::deque<std::string> FileChoices; // file dialog; cancelled when empty
    std::deque<std::string> FpsTexts;    // frame-rate dialog: the text OK reads

    // Record.
    std::vector<TBox> Boxes;
    std::vector<std::string> StatusTexts;  // every SetStatusText, in order
    std::string Status;                    // the panel's current text
    std::vector<std::string> Filters;
    int FpsDialogShown = 0;
    bool SaveEnabled = false;
    int RowCount = 0;
    std::vector<std::vector<std::string>> Cells;  // [row][col]
    int FitCount = 0;

    void SetStatusText(const std::string& text) override;
    bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) override;
    bool RunOpenDialog(const std::string& filter) override;
    std::string FileName() override { return LastFile; }
    bool ShowFpsDialog() override;
    void EnableSave(bool enabled) override { SaveEnabled = enabled; }
    void GridSetRowCount(int rows) override;
    void GridSetCell(int col, int row, const std::string& text) override;
    void GridFitColumns() override { ++FitCount; }

    std::string LastFile;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // Writes `bytes` to a file of that name in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path Root;
};

// Reads a whole file; "" when it cannot be read. Names are as the core takes
// them (UTF-8 on Windows).
std::string ReadFile(const std::string& path);

// A name as the core takes it and the same name for the standard library:
// bytes on POSIX systems, UTF-8 on Windows.
std::filesystem::path PathFromName(const std::string& name);
std::string NameOf(const std::filesystem::path& path);

// The folder of the shared real-world corpus, or "" when it is absent.
std::string CorpusDir();

}  // namespace subtrak::testing
