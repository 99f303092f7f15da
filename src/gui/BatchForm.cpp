#include "gui/BatchForm.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "charset/EncodingGuess.h"
#include "commands/Film.h"
#include "commands/FolderWalk.h"
#include "convert/TimeCode.h"
#include "gui/CoreTexts.h"
#include "gui/Language.h"
#include "gui/TextDecoding.h"
#include "gui/WindowFont.h"
#include "model/Paths.h"
#include "gui/FileDialogs.h"
#include "gui/WxServices.h"
#include "model/FileAccess.h"
#include "model/Strings.h"

namespace subtrak {

namespace {

constexpr const char* Caption = wxTRANSLATE("Convert many files");
// The report and the progress are brought up to date this often while a
// run goes on: well within the tenth of a second a redraw may take.
constexpr int TickMs = 40;

enum TReportColumn { ColFile, ColFormat, ColRate, ColSubtitles, ColEncoding, ColResult, ColFilm };

wxComboBox* MakeRateBox(wxWindow* parent)
{
    const wxString rates[] = {"23.976", "24.000", "25.000", "29.970", "30.000"};
    auto* box = new wxComboBox(parent, wxID_ANY, "25.000", wxDefaultPosition, wxDefaultSize, 5, rates, wxCB_DROPDOWN);
    box->SetSelection(2);
    return box;
}

#ifdef __WXMSW__
// Windows' dialog navigation (as Wine runs it, at least) looks for the
// control of an Alt key only among the controls of the box the focus is in,
// so with the focus in the list of files Alt+S would not reach Start. The buttons outside the boxes answer their Alt
// keys from anywhere in the window instead, as accelerators.
void AnswerAltKeysFromAnywhere(wxDialog& dialog, std::initializer_list<wxButton*> buttons)
{
    std::vector<wxAcceleratorEntry> keys;
    for (wxButton* button : buttons) {
        const wxString label = button->GetLabel();
        const std::size_t at = label.find('&');
        if (at == wxString::npos || at + 1 >= label.size())
            continue;
        keys.emplace_back(wxACCEL_ALT, static_cast<int>(wxToupper(label[at + 1])), button->GetId());
        dialog.Bind(
            wxEVT_MENU,
            [button](wxCommandEvent&) {
                if (!button->IsEnabled())
                    return;
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->ProcessWindowEvent(click);
            },
            button->GetId());
    }
    dialog.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}
#endif

// A report text (its file names and quotes may be any bytes) as the window
// shows it, whole.
wxString Whole(const std::string& bytes)
{
    return DisplayText(bytes, std::string::npos);
}

// The Rate column's text in the window's language: "23.976", "23.976 film"
// (the film's rate), "23.976 film (variable)".
wxString RateShown(const std::string& rate)
{
    static const std::pair<std::string_view, const char*> Kinds[] = {
        {" film (variable)", wxTRANSLATE("%s film (variable)")},
        {" (film unreadable)", wxTRANSLATE("%s (film unreadable)")},
        {" film", wxTRANSLATE("%s film")},
    };
    if (LanguageChosen())
        for (const auto& [ending, text] : Kinds)
            if (rate.ends_with(ending))
                return wxString::Format(wxGetTranslation(text), rate.substr(0, rate.size() - ending.size()));
    return wxString::FromUTF8(rate);
}

// The Result column's words in the window's language: the core's results
// with their values (a failure's first line, the other file's name) kept.
wxString WindowResultText(const TBatchRow& row)
{
    if (!LanguageChosen())
        return DisplayText(ResultText(row));
    const bool named = row.Type != TOutputType::MicroDvd;
    switch (row.Result) {
    case TBatchResult::Saved:
        return named ? wxString::Format(_("Saved as %s"), OutputTypeName(row.Type)) : _("Saved");
    case TBatchResult::SkippedExists:
        return _("Skipped: exists");
    case TBatchResult::NotRecognized:
        return _("Not recognized");
    case TBatchResult::MicroDvdAlready:
        return _("MicroDVD already");
    case TBatchResult::Failed:
        return wxString::Format(_("Failed: %s"), CoreText(FailureText(row)));
    case TBatchResult::SavedCut:
        return named ? wxString::Format(_("Saved as %s, cut at 2500"), OutputTypeName(row.Type))
                     : _("Saved, cut at 2500");
    case TBatchResult::SameName:
        return wxString::Format(_("Not written: same name as %s"), DisplayText(row.Message));
    case TBatchResult::Cancelled:
        return _("Cancelled");
    }
    return {};
}

// The Film column's words in the window's language, the times and rates
// kept.
wxString WindowFilmText(const TBatchRow& row)
{
    return CoreText(FilmFittingColumn(row.Fitting));
}

// "57 saved, 2 not recognized" in the window's language: each count in a
// text of its own, so that a language puts it where its grammar wants.
wxString WindowReportSummary(const std::vector<TBatchRow>& rows)
{
    if (!LanguageChosen())
        return ReportSummary(rows);
    static const std::pair<TBatchResult, const char*> Counts[] = {
        {TBatchResult::Saved, wxTRANSLATE("%zu saved")},
        {TBatchResult::SavedCut, wxTRANSLATE("%zu saved cut at 2500")},
        {TBatchResult::SkippedExists, wxTRANSLATE("%zu skipped")},
        {TBatchResult::NotRecognized, wxTRANSLATE("%zu not recognized")},
        {TBatchResult::MicroDvdAlready, wxTRANSLATE("%zu MicroDVD already")},
        {TBatchResult::Failed, wxTRANSLATE("%zu failed")},
        {TBatchResult::SameName, wxTRANSLATE("%zu not written")},
        {TBatchResult::Cancelled, wxTRANSLATE("%zu cancelled")},
    };
    wxString summary;
    for (const auto& [result, text] : Counts) {
        const TBatchResult wanted = result;  // clang 14 cannot capture a structured binding
        const auto count = static_cast<std::size_t>(
            std::count_if(rows.begin(), rows.end(), [wanted](const TBatchRow& row) { return row.Result == wanted; }));
        if (count == 0)
            continue;
        if (!summary.empty())
            summary += ", ";
        summary += wxString::Format(wxGetTranslation(text), count);
    }
    if (summary.empty())
        return _("nothing converted");
    const auto unreadable = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const TBatchRow& row) {
        return row.Outcome == TImportOutcome::Imported && FilmUnreadable(row.Import);
    }));
    if (unreadable > 0)
        summary += "; " + wxString::Format(_("films unreadable: %zu"), unreadable);
    return summary;
}

