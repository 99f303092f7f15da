// The frame-rate dialog: its controls, the switch between list and free
// entry, reading the rate, and the ways a showing ends.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "WindowTestSupport.h"
#include "model/SubTable.h"

namespace subtrak::test {
namespace {

// What a person's tick or untick of the check box does.
void Toggle(wxCheckBox* box)
{
    box->SetValue(!box->GetValue());
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(box->GetValue() ? 1 : 0);
    box->HandleWindowEvent(click);
}

// What choosing an item of the drop-down list does.
void Choose(wxComboBox* combo, int item)
{
    combo->SetSelection(item);
    wxCommandEvent choice(wxEVT_COMBOBOX, combo->GetId());
    choice.SetEventObject(combo);
    choice.SetInt(item);
    combo->HandleWindowEvent(choice);
}

using FpsFormTest = TWindowsTest;

TEST_F(FpsFormTest, StartsWithTheStandardRatesAnd25Chosen)
{
    EXPECT_FALSE(Form2->IsShown());
    EXPECT_EQ(Form2->GetTitle(), "Enter correct FPS");
    const long style = Form2->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_FALSE(style & (wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX));
    EXPECT_EQ(Form2->GetParent(), Form1);

    EXPECT_TRUE(Form2->CheckBox1->GetValue());
    EXPECT_EQ(Form2->CheckBox1->GetLabel(), "&Use only standard rates");
    EXPECT_EQ(Form2->ComboBox1->GetValue(), "25.000");
    EXPECT_EQ(Form2->ComboBox1->GetSelection(), 2);
    const wxArrayString items = Form2->ComboBox1->GetStrings();
    EXPECT_EQ(wxJoin(items, ' '), "23.976 24.000 25.000 29.970 30.000");
    EXPECT_FALSE(Form2->ComboBox1->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(Form2->ComboBox1->IsShown());
    EXPECT_FALSE(Form2->Edit1->IsShown());
    EXPECT_EQ(Form2->Edit1->GetValue(), "");
    EXPECT_EQ(Form2->Label1->GetLabel(), "number of frames per second of moviefile");
    EXPECT_EQ(Form2->Button1->GetLabel(), "OK");
    EXPECT_EQ(Form2->GetDefaultItem(), Form2->Button1);

    // Tab order: OK, the check box, the list, the free entry.
    const wxWindowList& order = Form2->GetChildren();
    const wxWindow* expected[] = {Form2->Button1, Form2->CheckBox1, Form2->ComboBox1, Form2->Edit1, Form2->Label1};
    ASSERT_EQ(order.size(), std::size(expected));
    auto child = order.begin();
    for (const wxWindow* control : expected)
        EXPECT_EQ(*child++, control);
}

// The controls stand where the layout puts them; where GTK's controls and
// font need more room, the list and the label widen and the dialog with them.
TEST_F(FpsFormTest, ControlsKeepTheirPlacesAndShowTheirTexts)
{
    // The places are the layout's once GTK has told every control its size.
    WaitUntil([&] {
        return Form2->GetClientSize().GetHeight() == 98 && Form2->CheckBox1->GetPosition() == wxPoint(5, 10) &&
               Form2->ComboBox1->GetPosition() == wxPoint(5, 35) && Form2->Button1->GetPosition().y == 65 &&
               Form2->Label1->GetRect().GetTop() == 38;
    });
    const wxSize client = Form2->GetClientSize();
    EXPECT_EQ(client.GetHeight(), 98);
    EXPECT_GE(client.GetWidth(), 265);
    EXPECT_EQ(Form2->CheckBox1->GetPosition(), wxPoint(5, 10));
    EXPECT_EQ(Form2->ComboBox1->GetPosition(), wxPoint(5, 35));
    EXPECT_EQ(Form2->Edit1->GetRect(), Form2->ComboBox1->GetRect());
    EXPECT_EQ(Form2->Button1->GetSize(), wxSize(75, 25));
    EXPECT_EQ(Form2->Button1->GetPosition().y, 65);
    EXPECT_NEAR(Form2->Button1->GetPosition().x + 75 / 2, client.GetWidth() / 2, 3) << "OK stays in the middle";

    const int rateWidth = Form2->ComboBox1->GetTextExtent("00.000").GetWidth();
    EXPECT_GE(Form2->ComboBox1->GetSize().GetWidth(), Form2->ComboBox1->GetSizeFromTextSize(rateWidth).GetWidth());
    const wxRect label = Form2->Label1->GetRect();
    EXPECT_EQ(label.GetTop(), 38);
    EXPECT_GE(label.GetLeft(), 67);
    EXPECT_GT(label.GetLeft(), Form2->ComboBox1->GetRect().GetRight());
    EXPECT_GE(label.GetWidth(), Form2->Label1->GetBestSize().GetWidth());
    EXPECT_LE(label.GetRight(), client.GetWidth());
}

TEST_F(FpsFormTest, CheckBoxSwitchesBetweenListAndFreeEntry)
{
    Toggle(Form2->CheckBox1);
    EXPECT_FALSE(Form2->ComboBox1->IsShown());
    EXPECT_TRUE(Form2->Edit1->IsShown());
    EXPECT_EQ(Form2->Edit1->GetValue(), "25.000");

    Form2->Edit1->ChangeValue("24.5");
    Toggle(Form2->CheckBox1);
    EXPECT_TRUE(Form2->ComboBox1->IsShown());
    EXPECT_FALSE(Form2->Edit1->IsShown());
    EXPECT_EQ(Form2->Edit1->GetValue(), "25.000") << "the entry starts from the list's text again";
}

TEST_F(FpsFormTest, ListChangesReachTheEntryWhetherChosenOrTyped)
{
    Choose(Form2->ComboBox1, 3);
    EXPECT_EQ(Form2->Edit1->GetValue(), "29.970");
    Form2->ComboBox1->SetValue("24.5");  // as typing does, with a text event
    EXPECT_EQ(Form2->Edit1->GetValue(), "24.5");
    EXPECT_DOUBLE_EQ(Form2->ReadFps(), 24.5);
}

TEST_F(FpsFormTest, ReadFpsTakesANumberOrGivesMinusOne)
{
    const struct {
        const char* Text;
        double Fps;
    } cases[] = {
        {"abc", -1},
        {"", -1},
        {"25,000", 25},  // a decimal comma, as typed in a comma locale
        {"23,976", 23.976},
        {"1,000.5", -1},  // a comma beside a point is no decimal comma
        {"2,9,97", -1},
        {"0", 0},
        {"-25", -25},  // stored as it is; the import command asks again
        {"29.970", 29.97},
        {"23.976", 23.976},
        {"  24.5", 24.5},  // leading blanks are allowed
        {"0.0001", 0.0001},
    };
    for (const auto& c : cases) {
        Form2->Edit1->ChangeValue(c.Text);
        EXPECT_DOUBLE_EQ(Form2->ReadFps(), c.Fps) << "'" << c.Text << "'";
    }
}

// A second showing gets the list's text again in the entry, while the list
// keeps what was chosen and the check box its state.
TEST_F(FpsFormTest, ListSurvivesBetweenShowingsWhileTheEntryIsOverwritten)
{
    wxTEST_DIALOG(Services->ShowFpsDialog(), wxExpectModal<TForm2>([](TForm2& dialog) {
                      Choose(dialog.ComboBox1, 1);
                      Toggle(dialog.CheckBox1);
                      dialog.Edit1->ChangeValue("24.5");
                      Click(dialog.Button1);
                  }));
    EXPECT_DOUBLE_EQ(Fps, 24.5);

    wxString entryAtShow;
    bool listShownAtShow = true;
    wxTEST_DIALOG(Services->ShowFpsDialog(), wxExpectModal<TForm2>([&](TForm2& dialog) {
                      entryAtShow = dialog.Edit1->GetValue();
                      listShownAtShow = dialog.ComboBox1->IsShown();
                      Click(dialog.Button1);
                  }));
    EXPECT_EQ(entryAtShow, "24.000");
    EXPECT_FALSE(listShownAtShow);
    EXPECT_DOUBLE_EQ(Fps, 24);
}

// The real dialog, driven by simulated keys and clicks.
class FpsFormModalTest : public TWindowsTest {
protected:
    int RunModal(std::vector<std::function<void()>> steps)
    {
        TModalScript script(std::move(steps), [this] { return IsOnScreen(Form2); });
        const int result = Form2->ShowModal();
        EXPECT_FALSE(script.TimedOut()) << "the dialog did not react to the simulated input";
        EXPECT_TRUE(script.Finished());
        return result;
    }

    // Puts the pointer over the dialog, where the keys then go.
    std::function<void()> PointAtDialog()
    {
        return [this] { Input.MouseMove(ScreenCentre(Form2->Label1)); };
    }

    wxUIActionSimulator Input;
};

TEST_F(FpsFormModalTest, EnterPressesOkWithTheListsRate)
{
    Fps = 0;
    RunModal({PointAtDialog(), [this] { Input.Char(WXK_RETURN); }});
    EXPECT_DOUBLE_EQ(Fps, 25);
    EXPECT_FALSE(Form2->IsShown());
}

TEST_F(FpsFormModalTest, EscNeitherClosesNorSetsTheRate)
{
    Fps = 7;
    bool stillOpenAfterEsc = false;
    RunModal({
        PointAtDialog(),
        [this] { Input.Char(WXK_ESCAPE); },
        [] {},  // gives the key time to arrive
        [&] {
            stillOpenAfterEsc = Form2->IsModal();
            EXPECT_DOUBLE_EQ(Fps, 7);
            Input.MouseMove(ScreenCentre(Form2->Button1));
            Input.MouseClick();
        },
    });
    EXPECT_TRUE(stillOpenAfterEsc);
    EXPECT_DOUBLE_EQ(Fps, 25);
}

TEST_F(FpsFormModalTest, RateTypedIntoTheListIsTaken)
{
    RunModal({
        [this] {
            // The text field is the left part of the combo box.
            const wxPoint field = Form2->ComboBox1->GetScreenPosition() + wxPoint(15, 10);
            Input.MouseMove(field);
            Input.MouseClick();
        },
        [this] { Input.Char('a', wxMOD_CONTROL); },
        [this] { Input.Text("24.5"); },
        [this] { Input.Char(WXK_RETURN); },
    });
    EXPECT_EQ(Form2->ComboBox1->GetValue(), "24.5");
    EXPECT_DOUBLE_EQ(Fps, 24.5);
}

// A rate typed with a decimal comma into the free entry is taken, rather
// than the dialog coming back with its old value.
TEST_F(FpsFormModalTest, RateTypedWithADecimalCommaIsTaken)
{
    RunModal({
        [this] {
            Input.MouseMove(ScreenCentre(Form2->CheckBox1));
            Input.MouseClick();
        },
        [this] {
            EXPECT_TRUE(Form2->Edit1->IsShown());
            Input.MouseMove(ScreenCentre(Form2->Edit1));
            Input.MouseClick();
        },
        [this] { Input.Char('a', wxMOD_CONTROL); },
        [this] { Input.Text("23,976"); },
        [this] { Input.Char(WXK_RETURN); },
    });
    EXPECT_EQ(Form2->Edit1->GetValue(), "23,976");
    EXPECT_DOUBLE_EQ(Fps, 23.976);
}

TEST_F(FpsFormModalTest, ClosedOtherThanByOkLeavesTheRate)
{
    Fps = 12;  // the list holds 25
    const int result = RunModal({[this] { Form2->Close(); }});
    EXPECT_NE(result, wxID_OK);
    EXPECT_FALSE(Form2->IsShown());
    EXPECT_DOUBLE_EQ(Fps, 12);
}

}  // namespace
}  // namespace subtrak::test
