// What the program needs from a window system, as a small interface of its
// own. The core (recognizer, importers, writer, commands) reaches the user
// only through it: the window program implements it with wxWidgets,
// subtrak-convert with the console, the tests with a recorder.
#pragma once

#include <string>

namespace subtrak {

enum class TBoxKind {
    Information,  // information icon, OK
    Error,        // error icon, OK
    Question,     // question icon, Yes (default) and No
};

class TWindowServices {
public:
    virtual ~TWindowServices() = default;

    // The message panel of the status bar; an empty text clears it.
    virtual void SetStatusText(const std::string& text) = 0;

    // A modal box owned by the main window. Lines of `text` are separated by
    // a single CR. Returns true when a question was answered Yes (and for the
    // other kinds, which have only OK).
    virtual bool ShowBox(const std::string& text, const std::string& caption, TBoxKind kind) = 0;

    // The open-file dialog: sets its filter (choices as "description|patterns"
    // pairs joined by "|"), runs it and returns true when a file was chosen.
    // The dialog keeps the chosen name for FileName().
    virtual bool RunOpenDialog(const std::string& filter) = 0;
    virtual std::string FileName() = 0;

    // Shows the frame-rate dialog modally; it sets Fps when closed with OK.
    // Returns false only where no rate can be asked for at all (a program
    // without a user and without a given rate); the import then stops.
    virtual bool ShowFpsDialog() = 0;

    virtual void EnableSave(bool enabled) = 0;

    // The subtitle grid: rows and columns counted from 0, row 0 and column 0
    // fixed. Columns are addressed by identity, not by where the user has
    // dragged them. A program without a grid says so, and its cells are not
    // even worked out.
    virtual bool HasGrid() const { return true; }
    virtual void GridSetRowCount(int rows) = 0;
    virtual void GridSetCell(int col, int row, const std::string& text) = 0;
    virtual void GridFitColumns() = 0;
};

// The services in use. Until a program installs its own, a silent stand-in
// answers every question No and every dialog with cancel.
TWindowServices& WindowServices();
void SetWindowServices(TWindowServices* services);  // nullptr: the silent stand-in

// Shared helpers of all subsystems.
void ShowStatus(const std::string& text);
bool MessageBox(const std::string& text, const std::string& caption, TBoxKind kind);
void ReportIoError();  // "Something has gone wrong!", caption "I/O Error"

}  // namespace subtrak
