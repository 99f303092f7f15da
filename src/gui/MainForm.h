// The main window: five buttons, the subtitle grid and a status bar with a
// one-line message panel. Its buttons only call the commands; the work is
// done by the import and save commands (commands/ImportCommand.h).
#pragma once

#include <string>
#include <vector>

#include <wx/frame.h>

#include "commands/FilmCheck.h"
#include "commands/ImportCommand.h"
#include "gui/BatchForm.h"
#include "gui/FileDialogs.h"
#include "model/SubTable.h"

class wxArrayString;
class wxButton;
class wxChoice;
class wxStaticText;
class wxGrid;
class wxPanel;
class wxStatusBar;
class wxCloseEvent;
class wxCommandEvent;
class wxFocusEvent;
class wxKeyEvent;
class wxSizeEvent;

namespace subtrak {

class TCommandServices;
class TFilmReader;

class TForm1 : public wxFrame {
public:
    // Builds the window hidden; its creation ends with FormCreate, which
    // shows the start-up notice before the window is ever seen.
    TForm1();

    // The table the window shows, and the frame rate of its imports: what
    // the frame-rate dialog chose last, offered again at the next import.
    TSubTable SubLines;
    double Fps = 0;
    // Save as's type and choices: the last taken, offered again for the
    // rest of the session.
    TWriteOptions SaveAsChoice;

    // The window system and the film reader the window's commands are
    // handed; set once, before the window takes any input.
    void UseServices(TCommandServices& services, TFilmReader& films);

    wxButton* ButtonImport = nullptr;
    TImportDialog DialogImport;
    wxButton* ButtonExit = nullptr;
    wxGrid* StringGridTable = nullptr;
    wxButton* ButtonSave = nullptr;
    wxStatusBar* StatusBar1 = nullptr;
    wxButton* ButtonAbout = nullptr;
    wxButton* ButtonSaveAs = nullptr;  // enabled while the table holds an import
    wxButton* ButtonBatch = nullptr;   // "Convert &many...": the window of many files
    wxButton* ButtonRetime = nullptr;  // "Change &rate...", enabled while the table holds an import
    // The encoding the file's texts are shown in: "Automatic (NAME)", NAME
    // being the guess for the table shown, then every encoding offered.
    wxStaticText* LabelEncoding = nullptr;
    wxChoice* ComboBoxEncoding = nullptr;

    void ButtonImportClick(wxCommandEvent& event);
    void ButtonExitClick(wxCommandEvent& event);
    void FormCreate();
    void ButtonSaveClick(wxCommandEvent& event);
    void FormClose(wxCloseEvent& event);
    void ButtonAboutClick(wxCommandEvent& event);
    void ButtonSaveAsClick(wxCommandEvent& event);
    void ButtonBatchClick(wxCommandEvent& event);
    // "Change rate...": asks "From [rate] to [rate]" and re-times the table
    // shown, always from the table as imported (commands/Retime.h).
    void ButtonRetimeClick(wxCommandEvent& event);
    // Shows the texts in the encoding chosen, at once: the grid, and the
    // status text, which may quote the file.
    void ComboBoxEncodingChange(wxCommandEvent& event);

    // The grid is to show a new table (after a reset or an import): its
    // texts' encoding is guessed anew and the choice goes back to
    // "Automatic".
    void TableShown();

    // The message panel's text, kept as bytes so that another encoding can
    // show it again.
    void ShowStatusText(const std::string& text);

    // Shows the window centred on the screen. A file named on the command
    // line is imported as soon as the event loop runs, so that its boxes
    // come over the window already up, as after a click on "&Import"; a
    // folder opens "Convert many files" with its subtitle files, as when it
    // is dropped.
    void ShowAtStart(const std::string& fileName);

    // Runs the import command on a file named outside the open-file dialog,
    // as though it had been chosen there. Refused (false) while a command
    // or a box of the window is running.
    bool ImportGivenFile(const std::string& fileName);

    // Files dropped on the window (every window in it takes drops): one
    // file is imported as by ImportGivenFile once the drop is over; more
    // files, or a folder, open "Convert many files" with them in its list.
    // Refused (false) while a command or a box is running.
    bool FilesDropped(const wxArrayString& files);

    // Opens "Convert many files" with `paths` in its list, modally; a file
    // whose report row was double-clicked there is then imported here.
    // Without paths the window shows the list and the report it held when
    // it was last closed in this session. Refused (false) while a command
    // or a box is running.
    bool ConvertMany(const std::vector<std::string>& paths);

private:
    void CharHook(wxKeyEvent& event);
    void PanelSize(wxSizeEvent& event);
    void GridFocus(wxFocusEvent& event);
    bool MoveFocus(bool forward);

    // Runs a command of the window's, marking the window busy meanwhile.
    template <typename TCommand>
    void RunCommand(TCommand command);

    // Runs an import command (`run` returns its result) and what follows it.
    // A file that turns out unreadable leaves the window as it was: the
    // table shown, Save and the encoding chosen.
    template <typename TRun>
    void RunImport(TRun run);
    // The encoding chosen under Encoding applied to the grid and the status.
    void ApplyEncodingChoice();
    // After an import: the table as imported is kept, and held against its
    // film; where it ends after the film, the status and a box say so, and
    // the box offers the change that fits.
    void AfterImport(const TImportResult& result);
    // The table shown becomes the import re-timed by the change made so far
    // and then `change`.
    void Retime(const TRateChange& change);

    TSubTable Imported;  // the table as the last import gave it
    TRetime Change;      // the re-time made since, in all
    TImportResult LastImport;
    TCommandServices* Services = nullptr;
    TFilmReader* Films = nullptr;
    TBatchSession BatchSession;  // what "Convert many files" keeps between its showings
    wxPanel* Panel = nullptr;
    std::string StatusText;
    bool Closing = false;
    int GridTopShown = 39;  // below the row of buttons, or below two rows
    bool Busy = false;  // a command, and with it its modal boxes, is running
    bool DropPending = false;  // a drop was taken and its import is yet to run
};

void ShowNotice(wxWindow* owner);
void ShowInvocation(wxWindow* owner);
void ShowAbout(wxWindow* owner);

}  // namespace subtrak
