// The window "Convert many files": a list of files, the frame-rate and output
// policies, Start and Cancel, and the report filled in as the run goes. The
// run is the batch command (commands/BatchCommand.h); this window only
// gathers its inputs and shows its rows.
//
// The run goes on a thread of its own, so that the window redraws and Cancel
// answers while a file or its film is being read. The run shares nothing
// with the windows: each file is imported into a table of its own through
// services of its own, and the run is handed only copies of the list and
// the policies, the film reader (whose readings stand alone) and the report,
// which hands rows over under a lock. The main window's table is never
// touched by it.
//
// What the window is to keep between its showings (the list, the last
// run's report, the type written) is a TBatchSession that its owner, the
// main window, hands it: the window works on it in place.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "commands/BatchCommand.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxGauge;
class wxKeyEvent;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

namespace subtrak {

// What "Convert many files" keeps for its next showing in the same session
// of the program: a double click on a report row, or Close, leaves the list
// and the report to be found again.
struct TBatchSession {
    std::vector<std::string> Files;  // the list, in its order
    std::vector<TBatchRow> Rows;     // the last run's report
    TWriteOptions Write;             // the type written and its choices
    // Where Add files... and Add folder... open: the folder the last one
    // chosen was in; empty, the home folder.
    std::string LastFolder;
};

class TBatchForm : public wxDialog {
public:
    // Films beside the files are read by `films`, on the run's thread. The
    // window shows `session` as it stands and keeps it up to date.
    TBatchForm(wxWindow* parent, TFilmReader& films, TBatchSession& session);
    ~TBatchForm() override;

    // Files:
    wxListBox* ListFiles = nullptr;
    wxButton* ButtonAddFiles = nullptr;
    wxButton* ButtonAddFolder = nullptr;
    wxCheckBox* CheckBoxSubfolders = nullptr;
    wxCheckBox* CheckBoxRetime = nullptr;  // "Re-time where the check suggests it"
    wxButton* ButtonRemove = nullptr;
    wxButton* ButtonClear = nullptr;
    // Frame rate:
    wxRadioButton* RadioFilmRate = nullptr;
    wxComboBox* ComboBoxFallbackRate = nullptr;
    wxRadioButton* RadioFixedRate = nullptr;
    wxComboBox* ComboBoxFixedRate = nullptr;
    // Output:
    wxRadioButton* RadioBeside = nullptr;
    wxRadioButton* RadioFolder = nullptr;
    wxTextCtrl* EditFolder = nullptr;
    wxButton* ButtonFolder = nullptr;
    wxStaticText* LabelExists = nullptr;  // "When the .srt file exists:", of the type chosen
    wxRadioButton* RadioReplace = nullptr;
    wxRadioButton* RadioSkip = nullptr;
    // Write as: the type, and the choices, each enabled for its type only.
    wxChoice* ChoiceType = nullptr;  // in the order of TOutputType
    wxCheckBox* CheckBoxUtf8 = nullptr;           // MicroDVD
    wxCheckBox* CheckBoxFillEnds = nullptr;       // MicroDVD
    wxCheckBox* CheckBoxByteOrderMark = nullptr;  // SubRip
    // The run and its report:
    wxButton* ButtonStart = nullptr;
    wxButton* ButtonCancel = nullptr;
    wxGauge* GaugeProgress = nullptr;
    wxStaticText* LabelProgress = nullptr;
    wxListCtrl* ListReport = nullptr;
    wxStaticText* LabelSummary = nullptr;
    wxTextCtrl* EditMessages = nullptr;
    wxButton* ButtonCopy = nullptr;
    wxButton* ButtonSaveReport = nullptr;
    wxStaticText* LabelStatus = nullptr;  // what Copy report and Save report... did
    wxButton* ButtonClose = nullptr;