// The report as the window shows it: every text of the rows decoded (file
// names and quotes of the files in their encodings) and kept as UTF-8, so
// that the language's words and the files' texts make one UTF-8 report.
std::vector<TBatchRow> ShownRows(const std::vector<TBatchRow>& rows)
{
    std::vector<TBatchRow> shown = rows;
    const auto utf8 = [](std::string& text) { text = Whole(text).utf8_string(); };
    for (TBatchRow& row : shown) {
        utf8(row.Shown);
        utf8(row.Format);
        row.Rate = RateShown(row.Rate).utf8_string();
        utf8(row.Encoding);
    }
    return shown;
}

// The report's header and Result column in the window's language.
TReportWords WindowReportWords()
{
    return TReportWords{{_("File").utf8_string(), _("Format").utf8_string(), _("Rate").utf8_string(),
                                     _("Subtitles").utf8_string(), _("Encoding").utf8_string(),
                                     _("Result").utf8_string(), _("Film").utf8_string()},
                        [](const TBatchRow& row) { return WindowResultText(row).utf8_string(); },
                        [](const TBatchRow& row) { return WindowFilmText(row).utf8_string(); }};
}

// Hands files and folders dropped on the list to the window.
class TBatchDrop final : public wxFileDropTarget {
public:
    explicit TBatchDrop(TBatchForm& form) : Form(form) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        if (Form.Running())
            return false;
        std::vector<std::string> paths;
        for (const wxString& name : names)
            paths.push_back(FileNameBytes(name));
        Form.AddPaths(paths);
        return true;
    }

private:
    TBatchForm& Form;
};

}  // namespace

// The run's side of the exchange: called on the run's thread, it only
// leaves what it has with the window under the lock.
class TBatchForm::TThreadReport final : public TBatchReport {
public:
    TThreadReport(TShared& shared, std::atomic<bool>& cancel) : Shared(shared), Cancel(cancel) {}

    void FileStarted(std::size_t index, std::size_t count, const std::string& fileName) override
    {
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        Shared.Index = index;
        Shared.Count = count;
        Shared.Current = fileName;
    }
    void FileDone(std::size_t, const TBatchRow& row) override
    {
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        Shared.Done.push_back(row);
    }
    bool CancelRequested() override { return Cancel.load(); }

private:
    TShared& Shared;
    std::atomic<bool>& Cancel;
};

