// Files dropped on the main window, through the handler of its drop targets
// (what the window system calls when the drop is let go).
#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "WindowTestSupport.h"
#include "commands/ImportCommand.h"
#include "commands/SubtitleGrid.h"
#include "gui/SubtitleGridTable.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

std::string SubRip(const std::string& text)
{
    return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n";
}

// The main window and everything in it, the frame-rate dialog (a window of
// its own) apart. wxGrid hands a drop target to its cell area, so the
// grid's own parts are listed and not the grid.
void CollectWindows(wxWindow* window, std::vector<wxWindow*>& windows)
{
    if (!dynamic_cast<wxGrid*>(window))
        windows.push_back(window);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            CollectWindows(child, windows);
}

// A box that, while it is open, lets `act` try something, then answers No.
class TWhileBoxIsOpen : public wxExpectModalBase<wxMessageDialog, TWhileBoxIsOpen> {
public:
    explicit TWhileBoxIsOpen(std::function<void()> act) : Act(std::move(act)) {}

protected:
    int OnInvoked(wxMessageDialog*) const override
    {
        Act();
        return wxID_NO;
    }

private:
    std::function<void()> Act;
};

class DropTest : public TWindowsTest {
protected:
    void SetUp() override
    {
        TWindowsTest::SetUp();
        Form1->Show();
    }

    // What the window system hands over when files are let go over `window`.
    static bool Drop(wxWindow* window, const std::vector<std::string>& paths)
    {
        auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
        if (!target) {
            ADD_FAILURE() << window->GetClassInfo()->GetClassName() << " takes no drops";
            return false;
        }
        wxArrayString files;
        for (const std::string& path : paths)
            files.Add(wxString(path.c_str(), *wxConvFileName));
        return target->OnDropFiles(5, 5, files);
    }

    wxString Status() const { return Form1->StatusBar1->GetStatusText(1); }

    TTempDir Dir;
};

TEST_F(DropTest, EveryWindowOfTheMainWindowTakesDrops)
{
    std::vector<wxWindow*> windows;
    CollectWindows(Form1, windows);
    EXPECT_GE(windows.size(), 11u) << "the frame, its panel, four buttons, the grid's parts, the status bar";
    for (wxWindow* window : windows)
        EXPECT_NE(dynamic_cast<wxFileDropTarget*>(window->GetDropTarget()), nullptr)
            << window->GetClassInfo()->GetClassName();
}

// On the grid, a button or the status bar: the import runs as for a file
// chosen in the open-file dialog, and Save works after it.
TEST_F(DropTest, OneFileDroppedIsImportedAsThoughChosen)
{
    wxWindow* const places[] = {Form1->StringGridTable->GetGridWindow(), Form1->ButtonAbout, Form1->StatusBar1};
    int n = 0;
    for (wxWindow* place : places) {
        SCOPED_TRACE(place->GetClassInfo()->GetClassName());
        const std::string name = "film" + std::to_string(++n);
        const std::string input = Dir.Write(name + ".srt", SubRip(name));
        bool taken = false;
        TSeenBox confirmation;
        wxTEST_DIALOG(
            {
                taken = Drop(place, {input});
                WaitUntil([&] { return Form1->ButtonSave->IsEnabled(); });
            },
            TExpectBox("Confirmation", wxID_YES, &confirmation),
            wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
        EXPECT_TRUE(taken);
        EXPECT_EQ(confirmation.Message, "Recognized file format of subtitles: SubRip. Start import?");
        EXPECT_EQ(Status(), "Import confirmed and successfully done (25.000 fps).");
        EXPECT_EQ(GridCellShown(*Form1->StringGridTable, ColText, 1), name);

        wxTEST_DIALOG(Click(Form1->ButtonSave), TExpectBox("Successful"));
        EXPECT_EQ(ReadFile((Dir.Path() / (name + ".mDVD")).string()), "{25}{50}" + name + "\r\n");
    }
    TSeenFileDialog next;
    wxTEST_DIALOG(Click(Form1->ButtonImport), TExpectFileDialog("", &next));
    EXPECT_EQ(next.Directory, wxString::FromUTF8(Dir.Path().string()));
    EXPECT_EQ(next.Filename, "film3.srt");
}

// A missing file dropped: the boxes of the same choice in the open-file
// dialog. (A folder, like several files, opens "Convert many files".)
TEST_F(DropTest, MissingFileDroppedIsAnIoError)
{
    for (const std::string& path : {(Dir.Path() / "gone.srt").string()}) {
        SCOPED_TRACE(path);
        Form1->StatusBar1->SetStatusText("", 1);
        TSeenBox io;
        wxTEST_DIALOG(
            {
                EXPECT_TRUE(Drop(Form1->StatusBar1, {path}));
                WaitUntil([&] { return Status() == wxString::FromUTF8("Conversion unhatched. (" + path + ": " + ReadFailure(path) + ")"); });
            },
            TExpectBox("I/O Error", wxID_OK, &io));
        EXPECT_EQ(io.Message, wxString::FromUTF8("Cannot read " + path + ": " + ReadFailure(path)));
        EXPECT_EQ(io.Style & (wxICON_MASK | wxOK | wxYES_NO), wxOK | wxICON_ERROR);
        EXPECT_EQ(io.Parent, Form1);
    }
}

// While a box of the import is open the window takes no drop, and the
// import that is running goes on undisturbed.
TEST_F(DropTest, NoDropIsTakenWhileABoxIsOpen)
{
    const std::string input = Dir.Write("film.srt", SubRip("film"));
    const std::string other = Dir.Write("other.srt", SubRip("other"));
    bool takenDuringBox = true;
    wxTEST_DIALOG(
        {
            Click(Form1->ButtonImport);
            Flush();
        },
        TExpectFileDialog(wxString::FromUTF8(input)),
        TWhileBoxIsOpen([&] { takenDuringBox = Drop(Form1->StringGridTable->GetGridWindow(), {other}); }));
    EXPECT_FALSE(takenDuringBox);
    EXPECT_EQ(Status(), "Conversion unconfirmed.");

    // Taken again once the command is over.
    wxTEST_DIALOG(
        {
            EXPECT_TRUE(Drop(Form1->ButtonImport, {other}));
            WaitUntil([&] { return Form1->ButtonSave->IsEnabled(); });
        },
        TExpectBox("Confirmation", wxID_YES), wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    EXPECT_EQ(GridCellShown(*Form1->StringGridTable, ColText, 1), "other");
}

}  // namespace
}  // namespace subtrak::test
