#include "gui/MainForm.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/iconbndl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/translation.h>

#include "gui/BatchForm.h"
#include "gui/CoreTexts.h"
#include "gui/Language.h"
#include "gui/RetimeForm.h"
#include "gui/SubtitleGridTable.h"
#include "gui/TextDecoding.h"
#include "gui/WindowFont.h"
#include "commands/CommandServices.h"
#include "commands/ImportCommand.h"
#include "commands/SubtitleGrid.h"
#include "importers/Formats.h"
#include "gui/Maker.h"
#include "gui/WxServices.h"
#include "model/FileAccess.h"
#include "model/Paths.h"
#include "model/SubTable.h"

namespace subtrak {

namespace {

constexpr int ClientWidth = 632;  // at least; wider where the row of buttons needs it
constexpr int GridTop = 39;
constexpr int RowHeight = 31;  // a button's 23 pixels and 8 below it
// The widest the window opens at: an 800-pixel screen's width, less a
// window manager's frame.
constexpr int MaxClientWidth = 784;
constexpr int StatusTop = 434;  // where the status bar starts: the panel's height
constexpr int StatusPanelMargins = 12;  // a status panel's border and text margins
constexpr int SaveAsLeft = 207;  // right of Exit (141 + 60), as far from it as Import is from Save
constexpr int AboutMargin = 70;  // About's left edge from the right edge: at 562 of 632
constexpr int EncodingWidth = 150;  // at least; wider where the font needs it

wxString AutomaticItem(TEncoding detected)
{
    return wxString::Format(_("Automatic (%s)"), EncodingName(detected));
}

// The About lines of the formats: names, kept as they are, but for the words
// of a description that a language gives otherwise (a slip mended in every
// catalog).
const char* const AboutDescriptions[] = {wxTRANSLATE("RealPalyer G2 Real Text")};

wxString AboutFormatText()
{
    wxString lines = wxString::FromUTF8(AboutFormatLines());
    for (const char* description : AboutDescriptions)
        lines.Replace(wxString::FromUTF8(description), wxGetTranslation(description));
    return lines;
}

wxString AboutText()
{
    return _("Tarn's Subtitles Importer and Converter") + "\r\r" + wxGetTranslation(MakerCredit) + "\r" +
           "E-mail:\t" + MakerEmail + "\r" + "WWW:\t" + MakerWeb + "\r\r" + _("Output format:") +
           "\r\tMicro DVD Player\r" + _("Input Formats:") + "\r" + AboutFormatText();
}

// With no language chosen the notice and the request at the end speak
// English and Czech, line by line; in a catalog's language, that one alone.
wxString NoticeText()
{
    const wxString notice = wxString::Format(
        _("This is testing program only. Program is desinged for testing recognition and import variety of "
          "subtitle file formats. More at %s"),
        MakerWeb);
    if (LanguageChosen())
        return notice;
    return notice + "\r" +
           wxString::Format(wxString::FromUTF8("Tento program slouží výhradně testování správnosti importu titulků v "
                                               "různých formátech, více na %s"),
                            MakerWeb);
}

wxString InvocationText()
{
    const wxString request = _("If import of supported format failed, inform me about it!");
    if (LanguageChosen())
        return request;
    return request + "\r" + wxString::FromUTF8("Pokud se import podporovaného formátu nezdařil, dejte mi o tom vědět!");
}

enum class TButtonWidth { Design, Best };

// Each button at its place in the row, or right of the one before it where
// a longer caption (another language's) needs more than the place leaves.
// A button of the design is 60 pixels wide, or as wide as its caption and
// the margins those 60 pixels leave around "Import" where that is more;
// the others as wide as GTK asks for their captions.
wxButton* MakeButton(wxWindow* parent, const wxString& caption, int left, const wxButton* before = nullptr,
                     TButtonWidth widthRule = TButtonWidth::Design)
{
    if (before)
        left = std::max(left, before->GetRect().GetRight() + 1 + 6);
    auto* button = new wxButton(parent, wxID_ANY, caption, wxPoint(left, 8), wxSize(60, 23));
    button->SetFont(WindowFont());
    const int width = widthRule == TButtonWidth::Best
                          ? button->GetBestSize().GetWidth()
                          : button->GetTextExtent(wxStripMenuCodes(caption)).GetWidth() + 20;
    button->SetSize(std::max(60, width), 23);
    return button;
}

#ifndef __WXMSW__
// The installed icon, found by its name in the icon theme, at the sizes
// title bars and task bars (16 to 32 pixels) and docks and switchers use.
// Each size is asked for by itself: the whole bundle that wxGTK makes of a
// theme icon held a 1x1 icon beside the installed sizes (seen in the
// window's _NET_WM_ICON), which a window manager took for its title bar as
// the size nearest to 16 and drew as a blank square. A program run from its
// build folder finds no icon and keeps the system's.
wxIconBundle AppIcons()
{
    wxIconBundle icons;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const wxIcon icon = wxArtProvider::GetIcon(AppIconName, wxART_FRAME_ICON, wxSize(size, size));
        if (icon.IsOk())
            icons.AddIcon(icon);
    }
    return icons;
}
#endif

// Hands files dropped on a window to the main window.
class TFileDrop final : public wxFileDropTarget {
public:
    explicit TFileDrop(TForm1& form) : Form(form) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override { return Form.FilesDropped(files); }

private:
    TForm1& Form;
};

// The window system offers a drop to the window under the pointer, so every
// window of the main window takes them: the grid's cells and headers, the
// buttons, the status bar. Dialogs owned by the window are not part of it.
// (Tried with real drags under X11: wxGTK 3.2 lets a drag enter the status
// bar's target but ends it there without a drop; everywhere else it drops.)
void AcceptDrops(wxWindow& window, TForm1& form)
{
    window.SetDropTarget(new TFileDrop(form));
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            AcceptDrops(*child, form);
}

}  // namespace

