// The main window: start-up, layout, closing, the about box and the keys.
#include <algorithm>
#include <iterator>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "WindowTestSupport.h"
#include "gui/SubtitleGridTable.h"
#include "gui/Maker.h"

namespace subtrak::test {
namespace {

using MainFormTest = TWindowsTest;

// The main window's width as it opens: About stands 70 pixels left of its
// right edge (562 of 632), and stays there when the window is made larger.
int InitialWidth(const TForm1& form)
{
    return form.ButtonAbout->GetPosition().x + 70;
}

TEST_F(MainFormTest, NoticeComesBeforeTheWindowIsShown)
{
    EXPECT_FALSE(Notice.AnyWindowShown);
    EXPECT_EQ(Notice.Message,
              std::string("This is testing program only. Program is desinged for testing recognition and import "
                          "variety of subtitle file formats. More at ") +
                  MakerWeb +
                  "\n"
                  "Tento program slouží výhradně testování správnosti importu titulků v různých formátech, více "
                  "na " +
                  MakerWeb);
    EXPECT_EQ(Notice.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_INFORMATION);
    EXPECT_FALSE(Form1->IsShown());
}

TEST_F(MainFormTest, StartsWithSaveDisabledAndTheGridsHeadersAndOneEmptyRow)
{
    EXPECT_EQ(Form1->GetTitle(), "Subtitle importer and converter");
    EXPECT_TRUE(Form1->ButtonImport->IsEnabled());
    EXPECT_FALSE(Form1->ButtonSave->IsEnabled());
    EXPECT_FALSE(Form1->ButtonSaveAs->IsEnabled());
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(0), "Message:");
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "");
    ASSERT_EQ(Form1->StatusBar1->GetFieldsCount(), 2);
    EXPECT_GE(Form1->StatusBar1->GetStatusWidth(0), 55);
    EXPECT_EQ(Form1->StatusBar1->GetStatusWidth(1), -1) << "the message panel reaches the right end";

    wxGrid& grid = *Form1->StringGridTable;
    EXPECT_EQ(grid.GetNumberRows() + 1, 2);
    const char* const headers[] = {"#", "From", "To", "Subtitle text"};
    const int widths[] = {30, 55, 55, 484};
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(GridCellShown(grid, col, 0), headers[col]);
        EXPECT_EQ(GridCellShown(grid, col, 1), "") << "column " << col;
        EXPECT_EQ(GridColumnWidth(grid, col), widths[col]) << "column " << col;
    }
    EXPECT_EQ(grid.GetColLabelSize(), 18);
    EXPECT_EQ(grid.GetRowSize(0), 16);
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_EQ(grid.GetSelectionMode(), wxGrid::wxGridSelectRows);
    EXPECT_TRUE(grid.CanDragColMove());
    EXPECT_TRUE(grid.CanDragColSize(2));
    EXPECT_FALSE(grid.CanDragRowSize(0));
    EXPECT_TRUE(grid.GridLinesEnabled());
}