TBatchForm::TBatchForm(wxWindow* parent, TFilmReader& films, TBatchSession& session)
    : wxDialog(parent, wxID_ANY, wxGetTranslation(Caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      Session(session),
      Timer(this),
      Films(films)
{
    SetFont(WindowFont());
    // Only the report takes the height the window gains or loses: it is
    // what a run is looked at for; the list and the messages keep theirs.
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(MakeFilesBox(), 0, wxEXPAND | wxALL, 6);
    // Frame rate and output, side by side.
    auto* policies = new wxBoxSizer(wxHORIZONTAL);
    policies->Add(MakeFrameRateBox(), 0, wxEXPAND | wxRIGHT, 6);
    policies->Add(MakeOutputBox(), 1, wxEXPAND);
    top->Add(policies, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top->Add(MakeWriteAsRow(), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    top->Add(MakeRunRow(), 0, wxEXPAND | wxALL, 6);
    AddReport(*top);

    for (wxWindow* child : GetChildren())
        child->SetFont(WindowFont());
    SetSizerAndFit(top);
    SetSize(wxSize(std::max(GetSize().GetWidth(), 760), GetSize().GetHeight()));
    SetMinSize(GetSize());
    FitInto(wxDisplay(this).GetClientArea());
    CentreOnParent();

    ButtonStart->SetDefault();
    // Esc closes the window, or, during a run, cancels it (CharHook).
    SetEscapeId(wxID_CLOSE);
#ifdef __WXMSW__
    AnswerAltKeysFromAnywhere(*this, {ButtonStart, ButtonCancel, ButtonCopy, ButtonSaveReport, ButtonClose});
#endif
    ListFiles->SetDropTarget(new TBatchDrop(*this));
    ShowSession();
    EnableInputs(true);

    BindEvents();
}

void TBatchForm::ShowSession()
{
    wxArrayString files;
    for (const std::string& file : Session.Files)
        files.push_back(FileNameText(file));
    ListFiles->Append(files);

    ChoiceType->SetSelection(static_cast<int>(Session.Write.Type));
    CheckBoxUtf8->SetValue(Session.Write.Utf8);
    CheckBoxFillEnds->SetValue(Session.Write.FillEnds);
    CheckBoxByteOrderMark->SetValue(Session.Write.ByteOrderMark);
    ShowWriteAs();

    if (Session.Rows.empty())
        return;
    ListReport->Freeze();
    for (const TBatchRow& row : Session.Rows)
        ShowRow(row);
    FitReportColumns();
    ListReport->Thaw();
    ShowRunEnd();
}

// The list of files and its buttons.
wxSizer* TBatchForm::MakeFilesBox()
{
    auto* filesBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Files"));
    wxWindow* files = filesBox->GetStaticBox();
    ListFiles = new wxListBox(files, wxID_ANY, wxDefaultPosition, wxSize(-1, 5 * GetCharHeight()), 0, nullptr,
                              wxLB_EXTENDED | wxLB_HSCROLL);
    ButtonAddFiles = new wxButton(files, wxID_ANY, _("Add &files..."));
    ButtonAddFolder = new wxButton(files, wxID_ANY, _("Add fol&der..."));
    CheckBoxSubfolders = new wxCheckBox(files, wxID_ANY, _("with s&ubfolders"));
    ButtonRemove = new wxButton(files, wxID_ANY, _("&Remove"));
    ButtonClear = new wxButton(files, wxID_ANY, _("Cle&ar"));
    // Two rows of buttons beside the list, not a column: the list's height
    // is the report's on a small screen.
    auto* fileButtons = new wxFlexGridSizer(3, 4, 4);
    fileButtons->Add(ButtonAddFiles, 0, wxEXPAND);
    fileButtons->Add(ButtonAddFolder, 0, wxEXPAND);
    fileButtons->Add(CheckBoxSubfolders, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    fileButtons->Add(ButtonRemove, 0, wxEXPAND);
    fileButtons->Add(ButtonClear, 0, wxEXPAND);
    filesBox->Add(ListFiles, 1, wxEXPAND | wxALL, 4);
    filesBox->Add(fileButtons, 0, wxALL, 4);
    return filesBox;
}

// Where each file's rate comes from.
wxSizer* TBatchForm::MakeFrameRateBox()
{
    auto* rateBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Frame rate"));
    wxWindow* rate = rateBox->GetStaticBox();
    RadioFilmRate = new wxRadioButton(rate, wxID_ANY, _("The film beside each file; where there is none:"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    ComboBoxFallbackRate = MakeRateBox(rate);
    RadioFixedRate = new wxRadioButton(rate, wxID_ANY, _("This rate for every file:"));
    ComboBoxFixedRate = MakeRateBox(rate);
    RadioFilmRate->SetValue(true);
    auto* rateGrid = new wxFlexGridSizer(2, 4, 6);
    rateGrid->Add(RadioFilmRate, 0, wxALIGN_CENTER_VERTICAL);
    rateGrid->Add(ComboBoxFallbackRate, 0, wxALIGN_CENTER_VERTICAL);
    rateGrid->Add(RadioFixedRate, 0, wxALIGN_CENTER_VERTICAL);
    rateGrid->Add(ComboBoxFixedRate, 0, wxALIGN_CENTER_VERTICAL);
    rateBox->Add(rateGrid, 0, wxALL, 4);
    // Off at first: a re-time changes every time of a file, and the check's
    // change is a likely one, not a sure one.
    CheckBoxRetime = new wxCheckBox(rate, wxID_ANY, _("Re-&time where the check suggests it"));
    rateBox->Add(CheckBoxRetime, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    return rateBox;
}

// Where the files go, and what becomes of an existing one.
wxSizer* TBatchForm::MakeOutputBox()
{
    auto* outputBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Output"));
    wxWindow* output = outputBox->GetStaticBox();
    RadioBeside = new wxRadioButton(output, wxID_ANY, _("Next to each file"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    RadioFolder = new wxRadioButton(output, wxID_ANY, _("Into this folder:"));
    EditFolder = new wxTextCtrl(output, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1));
    ButtonFolder = new wxButton(output, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    LabelExists = new wxStaticText(output, wxID_ANY, "");
    RadioReplace = new wxRadioButton(output, wxID_ANY, _("Replace"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    RadioSkip = new wxRadioButton(output, wxID_ANY, _("Skip"));
    RadioBeside->SetValue(true);
    RadioSkip->SetValue(true);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(RadioFolder, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    folderRow->Add(EditFolder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    folderRow->Add(ButtonFolder, 0, wxALIGN_CENTER_VERTICAL);
    auto* existsRow = new wxBoxSizer(wxHORIZONTAL);
    existsRow->Add(LabelExists, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    existsRow->Add(RadioReplace, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    existsRow->Add(RadioSkip, 0, wxALIGN_CENTER_VERTICAL);
    outputBox->Add(RadioBeside, 0, wxALL, 4);
    outputBox->Add(folderRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    outputBox->Add(existsRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    return outputBox;
}

// The type written and its choices, in one row under the boxes.
wxSizer* TBatchForm::MakeWriteAsRow()
{
    wxArrayString types;
    for (const TOutputType type : {TOutputType::MicroDvd, TOutputType::SubRip, TOutputType::WebVtt})
        types.push_back(wxString::Format("%s (%s)", OutputTypeName(type), OutputExtension(type)));
    auto* label = new wxStaticText(this, wxID_ANY, _("Write as:"));
    ChoiceType = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, types);
    CheckBoxUtf8 = new wxCheckBox(this, wxID_ANY, _("Texts in UTF-8"));
    CheckBoxFillEnds = new wxCheckBox(this, wxID_ANY, _("An end for every subtitle"));
    CheckBoxByteOrderMark = new wxCheckBox(this, wxID_ANY, _("Byte-order mark"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row->Add(ChoiceType, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    for (wxCheckBox* choice : {CheckBoxUtf8, CheckBoxFillEnds, CheckBoxByteOrderMark})
        row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    return row;
}

// Start, Cancel and the progress.
wxSizer* TBatchForm::MakeRunRow()
{
    ButtonStart = new wxButton(this, wxID_ANY, _("&Start"));
    ButtonCancel = new wxButton(this, wxID_ANY, _("&Cancel"));
    GaugeProgress = new wxGauge(this, wxID_ANY, 1, wxDefaultPosition, wxSize(160, -1));
    LabelProgress = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    auto* runRow = new wxBoxSizer(wxHORIZONTAL);
    runRow->Add(ButtonStart, 0, wxRIGHT, 6);
    runRow->Add(ButtonCancel, 0, wxRIGHT, 10);
    runRow->Add(GaugeProgress, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    runRow->Add(LabelProgress, 1, wxALIGN_CENTER_VERTICAL);
    return runRow;
}

// The report, the summary, the chosen row's messages and the report's
// buttons, under the rest.
void TBatchForm::AddReport(wxSizer& top)
{
    ListReport = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 14 * GetCharHeight()),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    const std::pair<const char*, int> columns[] = {{wxTRANSLATE("File"), 200},     {wxTRANSLATE("Format"), 80},
                                                   {wxTRANSLATE("Rate"), 90},      {wxTRANSLATE("Subtitles"), 60},
                                                   {wxTRANSLATE("Encoding"), 90}, {wxTRANSLATE("Result"), 200},
                                                   {wxTRANSLATE("Film"), 160}};
    for (const auto& [title, width] : columns)
        ListReport->AppendColumn(wxGetTranslation(title), wxLIST_FORMAT_LEFT, width);
    LabelSummary = new wxStaticText(this, wxID_ANY, "");
    EditMessages = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, 4 * GetCharHeight()),
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    top.Add(ListReport, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top.Add(LabelSummary, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    top.Add(EditMessages, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);

    ButtonCopy = new wxButton(this, wxID_ANY, _("Cop&y report"));
    ButtonSaveReport = new wxButton(this, wxID_ANY, _("Save re&port..."));
    LabelStatus = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    ButtonClose = new wxButton(this, wxID_CLOSE, _("Cl&ose"));
    auto* reportRow = new wxBoxSizer(wxHORIZONTAL);
    reportRow->Add(ButtonCopy, 0, wxRIGHT, 6);
    reportRow->Add(ButtonSaveReport, 0, wxRIGHT, 10);
    reportRow->Add(LabelStatus, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    reportRow->Add(ButtonClose, 0);
    top.Add(reportRow, 0, wxEXPAND | wxALL, 6);
}

void TBatchForm::BindEvents()
{
    ButtonAddFiles->Bind(wxEVT_BUTTON, &TBatchForm::AddFilesClick, this);
    ButtonAddFolder->Bind(wxEVT_BUTTON, &TBatchForm::AddFolderClick, this);
    ButtonRemove->Bind(wxEVT_BUTTON, &TBatchForm::RemoveClick, this);
    ButtonClear->Bind(wxEVT_BUTTON, &TBatchForm::ClearClick, this);
    ButtonFolder->Bind(wxEVT_BUTTON, &TBatchForm::FolderClick, this);
    ButtonStart->Bind(wxEVT_BUTTON, &TBatchForm::StartClick, this);
    ButtonCancel->Bind(wxEVT_BUTTON, &TBatchForm::CancelClick, this);
    ButtonCopy->Bind(wxEVT_BUTTON, &TBatchForm::CopyClick, this);
    ButtonSaveReport->Bind(wxEVT_BUTTON, &TBatchForm::SaveReportClick, this);
    ButtonClose->Bind(wxEVT_BUTTON, &TBatchForm::CloseClick, this);
    ChoiceType->Bind(wxEVT_CHOICE, &TBatchForm::WriteAsChanged, this);
    for (wxCheckBox* choice : {CheckBoxUtf8, CheckBoxFillEnds, CheckBoxByteOrderMark})
        choice->Bind(wxEVT_CHECKBOX, &TBatchForm::WriteAsChanged, this);
    Bind(wxEVT_CHAR_HOOK, &TBatchForm::CharHook, this);
    ListReport->Bind(wxEVT_LIST_ITEM_SELECTED, &TBatchForm::ReportSelected, this);
    ListReport->Bind(wxEVT_LIST_ITEM_ACTIVATED, &TBatchForm::ReportActivated, this);
    Bind(wxEVT_CLOSE_WINDOW, &TBatchForm::WindowClose, this);
    Bind(wxEVT_TIMER, &TBatchForm::TimerTick, this);
}

void TBatchForm::FitInto(const wxRect& area)
{
    // What the window would take, whatever size the window system has let
    // it have on this screen so far.
    wxSize size = ClientToWindowSize(GetSizer()->CalcMin());
    size.IncTo(GetSize());
    if (size.GetHeight() <= area.GetHeight() && size.GetWidth() <= area.GetWidth())
        return;
    // The file list stays beside its two rows of buttons whatever it is
    // given; the report keeps a header and five rows or so, and scrolls to
    // its last columns rather than widen the window past the screen.
    ListFiles->SetMinSize(wxSize(-1, 3 * ListFiles->GetCharHeight()));
    EditMessages->SetMinSize(wxSize(-1, 2 * EditMessages->GetCharHeight()));
    ListReport->SetMinSize(wxSize(area.GetWidth() / 2, 11 * ListReport->GetCharHeight()));
    // A GTK box is as wide as its controls were last laid out: laid out
    // within the area first, the boxes measure what they hold, not the
    // width the report's columns gave the window at first.
    SetMinSize(wxDefaultSize);
    SetSize(std::min(size.GetWidth(), area.GetWidth()), std::min(size.GetHeight(), area.GetHeight()));
    Layout();
    for (wxWindow* box : {ListFiles->GetParent(), EditFolder->GetParent(), RadioFilmRate->GetParent()})
        box->InvalidateBestSize();
    const wxSize least = GetSizer()->ComputeFittingWindowSize(this);
    SetMinSize(least);
    SetSize(std::min(size.GetWidth(), std::max(area.GetWidth(), least.GetWidth())),
            std::min(size.GetHeight(), std::max(area.GetHeight(), least.GetHeight())));
}

TBatchForm::~TBatchForm()
{
    // A window destroyed during a run (the program ending) waits for the
    // file at hand: the run's thread reports to this window until it ends.
    if (Worker.joinable()) {
        CancelAsked = true;
        Worker.join();
    }
}

void TBatchForm::AddPaths(const std::vector<std::string>& paths)
{
    if (Running())
        return;
    std::vector<std::string> found;
    wxString empty;
    for (const std::string& path : paths) {
        if (KindOfFile(path) == TFileKind::Folder) {
            const std::vector<std::string> inFolder = SubtitleFilesIn(path, CheckBoxSubfolders->GetValue());
            found.insert(found.end(), inFolder.begin(), inFolder.end());
            // A folder that adds nothing says so, rather than leave an empty
            // list to be puzzled over.
            if (inFolder.empty())
                empty += (empty.empty() ? wxString() : wxString("; ")) +
                         wxString::Format(_("%s: no subtitle files in it"), FileNameText(path));
        } else {
            found.push_back(path);
        }
    }
    wxArrayString shown;
    for (std::string& file : found) {
        if (std::find(Session.Files.begin(), Session.Files.end(), file) != Session.Files.end())
            continue;
        shown.push_back(FileNameText(file));
        Session.Files.push_back(std::move(file));
    }
    if (!shown.empty())
        ListFiles->Append(shown);
    if (!empty.empty())
        LabelSummary->SetLabel(empty);
}

std::optional<double> TBatchForm::ReadRate(const wxComboBox& box, const char* problem)
{
    const std::string text = box.GetValue().ToStdString();
    const TParsedReal parsed = ParseFrameRate(text);
    if (parsed.ErrorPosition == 0 && parsed.Value > 0 && std::isfinite(parsed.Value))
        return parsed.Value;
    ShowWindowBox(this, wxString::Format(wxGetTranslation(problem), box.GetValue()), wxGetTranslation(Caption),
                  TBoxKind::Error);
    return std::nullopt;
}

bool TBatchForm::StartRun()
{
    if (Running())
        return false;
    if (Session.Files.empty()) {
        ShowWindowBox(this, _("The list holds no file to convert."), wxGetTranslation(Caption), TBoxKind::Error);
        return false;
    }
    TRatePolicy rate;
    rate.FromFilm = RadioFilmRate->GetValue();
    rate.Rate = ReadRate(rate.FromFilm ? *ComboBoxFallbackRate : *ComboBoxFixedRate,
                         wxTRANSLATE("The frame rate \"%s\" is not a number greater than 0."));
    if (!rate.Rate)
        return false;
    TOutputPolicy output;
    output.ReplaceExisting = RadioReplace->GetValue();
    output.Write = Session.Write;
    if (RadioFolder->GetValue()) {
        output.Folder = FileNameBytes(EditFolder->GetValue());
        const TFileKind kind = KindOfFile(output.Folder);
        if (kind != TFileKind::Folder) {
            // A name typed that stands for nothing is not an empty field.
            const wxString named = "\"" + EditFolder->GetValue() + "\"";
            ShowWindowBox(this,
                          output.Folder.empty()          ? _("Choose the folder the files are to go into.")
                          : kind == TFileKind::Missing ? wxString::Format(_("The folder %s does not exist."), named)
                                                       : wxString::Format(_("%s is not a folder."), named),
                          wxGetTranslation(Caption), TBoxKind::Error);
            return false;
        }
    }
    RunRate = rate;
    RunOutput = output;
    RunRetime = {};
    RunRetime.WhereSuggested = CheckBoxRetime->GetValue();

    Session.Rows.clear();
    ListReport->DeleteAllItems();
    EditMessages->Clear();
    LabelSummary->SetLabel("");
    LabelStatus->SetLabel("");
    {
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        Shared.Index = 0;
        Shared.Count = Session.Files.size();
        Shared.Current.clear();
        Shared.Done.clear();
        Shared.Finished = false;
    }
    GaugeProgress->SetRange(static_cast<int>(Session.Files.size()));
    GaugeProgress->SetValue(0);
    CancelAsked = false;
    EnableInputs(false);
    ShowProgress();

    Worker = std::thread([this, files = Session.Files] {
        TThreadReport report(Shared, CancelAsked);
        try {
            RunBatchCommand(files, RunRate, RunOutput, report, Films, GuessedEncodingName, RunRetime);
        } catch (const std::exception&) {
            // What was reported stands; the files not reached show no row.
        }
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        Shared.Finished = true;
    });
    Timer.Start(TickMs);
    return true;
}

void TBatchForm::CancelRun()
{
    if (!Running())
        return;
    CancelAsked = true;
    ButtonCancel->Disable();
    LabelProgress->SetLabel(_("Cancelling after the file at hand..."));
}

void TBatchForm::TimerTick(wxTimerEvent&)
{
    std::vector<TBatchRow> done;
    bool finished = false;
    {
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        done.swap(Shared.Done);
        finished = Shared.Finished;
    }
    if (!done.empty()) {
        ListReport->Freeze();
        for (const TBatchRow& row : done)
            AppendRow(row);
        FitReportColumns();
        ListReport->Thaw();
        ListReport->EnsureVisible(ListReport->GetItemCount() - 1);
    }
    if (!finished) {
        ShowProgress();
        return;
    }
    Timer.Stop();
    Worker.join();
    EnableInputs(true);
    ShowRunEnd();
    if (CloseAfterRun && IsModal())
        EndModal(wxID_CLOSE);
}

void TBatchForm::ShowRunEnd()
{
    // A cancelled run's bar stops where the run stopped, as it stood while
    // the run went on: the files done, not the files listed.
    const auto done = std::count_if(Session.Rows.begin(), Session.Rows.end(),
                                    [](const TBatchRow& row) { return row.Result != TBatchResult::Cancelled; });
    const bool cancelled = done < static_cast<std::ptrdiff_t>(Session.Rows.size());
    GaugeProgress->SetRange(std::max(1, static_cast<int>(Session.Rows.size())));
    GaugeProgress->SetValue(static_cast<int>(done));
    LabelProgress->SetLabel(cancelled ? _("Cancelled") : _("Done"));
    LabelSummary->SetLabel(WindowReportSummary(Session.Rows));
}

void TBatchForm::ShowProgress()
{
    std::size_t index = 0;
    std::size_t count = 0;
    std::string current;
    {
        const std::lock_guard<std::mutex> lock(Shared.Lock);
        index = Shared.Index;
        count = Shared.Count;
        current = Shared.Current;
    }
    const auto done = std::count_if(Session.Rows.begin(), Session.Rows.end(),
                                    [](const TBatchRow& row) { return row.Result != TBatchResult::Cancelled; });
    GaugeProgress->SetValue(static_cast<int>(std::min(static_cast<std::size_t>(done), count)));
    if (CancelAsked)
        return;
    wxString text = wxString::Format(_("%zu of %zu"), std::min(index + 1, count), count);
    if (!current.empty())
        text += ": " + FileNameText(std::string(NamePart(current)));
    if (LabelProgress->GetLabel() != text)
        LabelProgress->SetLabel(text);
}

void TBatchForm::FitReportColumns()
{
    // A column widens to its longest cell, so that "16.667 film (variable)"
    // or a failure's reason is read whole; it never narrows below the width
    // it started with.
    for (int column = 0; column < ListReport->GetColumnCount(); ++column) {
        const int before = ListReport->GetColumnWidth(column);
        ListReport->SetColumnWidth(column, wxLIST_AUTOSIZE);
        ListReport->SetColumnWidth(column, std::max(before, ListReport->GetColumnWidth(column)));
    }
}

void TBatchForm::AppendRow(const TBatchRow& row)
{
    Session.Rows.push_back(row);
    ShowRow(row);
}

void TBatchForm::ShowRow(const TBatchRow& row)
{
    const long item = ListReport->InsertItem(ListReport->GetItemCount(), FileNameText(row.Shown));
    ListReport->SetItem(item, ColFormat, row.Format);
    ListReport->SetItem(item, ColRate, RateShown(row.Rate));
    ListReport->SetItem(item, ColSubtitles, row.Subtitles ? wxString::Format("%d", *row.Subtitles) : wxString());
    ListReport->SetItem(item, ColEncoding, row.Encoding);
    ListReport->SetItem(item, ColResult, WindowResultText(row));
    ListReport->SetItem(item, ColFilm, WindowFilmText(row));
}

void TBatchForm::EnableInputs(bool enabled)
{
    for (wxWindow* input :
         {static_cast<wxWindow*>(ListFiles), static_cast<wxWindow*>(ButtonAddFiles),
          static_cast<wxWindow*>(ButtonAddFolder), static_cast<wxWindow*>(CheckBoxSubfolders),
          static_cast<wxWindow*>(ButtonRemove), static_cast<wxWindow*>(ButtonClear),
          static_cast<wxWindow*>(RadioFilmRate), static_cast<wxWindow*>(ComboBoxFallbackRate),
          static_cast<wxWindow*>(RadioFixedRate), static_cast<wxWindow*>(ComboBoxFixedRate),
          static_cast<wxWindow*>(CheckBoxRetime), static_cast<wxWindow*>(RadioBeside), static_cast<wxWindow*>(RadioFolder),
          static_cast<wxWindow*>(EditFolder), static_cast<wxWindow*>(ButtonFolder),
          static_cast<wxWindow*>(RadioReplace), static_cast<wxWindow*>(RadioSkip),
          static_cast<wxWindow*>(ChoiceType), static_cast<wxWindow*>(CheckBoxUtf8),
          static_cast<wxWindow*>(CheckBoxFillEnds), static_cast<wxWindow*>(CheckBoxByteOrderMark),
          static_cast<wxWindow*>(ButtonStart), static_cast<wxWindow*>(ButtonCopy),
          static_cast<wxWindow*>(ButtonSaveReport)})
        input->Enable(enabled);
    ButtonCancel->Enable(!enabled);
    if (enabled)
        ShowWriteAs();
}

void TBatchForm::ShowWriteAs()
{
    const TOutputType type = Session.Write.Type;
    CheckBoxUtf8->Enable(type == TOutputType::MicroDvd);
    CheckBoxFillEnds->Enable(type == TOutputType::MicroDvd);
    CheckBoxByteOrderMark->Enable(type == TOutputType::SubRip);
    LabelExists->SetLabel(wxString::Format(_("When the %s file exists:"), OutputExtension(type)));
    LabelExists->GetContainingSizer()->Layout();
}

void TBatchForm::WriteAsChanged(wxCommandEvent&)
{
    constexpr TOutputType Types[] = {TOutputType::MicroDvd, TOutputType::SubRip, TOutputType::WebVtt};
    const int chosen = ChoiceType->GetSelection();
    if (chosen >= 0 && chosen < static_cast<int>(std::size(Types)))
        Session.Write.Type = Types[chosen];
    Session.Write.Utf8 = CheckBoxUtf8->GetValue();
    Session.Write.FillEnds = CheckBoxFillEnds->GetValue();
    Session.Write.ByteOrderMark = CheckBoxByteOrderMark->GetValue();
    ShowWriteAs();
}

void TBatchForm::ImportRow(long row)
{
    if (Running() || row < 0 || static_cast<std::size_t>(row) >= Session.Rows.size())
        return;
    ChosenFile = Session.Rows[static_cast<std::size_t>(row)].File;
    if (IsModal())
        EndModal(wxID_OK);
}

wxString TBatchForm::ReportText() const
{
    if (!LanguageChosen())
        return Whole(ReportTabSeparated(Session.Rows));
    return wxString::FromUTF8(ReportTabSeparated(ShownRows(Session.Rows), WindowReportWords()));
}

std::string TBatchForm::ReportCsvUtf8() const
{
    if (LanguageChosen())
        return ReportCsv(ShownRows(Session.Rows), WindowReportWords());
    // The buffer may point into the string's own storage: the string must
    // outlive it, not end with the statement that made the buffer.
    const wxString csv = Whole(ReportCsv(Session.Rows));
    const wxScopedCharBuffer utf8 = csv.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

void TBatchForm::AddFilesClick(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Add files"), StartFolder(), "", DialogPatterns(DisplayText(SubtitleFilter())),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(FileNameBytes(path));
    if (!paths.empty())
        Session.LastFolder = FolderName(paths.front());
    AddPaths(paths);
}

// Opened where the last folder was chosen: a season's folder is most likely
// beside the last season's.
void TBatchForm::AddFolderClick(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Add folder"), StartFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK && !dialog.GetPath().empty())
        AddChosenFolder(FileNameBytes(dialog.GetPath()));
}

void TBatchForm::AddChosenFolder(const std::string& folder)
{
    Session.LastFolder = FolderName(folder);
    AddPaths({folder});
}

wxString TBatchForm::StartFolder() const
{
    if (!Session.LastFolder.empty() && KindOfFile(Session.LastFolder) == TFileKind::Folder)
        return FileNameText(Session.LastFolder);
    return wxGetHomeDir();
}

void TBatchForm::RemoveClick(wxCommandEvent&)
{
    wxArrayInt selected;
    ListFiles->GetSelections(selected);
    std::sort(selected.begin(), selected.end());
    for (auto item = selected.rbegin(); item != selected.rend(); ++item) {
        ListFiles->Delete(static_cast<unsigned int>(*item));
        Session.Files.erase(Session.Files.begin() + *item);
    }
}

// The list and the report of its last run go together.
void TBatchForm::ClearClick(wxCommandEvent&)
{
    ListFiles->Clear();
    Session.Files.clear();
    Session.Rows.clear();
    ListReport->DeleteAllItems();
    EditMessages->Clear();
    LabelSummary->SetLabel("");
    LabelStatus->SetLabel("");
    LabelProgress->SetLabel("");
    GaugeProgress->SetValue(0);
}

void TBatchForm::FolderClick(wxCommandEvent&)
{
    wxDirDialog dialog(this, _("Into this folder"), EditFolder->GetValue(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    EditFolder->SetValue(dialog.GetPath());
    RadioFolder->SetValue(true);
}

void TBatchForm::StartClick(wxCommandEvent&)
{
    StartRun();
}

void TBatchForm::CancelClick(wxCommandEvent&)
{
    CancelRun();
}

void TBatchForm::CopyClick(wxCommandEvent&)
{
    if (!wxTheClipboard->Open())
        return;
    const bool copied = wxTheClipboard->SetData(new wxTextDataObject(ReportText()));
    wxTheClipboard->Close();
    if (copied)
        LabelStatus->SetLabel(_("Report copied"));
}

// The dialog opens in the folder the files have in common, and the name
// gets ".csv" unless it ends so: the report is a CSV file whatever name is
// typed.
void TBatchForm::SaveReportClick(wxCommandEvent&)
{
    const std::size_t common = CommonFolderLength(Session.Files);
    const wxString folder = common > 0 ? FileNameText(std::string(FolderName(Session.Files.front().substr(0, common))))
                                       : StartFolder();
    wxFileDialog dialog(this, _("Save report"), folder, "report.csv", DialogPatterns("CSV (*.csv)|*.csv"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string name = FileNameBytes(ChosenPath(dialog));
    if (!LowerCase(name).ends_with(".csv")) {
        // The dialog asked only about the name as typed.
        name += ".csv";
        const std::string question =
            "A file named \"" + std::string(NamePart(name)) + "\" already exists.\rDo you want to replace it?";
        if (KindOfFile(name) != TFileKind::Missing &&
            !ShowWindowBox(this, CoreBoxText(question), _("Save report"), TBoxKind::Question))
            return;
    }
    TReplacingFile file;
    if (!file.Open(name) || !file.Write(ReportCsvUtf8()) || !file.Commit()) {
        ShowWindowBox(this, _("Something has gone wrong!"), _("I/O Error"), TBoxKind::Error);
        return;
    }
    LabelStatus->SetLabel(wxString::Format(_("Report saved to %s"), FileNameText(name)));
}

// During a run, Esc cancels it and the window stays; otherwise Esc closes
// the window as Close does.
void TBatchForm::CharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && Running()) {
        CancelRun();
        return;
    }
    event.Skip();
}

void TBatchForm::CloseAsked()
{
    if (!Running()) {
        EndModal(wxID_CLOSE);
        return;
    }
    if (CloseAfterRun ||
        !ShowWindowBox(this, _("A run is going on. Stop it after the file at hand and close the window?"),
                       wxGetTranslation(Caption), TBoxKind::Question))
        return;
    // The window closes when the run has ended (TimerTick).
    CloseAfterRun = true;
    CancelRun();
}

void TBatchForm::CloseClick(wxCommandEvent&)
{
    CloseAsked();
}

void TBatchForm::WindowClose(wxCloseEvent& event)
{
    if (!Running()) {
        event.Skip();
        return;
    }
    if (!event.CanVeto()) {
        // The program is ending: the destructor waits for the file at hand.
        CancelAsked = true;
        event.Skip();
        return;
    }
    event.Veto();
    CloseAsked();
}

void TBatchForm::ReportSelected(wxListEvent& event)
{
    const long item = event.GetIndex();
    if (item < 0 || static_cast<std::size_t>(item) >= Session.Rows.size())
        return;
    const TBatchRow& row = Session.Rows[static_cast<std::size_t>(item)];
    wxString text = FileNameText(row.File) + "\n";
    if (!row.FilmNote.empty())
        text += CoreText(row.FilmNote) + "\n";
    // A status text counts as it would have been seen: the one standing when
    // a box came up, or at the end; one replaced at once never showed.
    std::string status;
    const auto showStatus = [&] {
        if (!status.empty())
            text += wxString::Format(_("Status: %s"), CoreText(status)) + "\n";
        status.clear();
    };
    for (const THeldMessage& held : row.Messages) {
        if (!held.IsBox) {
            status = held.Text;
            continue;
        }
        showStatus();
        if (held.Kind != TBoxKind::Question)  // the confirmation, answered Yes for every file
            text += CoreText(held.Caption) + ": " + CoreBoxText(held.Text) + "\n";
    }
    showStatus();
    EditMessages->ChangeValue(text);
}

void TBatchForm::ReportActivated(wxListEvent& event)
{
    ImportRow(event.GetIndex());
}

}  // namespace subtrak