TForm1::TForm1()
    : wxFrame(nullptr, wxID_ANY, _("Subtitle importer and converter"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE)
{
    SetFont(WindowFont());
#ifdef __WXMSW__
    // Every size of the .exe's icon resource, so that the title bar takes
    // the 16-pixel drawing rather than the 32-pixel one scaled down.
    SetIcons(wxIconBundle("aaaa", nullptr));
#else
    if (const wxIconBundle icons = AppIcons(); !icons.IsEmpty())
        SetIcons(icons);
#endif
    Panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(ClientWidth, StatusTop));
    Panel->SetFont(WindowFont());

    // Created in the tab order: Import, the grid, Save, Exit, Save as, About.
    ButtonImport = MakeButton(Panel, _("&Import"), 8);
    StringGridTable = new wxGrid(Panel, wxID_ANY, wxPoint(0, GridTop), wxSize(ClientWidth, StatusTop - GridTop));
    StringGridTable->SetFont(WindowFont());
    // The grid is one stop of the tab order: Tab and Shift+Tab leave it for
    // the next control rather than moving between its cells (see CharHook).
    StringGridTable->SetTabBehaviour(wxGrid::Tab_Leave);
    // Save is placed after the grid, for the tab order, and Import's width
    // known: its caption may be longer in another language.
    ButtonSave = MakeButton(Panel, _("&Save"), 74, ButtonImport);
    ButtonExit = MakeButton(Panel, _("&Exit"), 141, ButtonSave);
    // Save as stands right of Exit, which keeps its place, as wide as its
    // caption needs in the system's font.
    // Alt+V: A is About's.
    ButtonSaveAs = MakeButton(Panel, _("Sa&ve as..."), SaveAsLeft, ButtonExit, TButtonWidth::Best);
    ButtonBatch = MakeButton(Panel, _("Convert &many..."), 0, ButtonSaveAs, TButtonWidth::Best);
    ButtonRetime = MakeButton(Panel, _("Change &rate..."), 0, ButtonBatch, TButtonWidth::Best);
    ButtonRetime->Disable();
    // The encoding's label and drop-down stand in the row of the buttons,
    // right before About.
    SetDetectedEncoding(TEncoding::Windows1250);  // no table yet: as for an empty one
    LabelEncoding = new wxStaticText(Panel, wxID_ANY, _("Encoding"));
    LabelEncoding->SetFont(WindowFont());
    ComboBoxEncoding = new wxChoice(Panel, wxID_ANY);
    ComboBoxEncoding->SetFont(WindowFont());
    ComboBoxEncoding->Append(AutomaticItem(DetectedEncoding()));
    for (const TEncoding encoding : ChoosableEncodings)
        ComboBoxEncoding->Append(EncodingName(encoding));
    ComboBoxEncoding->SetSelection(0);
    // Wide enough for the longest text a guess can give. GTK's drop-down
    // needs more room around its text than wx's best size allows for (seen
    // here: 185 pixels cut "Automatic (Windows-1251)" short), so the room
    // for the arrow and the margins is given generously. Where the row of
    // buttons leaves it too little room before About, the window is made
    // wider, About keeping its place at the right edge.
    const int longest = ComboBoxEncoding->GetTextExtent(AutomaticItem(TEncoding::EucKr)).GetWidth();
    const wxSize labelSize = LabelEncoding->GetBestSize();
    const int encodingWidth = std::max({EncodingWidth, ComboBoxEncoding->GetBestSize().GetWidth(), longest + 60});
    // About, last in the tab order, keeps 10 pixels from the right edge
    // where its caption is longer than 60 pixels.
    ButtonAbout = MakeButton(Panel, _("&About"), 0);
    const int aboutMargin = std::max(AboutMargin, ButtonAbout->GetSize().GetWidth() + 10);
    // Where the captions are so long (another language's) that the row would
    // not fit an 800-pixel screen, the encoding's label and drop-down stand
    // in a second row at the left, and the grid below it.
    const int buttonsRight = ButtonRetime->GetRect().GetRight() + 1;
    const int oneRow = buttonsRight + 8 + labelSize.GetWidth() + 6 + encodingWidth + 8 + aboutMargin;
    const bool twoRows = oneRow > MaxClientWidth;
    const int clientWidth = std::max(ClientWidth, twoRows ? buttonsRight + 8 + aboutMargin : oneRow);
    const int aboutLeft = clientWidth - aboutMargin;
    const int encodingLeft = twoRows ? 8 + labelSize.GetWidth() + 6 : aboutLeft - 8 - encodingWidth;
    const int encodingTop = twoRows ? 8 + RowHeight : 8;
    GridTopShown = twoRows ? GridTop + RowHeight : GridTop;
    ComboBoxEncoding->SetSize(encodingLeft, encodingTop, encodingWidth, 23);
    LabelEncoding->SetSize(encodingLeft - 6 - labelSize.GetWidth(), encodingTop + (23 - labelSize.GetHeight()) / 2,
                           labelSize.GetWidth(), labelSize.GetHeight());
    ButtonAbout->Move(aboutLeft, 8);
    ButtonImport->SetDefault();
    ButtonImport->SetFocus();

    StatusBar1 = CreateStatusBar(2);
    StatusBar1->SetFont(WindowFont());
    const wxString message = _("Message:");
    StatusBar1->SetStatusText(message, 0);
    // 55 pixels hold "Message:" in the narrow fonts of other systems; where
    // the sans font is wider the panel grows to keep the word whole.
    const int labelWidth = StatusBar1->GetTextExtent(message).GetWidth() + StatusPanelMargins;
    const int widths[] = {std::max(55, labelWidth), -1};
    StatusBar1->SetStatusWidths(2, widths);

    Panel->SetSize(clientWidth, StatusTop);
    StringGridTable->SetSize(0, GridTopShown, clientWidth, StatusTop - GridTopShown);
    SetClientSize(clientWidth, StatusTop);
    // However small the user makes the window, the row of Import, Save,
    // Exit and Save as and, below the client area, the whole status bar
    // stay on it.
    SetMinClientSize(wxSize(ButtonRetime->GetRect().GetRight() + 1 + 8, GridTopShown));
    CentreOnScreen();

    ButtonImport->Bind(wxEVT_BUTTON, &TForm1::ButtonImportClick, this);
    ButtonExit->Bind(wxEVT_BUTTON, &TForm1::ButtonExitClick, this);
    ButtonSave->Bind(wxEVT_BUTTON, &TForm1::ButtonSaveClick, this);
    ButtonAbout->Bind(wxEVT_BUTTON, &TForm1::ButtonAboutClick, this);
    ButtonSaveAs->Bind(wxEVT_BUTTON, &TForm1::ButtonSaveAsClick, this);
    ButtonBatch->Bind(wxEVT_BUTTON, &TForm1::ButtonBatchClick, this);
    ButtonRetime->Bind(wxEVT_BUTTON, &TForm1::ButtonRetimeClick, this);
    ComboBoxEncoding->Bind(wxEVT_CHOICE, &TForm1::ComboBoxEncodingChange, this);
    Bind(wxEVT_CLOSE_WINDOW, &TForm1::FormClose, this);
    Bind(wxEVT_CHAR_HOOK, &TForm1::CharHook, this);
    Panel->Bind(wxEVT_SIZE, &TForm1::PanelSize, this);
    StringGridTable->GetGridWindow()->Bind(wxEVT_SET_FOCUS, &TForm1::GridFocus, this);
    AcceptDrops(*this, *this);

    FormCreate();
}