TEST_F(MainFormTest, ControlsStandWhereTheLayoutPutsThemInTabOrder)
{
    wxWindow* panel = Form1->ButtonImport->GetParent();
    struct TPlace {
        wxWindow* Control;
        wxRect Rect;
    };
    // Save as is as wide as its caption needs, at least as wide as the others.
    const int saveAsWidth = Form1->ButtonSaveAs->GetSize().GetWidth();
    EXPECT_GE(saveAsWidth, 60);
    EXPECT_GE(saveAsWidth, Form1->ButtonSaveAs->GetBestSize().GetWidth());
    // So is "Convert many...", right after it.
    const int batchWidth = Form1->ButtonBatch->GetSize().GetWidth();
    EXPECT_GE(batchWidth, Form1->ButtonBatch->GetBestSize().GetWidth());
    // 632 wide, or wider where the row of buttons needs it: About stands at
    // the right edge, 562 of 632.
    const int width = InitialWidth(*Form1);
    EXPECT_GE(width, 632);
    // The grid 8 pixels below the lowest row: that of the buttons, or the
    // encoding's own below it where the one row would not fit an 800-pixel
    // screen (EncodingChoiceTest).
    const int gridTop = Form1->ComboBoxEncoding->GetRect().GetBottom() + 1 + 8;
    const TPlace places[] = {
        {Form1->ButtonImport, wxRect(8, 8, 60, 23)},    {Form1->StringGridTable, wxRect(0, gridTop, width, 434 - gridTop)},
        {Form1->ButtonSave, wxRect(74, 8, 60, 23)},     {Form1->ButtonExit, wxRect(141, 8, 60, 23)},
        {Form1->ButtonSaveAs, wxRect(207, 8, saveAsWidth, 23)},
        {Form1->ButtonBatch, wxRect(207 + saveAsWidth + 6, 8, batchWidth, 23)},
        {Form1->ButtonRetime, wxRect(207 + saveAsWidth + 6 + batchWidth + 6, 8,
                                     std::max(60, Form1->ButtonRetime->GetBestSize().GetWidth()), 23)},
        // The encoding's label and drop-down: their places are tested with them.
        {Form1->LabelEncoding, wxRect()},               {Form1->ComboBoxEncoding, wxRect()},
        {Form1->ButtonAbout, wxRect(width - 70, 8, 60, 23)},
    };
    WaitUntil([&] {
        return panel->GetClientSize() == wxSize(width, 434) &&
               std::all_of(std::begin(places), std::end(places),
                           [](const TPlace& place) { return place.Rect.IsEmpty() || place.Control->GetRect() == place.Rect; });
    });
    EXPECT_EQ(panel->GetClientSize(), wxSize(width, 434));
    const wxWindowList& order = panel->GetChildren();
    ASSERT_EQ(order.size(), std::size(places));
    auto child = order.begin();
    for (const TPlace& place : places) {
        if (!place.Rect.IsEmpty()) {
            EXPECT_EQ(place.Control->GetRect(), place.Rect) << place.Control->GetLabel();
        }
        EXPECT_EQ(*child++, place.Control) << "tab order at " << place.Control->GetLabel();
        EXPECT_EQ(place.Control->GetFont().GetPointSize(), 8);
    }
    EXPECT_EQ(Form1->ButtonImport->GetLabel(), "&Import");
    EXPECT_EQ(Form1->ButtonSave->GetLabel(), "&Save");
    EXPECT_EQ(Form1->ButtonExit->GetLabel(), "&Exit");
    EXPECT_EQ(Form1->ButtonAbout->GetLabel(), "&About");
    EXPECT_EQ(Form1->ButtonSaveAs->GetLabel(), "Sa&ve as...");
    EXPECT_EQ(Form1->ButtonBatch->GetLabel(), "Convert &many...");
    EXPECT_EQ(Form1->ButtonRetime->GetLabel(), "Change &rate...");
    EXPECT_FALSE(Form1->ButtonRetime->IsEnabled());  // until an import
    EXPECT_EQ(Form1->GetDefaultItem(), Form1->ButtonImport);
}

// However narrow or wide the window is made, no two controls of the panel
// overlap, and the row from Import to Save as stays whole on it.
TEST_F(MainFormTest, NoControlsOverlapAtAnyWidth)
{
    Form1->Show();
    wxWindow* panel = Form1->ButtonImport->GetParent();
    const int narrowest = Form1->GetMinClientSize().GetWidth();
    for (const int width : {narrowest, narrowest + 37, std::max(500, narrowest + 11), 632, 1100}) {
        SCOPED_TRACE(width);
        Form1->SetClientSize(width, 434);
        ASSERT_TRUE(WaitUntil([&] { return panel->GetClientSize().GetWidth() == width; }))
            << "the panel is " << panel->GetClientSize().GetWidth() << " wide";
        const wxWindowList& controls = panel->GetChildren();
        for (auto a = controls.begin(); a != controls.end(); ++a)
            for (auto b = std::next(a); b != controls.end(); ++b)
                EXPECT_FALSE((*a)->GetRect().Intersects((*b)->GetRect()))
                    << (*a)->GetLabel() << " " << (*a)->GetRect().GetLeft() << "+" << (*a)->GetRect().GetWidth()
                    << " overlaps " << (*b)->GetLabel();
        EXPECT_LE(Form1->ButtonSaveAs->GetRect().GetRight(), width - 1);
    }
}