    // Adds files and folders (a folder's subtitle files, with its subfolders'
    // when "with subfolders" is ticked) to the list; a file in it already
    // is not added again. Nothing is added while a run goes on.
    void AddPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& Files() const { return Session.Files; }
    // The folder Add files... and Add folder... open in: the one the last
    // folder or files were chosen in, else the home folder (never none:
    // GTK's chooser then shows "Recent", where a path typed does nothing).
    wxString StartFolder() const;
    // What Add folder... does with the folder chosen.
    void AddChosenFolder(const std::string& folder);

    // Starts the run on the list; false (after a box saying why) when the
    // list is empty, a rate or the folder is missing, or a run goes on.
    bool StartRun();
    bool Running() const { return Worker.joinable(); }
    // Asks the run to stop after the file at hand.
    void CancelRun();

    const std::vector<TBatchRow>& Rows() const { return Session.Rows; }
    // The file whose row was double-clicked: the main window imports it once
    // this window has closed.
    const std::string& FileToImport() const { return ChosenFile; }
    // Names the file of report row `row` for the main window to import and
    // closes the window (after a run, not during one).
    void ImportRow(long row);

    // The report as tab-separated text (with a header line) and as CSV, in
    // UTF-8.
    wxString ReportText() const;
    std::string ReportCsvUtf8() const;

    // Sizes the window to `area` (a screen's work area) where it is larger:
    // the file list and the messages give up their height first, down to a
    // few lines each, and the report keeps several rows.
    void FitInto(const wxRect& area);

private:
    // What the run's thread hands over; taken by the timer on the window's
    // thread.
    struct TShared {
        std::mutex Lock;
        std::size_t Index = 0;
        std::size_t Count = 0;
        std::string Current;
        std::vector<TBatchRow> Done;  // rows not yet shown
        bool Finished = false;
    };
    class TThreadReport;

    void AddFilesClick(wxCommandEvent& event);
    void AddFolderClick(wxCommandEvent& event);
    void RemoveClick(wxCommandEvent& event);
    void ClearClick(wxCommandEvent& event);
    void FolderClick(wxCommandEvent& event);
    void StartClick(wxCommandEvent& event);
    void CancelClick(wxCommandEvent& event);
    void CopyClick(wxCommandEvent& event);
    void SaveReportClick(wxCommandEvent& event);
    void CloseClick(wxCommandEvent& event);
    void WriteAsChanged(wxCommandEvent& event);
    void CharHook(wxKeyEvent& event);
    void ReportSelected(wxListEvent& event);
    void ReportActivated(wxListEvent& event);
    void WindowClose(wxCloseEvent& event);
    void TimerTick(wxTimerEvent& event);

    // The parts of the window, made by the constructor.
    wxSizer* MakeFilesBox();
    wxSizer* MakeFrameRateBox();
    wxSizer* MakeOutputBox();
    wxSizer* MakeWriteAsRow();
    wxSizer* MakeRunRow();
    void AddReport(wxSizer& top);
    void BindEvents();

    // The session's list, report and type as the window shows them, once
    // its controls are made.
    void ShowSession();
    // The choices of the type chosen enabled, the others not; the label of
    // an existing output named by its extension.
    void ShowWriteAs();
    void ShowProgress();
    // The progress where a run ended: the files done of the files listed,
    // and "Done" or "Cancelled".
    void ShowRunEnd();
    // Closes the window, after asking whether to stop the run when one goes on.
    void CloseAsked();
    // A report row shown; `row` is in the session's report already.
    void ShowRow(const TBatchRow& row);
    void AppendRow(const TBatchRow& row);
    void FitReportColumns();
    void EnableInputs(bool enabled);
    // The rate in `box`, or a box saying so (`problem`: its text, "%s" for
    // the text given) and none.
    std::optional<double> ReadRate(const wxComboBox& box, const char* problem);

    TBatchSession& Session;
    std::string ChosenFile;
    std::thread Worker;
    std::atomic<bool> CancelAsked{false};
    TShared Shared;
    wxTimer Timer;
    bool CloseAfterRun = false;
    TFilmReader& Films;
    TRatePolicy RunRate;
    TRetimePolicy RunRetime;
    TOutputPolicy RunOutput;
};

}  // namespace subtrak