template <typename TCommand>
void TForm1::RunCommand(TCommand command)
{
    Busy = true;
    struct TDone {
        bool& Busy;
        ~TDone() { Busy = false; }
    } done{Busy};
    command();
}

void TForm1::ShowAtStart(const std::string& fileName)
{
    CentreOnScreen();
    Show();
    if (fileName.empty())
        return;
    CallAfter([this, fileName] {
        if (KindOfFile(fileName) == TFileKind::Folder)
            ConvertMany({fileName});
        else
            ImportGivenFile(fileName);
    });
}

void TForm1::UseServices(TCommandServices& services, TFilmReader& films)
{
    Services = &services;
    Films = &films;
}

template <typename TRun>
void TForm1::RunImport(TRun run)
{
    TSubTable shown = SubLines;
    const bool saveEnabled = ButtonSave->IsEnabled();
    const int encoding = ComboBoxEncoding->GetSelection();
    RunCommand([&] {
        const TImportResult result = run(TImportContext{*Services, *Films, nullptr, TMicroDvdRead::ReadInAskingRate});
        // Gone or unreadable after the import had begun (the table reset):
        // the box and the status have told it, and the table comes back.
        if (result.Outcome == TImportOutcome::Unreadable && SubLines.FileName != shown.FileName) {
            SubLines = std::move(shown);
            ShowSubLines(*Services, SubLines);
            ComboBoxEncoding->SetSelection(encoding);
            ApplyEncodingChoice();
            Services->EnableSave(saveEnabled, true);
        }
        AfterImport(result);
    });
}