TEST_F(MainFormTest, GridFollowsTheWindowsSizeWhileTheButtonsStay)
{
    Form1->Show();
    const int width = InitialWidth(*Form1);
    const int gridTop = Form1->ComboBoxEncoding->GetRect().GetBottom() + 1 + 8;  // below the lowest row
    Form1->SetClientSize(width + 168, 600);
    // GTK lays the window out when its event loop gets to it: the status bar
    // may stand at its old place for a while.
    const auto laidOut = [&] {
        const wxSize client = Form1->GetClientSize();
        const wxRect status = Form1->StatusBar1->GetRect();
        const wxSize panel = Form1->ButtonImport->GetParent()->GetClientSize();
        return client.GetWidth() > width && client.GetHeight() > 434 && status.GetTop() == client.GetHeight() &&
               status.GetWidth() == client.GetWidth() &&
               Form1->StringGridTable->GetRect() == wxRect(0, gridTop, panel.GetWidth(), panel.GetHeight() - gridTop);
    };
    EXPECT_TRUE(WaitUntil(laidOut)) << "not laid out when made larger in time";
    const wxSize panel = Form1->ButtonImport->GetParent()->GetClientSize();
    EXPECT_EQ(Form1->StringGridTable->GetRect(), wxRect(0, gridTop, panel.GetWidth(), panel.GetHeight() - gridTop));
    EXPECT_GT(panel.GetWidth(), width);
    EXPECT_GT(panel.GetHeight(), 434);
    EXPECT_EQ(Form1->ButtonAbout->GetPosition(), wxPoint(width - 70, 8));
    EXPECT_EQ(Form1->ButtonImport->GetPosition(), wxPoint(8, 8));
    const wxRect status = Form1->StatusBar1->GetRect();
    EXPECT_EQ(status.GetTop(), Form1->GetClientSize().GetHeight());
    EXPECT_EQ(status.GetWidth(), Form1->GetClientSize().GetWidth());
}

TEST_F(MainFormTest, AboutBoxListsTheFormatsTabAligned)
{
    Form1->Show();  // a box is owned by a window that is on screen
    TSeenBox about;
    wxTEST_DIALOG(Click(Form1->ButtonAbout), TExpectBox("About", wxID_OK, &about));
    const std::string expected = std::string(
                                     "Tarn's Subtitles Importer and Converter\n"
                                     "\n") +
                                 MakerCredit + "\n" + "E-mail:\t" + MakerEmail + "\n" + "WWW:\t" + MakerWeb +
                                 "\n"
                                 "\n"
                                 "Output format:\n"
                                 "\tMicro DVD Player\n"
                                 "Input Formats:\n"
                                 "\tAQTitle\t\t\t(*.AQT)\n"
                                 "\tJACOsub\t\t\t(*.JS, *.JSS)\n"
                                 "\tSubRip, DVDSubRipper\t(*.SRT)\n"
                                 "\tSub Station Alpha\t\t(*.SSA)\n"
                                 "\tAdvanced Sub Station Alpha\t(*.ASS)\n"
                                 "\tSubViewer, SubMagic\t(*.SUB, *.SBV)\n"
                                 "\tRealPalyer G2 Real Text\t(*.RT)\n"
                                 "\tWindows Media Player Sami\t(*.SMI)\n"
                                 "\tQuickTime Player QTtext\t(*.TXT)\n"
                                 "\tTMPlayer\t\t\t(*.TXT)\n"
                                 "\tWebVTT\t\t\t(*.VTT)\n"
                                 "\tMPL2\t\t\t(*.TXT, *.MPL2)\n"
                                 "\tTTML / DFXP\t\t(*.TTML, *.DFXP, *.XML)\n"
                                 "\tLRC\t\t\t(*.LRC)";
    EXPECT_EQ(about.Message, expected);
    EXPECT_EQ(about.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_INFORMATION);
    EXPECT_EQ(about.Parent, Form1);
    EXPECT_TRUE(Form1Alive);
}

// Every way of closing shows the invocation and ends with the window gone.
class MainFormClosingTest : public TWindowsTest {
protected:
    void ExpectInvocationThenGone(const TSeenBox& invocation)
    {
        EXPECT_EQ(invocation.Message,
                  "If import of supported format failed, inform me about it!\n"
                  "Pokud se import podporovaného formátu nezdařil, dejte mi o tom vědět!");
        EXPECT_EQ(invocation.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_INFORMATION);
        // A window is destroyed when the event loop next goes idle.
        EXPECT_TRUE(WaitUntil([&] { return !Form1Alive; })) << "the main window is still there";
    }
};

TEST_F(MainFormClosingTest, ExitButton)
{
    TSeenBox invocation;
    wxTEST_DIALOG(Click(Form1->ButtonExit), TExpectBox("Invocation", wxID_OK, &invocation));
    ExpectInvocationThenGone(invocation);
}