bool TForm1::ImportGivenFile(const std::string& fileName)
{
    if (Busy || Closing || !Services)
        return false;
    RunImport([&](const TImportContext& context) { return RunImportCommandOn(fileName, context, SubLines, Fps); });
    return true;
}

bool TForm1::FilesDropped(const wxArrayString& files)
{
    if (files.empty() || Busy || Closing || DropPending)
        return false;
    // The import runs after the drop is over: the program the files came
    // from waits for the drop to end, and the import waits for the user.
    DropPending = true;
    std::vector<std::string> paths;
    for (const wxString& file : files)
        paths.push_back(FileNameBytes(file));
    CallAfter([this, paths] {
        DropPending = false;
        if (paths.size() == 1 && KindOfFile(paths[0]) != TFileKind::Folder)
            ImportGivenFile(paths[0]);
        else
            ConvertMany(paths);
    });
    return true;
}

bool TForm1::ConvertMany(const std::vector<std::string>& paths)
{
    if (Busy || Closing || !Services)
        return false;
    std::string chosen;
    // Files named afresh make a list of their own; opened from the button,
    // the window shows what it held last.
    if (!paths.empty())
        BatchSession.Files.clear();
    RunCommand([&] {
        TBatchForm form(this, *Films, BatchSession);
        form.AddPaths(paths);
        form.ShowModal();
        chosen = form.FileToImport();
    });
    if (!chosen.empty())
        ImportGivenFile(chosen);
    return true;
}

void TForm1::ButtonBatchClick(wxCommandEvent&)
{
    ConvertMany({});
}

void TForm1::ButtonImportClick(wxCommandEvent&)
{
    if (Services)
        RunImport([this](const TImportContext& context) { return RunImportCommand(context, SubLines, Fps); });
}

void TForm1::AfterImport(const TImportResult& result)
{
    // A file chosen and not imported leaves the table as it was; an import
    // begun and not finished has reset it.
    ButtonRetime->Enable(!SubLines.FileName.empty());
    if (result.Outcome != TImportOutcome::Imported)
        return;
    Imported = SubLines;
    Change = {};
    LastImport = result;
    if (!result.FilmLookedFor)
        return;
    const TFilmCheck check = CheckTable(SubLines, result.Rate, result.Film);
    if (check.Fit != TFilmFit::After)
        return;
    ShowStatusText(StatusText + "\r" + FilmCheckText(check));
    if (ShowFilmCheckBox(this, check))
        Retime(*check.Change);
}

void TForm1::Retime(const TRateChange& change)
{
    const std::optional<TRetime> total = Change.Then(change.Retime());
    if (!total) {
        wxMessageBox(_("The rate cannot be changed further: the changes made so far are too many. Import the file "
                       "again to start from its own times."),
                     _("Change rate"), wxOK | wxICON_ERROR, this);
        return;
    }
    Change = *total;
    RetimeTable(SubLines, Imported, Change);
    ShowSubLines(*Services, SubLines);
    // A table read from a MicroDVD file is not written as one (Save as
    // offers the other types).
    Services->EnableSave(LastImport.Format != sfMicroDvd, true);
    ShowStatusText("Re-timed " + change.Text() + " fps.");  // a core line: CoreText translates it
}

void TForm1::ButtonRetimeClick(wxCommandEvent&)
{
    if (!Services || SubLines.FileName.empty())
        return;
    RunCommand([this] {
        // Proposed: from the import's rate to the film's; without them, 25.
        const TRateFraction fallback{25, 1};
        const TRateFraction from = OfferedFraction(OfferedRate(LastImport.Rate)).value_or(fallback);
        TRateFraction to = from;
        if (LastImport.FilmLookedFor && LastImport.Film.Rate)
            to = OfferedFraction(OfferedRate(*LastImport.Film.Rate)).value_or(from);
        if (const std::optional<TRateChange> change = AskRateChange(this, TRateChange{from, to}))
            Retime(*change);
    });
}

void TForm1::ButtonExitClick(wxCommandEvent&)
{
    Close();
}

void TForm1::FormCreate()
{
    ButtonSave->Disable();
    ButtonSaveAs->Disable();
    SetUpGrid(*StringGridTable);
    ShowNotice(this);
}

void TForm1::ButtonSaveClick(wxCommandEvent&)
{
    if (Services)
        RunCommand([this] { RunSaveCommand(*Services, SubLines); });
}

// Whatever closes the window, the user is asked to report failed imports;
// the closing cannot be stopped, and with the window the program ends.
void TForm1::FormClose(wxCloseEvent&)
{
    if (Closing)
        return;
    Closing = true;
    ShowInvocation(this);
    Destroy();
}

void TForm1::ButtonAboutClick(wxCommandEvent&)
{
    RunCommand([this] { ShowAbout(this); });
}

void TForm1::ButtonSaveAsClick(wxCommandEvent&)
{
    if (!Services)
        return;
    RunCommand([this] {
        const TEncoding shown = ChosenEncoding().value_or(DetectedEncoding());
        RunSaveAsCommand(*Services, SubLines,
                         {SaveAsTypes(LastImport.Format, LastImport.Rate), SaveAsChoice, LastImport.Rate, shown});
    });
}

void TForm1::ComboBoxEncodingChange(wxCommandEvent&)
{
    ApplyEncodingChoice();
}

void TForm1::ApplyEncodingChoice()
{
    const int item = ComboBoxEncoding->GetSelection();
    if (item <= 0)
        ChooseEncoding(std::nullopt);
    else if (static_cast<std::size_t>(item) <= std::size(ChoosableEncodings))
        ChooseEncoding(ChoosableEncodings[item - 1]);
    RedrawGrid(*StringGridTable);
    ShowStatusText(StatusText);
}

void TForm1::TableShown()
{
    SetDetectedEncoding(GuessEncoding(SubLines, SubLines.Count));
    ComboBoxEncoding->SetString(0, AutomaticItem(DetectedEncoding()));
    ComboBoxEncoding->SetSelection(0);
}

// `text` is one of the core's lines, or several that CR parts (the
// import's and the film check's), each translated on its own.
void TForm1::ShowStatusText(const std::string& text)
{
    StatusText = text;
    wxString shown;
    for (std::size_t start = 0;;) {
        const std::size_t cr = text.find('\r', start);
        shown += CoreText(std::string_view(text).substr(start, cr == std::string::npos ? cr : cr - start));
        if (cr == std::string::npos)
            break;
        shown += ' ';
        start = cr + 1;
    }
    StatusBar1->SetStatusText(shown, 1);
}