TEST_F(MainFormClosingTest, CloseBoxCannotBeRefused)
{
    TSeenBox invocation;
    bool closed = false;
    // What the close box sends: a close event that may be vetoed.
    wxTEST_DIALOG(closed = Form1->Close(false), TExpectBox("Invocation", wxID_OK, &invocation));
    EXPECT_TRUE(closed);
    ExpectInvocationThenGone(invocation);
}

TEST_F(MainFormClosingTest, EscKeyPressesExit)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    wxUIActionSimulator keys;
    TSeenBox invocation;
    wxTEST_DIALOG(
        {
            keys.MouseMove(ScreenCentre(Form1->StringGridTable));
            keys.MouseClick();
            Flush();
            keys.Char(WXK_ESCAPE);
            WaitUntil([&] { return !Form1Alive; });
        },
        TExpectBox("Invocation", wxID_OK, &invocation));
    ExpectInvocationThenGone(invocation);
}

// Enter in the grid presses Import, the default button: the open-file
// dialog comes, and cancelling it ends the command with the status cleared.
TEST_F(MainFormTest, EnterPressesImport)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    Form1->StatusBar1->SetStatusText("stale", 1);
    wxUIActionSimulator keys;
    bool asked = false;
    wxTEST_DIALOG(
        {
            keys.MouseMove(ScreenCentre(Form1->StringGridTable));
            keys.MouseClick();
            Flush();
            keys.Char(WXK_RETURN);
            WaitUntil([&] { return asked; });
        },
        TExpectFileDialog("", nullptr, [&](wxFileDialog&) { asked = true; }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "");
}

// The control of the panel that holds the keyboard focus: the grid for any
// of its inner windows.
wxWindow* FocusedControl(const TForm1& form)
{
    wxWindow* focus = wxWindow::FindFocus();
    while (focus && focus->GetParent() && focus->GetParent() != form.ButtonImport->GetParent())
        focus = focus->GetParent();
    return focus;
}

// After an import (its boxes and the rate dialog answered), Tab goes from
// the grid to every enabled control of the window, in the order of the row,
// and round to the grid again, the grid being one stop; Shift+Tab goes back
// the same way. In the grid the focus shows as a selected row.
TEST_F(MainFormTest, TabAndShiftTabReachEveryControl)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    const TTempDir dir;
    const std::string input = dir.Write("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    wxTEST_DIALOG(Form1->ImportGivenFile(input), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    ASSERT_TRUE(Form1->ButtonSave->IsEnabled());

    wxUIActionSimulator keys;
    keys.MouseMove(ScreenCentre(Form1->StringGridTable));
    keys.MouseClick();
    ASSERT_TRUE(WaitUntil([&] { return FocusedControl(*Form1) == Form1->StringGridTable; }));
    EXPECT_FALSE(Form1->StringGridTable->GetSelectedRows().empty()) << "the grid's focus shows";

    const std::vector<wxWindow*> order = {Form1->ButtonSave,       Form1->ButtonExit,  Form1->ButtonSaveAs,
                                          Form1->ButtonBatch,      Form1->ButtonRetime, Form1->ComboBoxEncoding,
                                          Form1->ButtonAbout,
                                          Form1->ButtonImport,     Form1->StringGridTable};
    for (wxWindow* next : order) {
        keys.Char(WXK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(*Form1) == next; }, 3000))
            << "Tab did not reach " << next->GetLabel() << "; the focus is on "
            << (FocusedControl(*Form1) ? FocusedControl(*Form1)->GetLabel() : "nothing");
    }
    for (auto back = order.rbegin() + 1; back != order.rend(); ++back) {
        keys.Char(WXK_TAB, wxMOD_SHIFT);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(*Form1) == *back; }, 3000))
            << "Shift+Tab did not reach " << (*back)->GetLabel();
    }
    keys.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitUntil([&] { return FocusedControl(*Form1) == Form1->StringGridTable; }, 3000));
}

// Every control keeps an Alt key of its own.
TEST_F(MainFormTest, AccessKeysAreDistinct)
{
    std::vector<wxUniChar> keys;
    for (const wxButton* button :
         {Form1->ButtonImport, Form1->ButtonSave, Form1->ButtonExit, Form1->ButtonSaveAs, Form1->ButtonBatch,
          Form1->ButtonAbout}) {
        const wxString label = button->GetLabel();
        const std::size_t amp = label.find('&');
        ASSERT_NE(amp, wxString::npos) << label;
        keys.push_back(wxTolower(label[amp + 1]));
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

}  // namespace
}  // namespace subtrak::test