// Esc presses Exit anywhere in the window; Enter presses Import unless a
// button has the focus, in which case that button takes it (the grid would
// otherwise use Enter to move its cursor); Ctrl+Shift+S presses Save as
// while it is enabled.
void TForm1::CharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_TAB && (!event.HasAnyModifiers() || event.GetModifiers() == wxMOD_SHIFT) &&
        MoveFocus(!event.ShiftDown()))
        return;
    wxButton* pressed = nullptr;
    if (key == WXK_ESCAPE && !event.HasAnyModifiers())
        pressed = ButtonExit;
    else if ((key == 'S' || key == 's') && event.GetModifiers() == (wxMOD_CONTROL | wxMOD_SHIFT) &&
             ButtonSaveAs->IsEnabled())
        pressed = ButtonSaveAs;
    else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() &&
             !dynamic_cast<wxButton*>(FindFocus()))
        pressed = ButtonImport;
    if (!pressed) {
        event.Skip();
        return;
    }
    const auto press = [pressed] {
        wxCommandEvent click(wxEVT_BUTTON, pressed->GetId());
        click.SetEventObject(pressed);
        pressed->HandleWindowEvent(click);
    };
#ifdef __WXMSW__
    // Windows still delivers the key's character after this: a box opened
    // right here would take it (Esc would close the closing message at
    // once), so the press waits until the character has gone by.
    CallAfter(press);
#else
    press();
#endif
}

// Tab and Shift+Tab go from control to control of the panel in the order
// they were made, skipping what is hidden or disabled, round at either end;
// the grid is one stop. wxGrid's own Tab_Leave goes on to the grid's label
// windows first, and wx's navigation takes a grid entered by the mouse for
// the control focused before it, so the window does it itself. False where
// the focus is outside the panel's controls as wx sees them, for GTK to
// move it.
bool TForm1::MoveFocus(bool forward)
{
    const wxWindowList& controls = Panel->GetChildren();
    const auto holds = [](wxWindow* control, wxWindow* focus) {
        for (; focus; focus = focus->GetParent())
            if (focus == control)
                return true;
        return false;
    };
    wxWindow* focus = FindFocus();
    const auto current = std::find_if(controls.begin(), controls.end(),
                                      [&](wxWindow* control) { return holds(control, focus); });
    if (!focus || current == controls.end())
        return false;
    const std::vector<wxWindow*> order(controls.begin(), controls.end());
    const std::size_t count = order.size();
    std::size_t at = static_cast<std::size_t>(std::distance(controls.begin(), current));
    for (std::size_t step = 1; step < count; ++step) {
        at = forward ? (at + 1) % count : (at + count - 1) % count;
        wxWindow* next = order[at];
        if (!next->IsShown() || !next->IsEnabled() || !next->CanAcceptFocusFromKeyboard())
            continue;
        if (next == StringGridTable)
            StringGridTable->GetGridWindow()->SetFocus();
        else
            next->SetFocusFromKbd();
        return true;
    }
    return false;
}

// The grid frames no cell, so its focus shows as its selected row, drawn in
// the selection's colour while the grid has the focus and greyed while it
// has not: a grid reached with no row selected selects its cursor's row.
void TForm1::GridFocus(wxFocusEvent& event)
{
    wxGrid& grid = *StringGridTable;
    if (grid.GetNumberRows() > 0 && grid.GetSelectedRows().empty())
        grid.SelectRow(std::max(grid.GetGridCursorRow(), 0));
    event.Skip();
}

// The grid is fastened to all four edges; the buttons keep their places.
void TForm1::PanelSize(wxSizeEvent& event)
{
    const wxSize size = Panel->GetClientSize();
    StringGridTable->SetSize(0, GridTopShown, size.GetWidth(), std::max(size.GetHeight() - GridTopShown, 0));
    event.Skip();
}

void ShowNotice(wxWindow* owner)
{
    ShowWindowBox(owner, NoticeText(), _("Notice"), TBoxKind::Information);
}

void ShowInvocation(wxWindow* owner)
{
    ShowWindowBox(owner, InvocationText(), _("Invocation"), TBoxKind::Information);
}

void ShowAbout(wxWindow* owner)
{
    ShowWindowBox(owner, AboutText(), _("About"), TBoxKind::Information);
}

}  // namespace subtrak
