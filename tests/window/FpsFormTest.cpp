// The frame-rate dialog: its controls, the switch between list and free
// entry, reading the rate, and the ways a showing ends.
#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <wx/filedlg.h>
#include <wx/statusbr.h>

#include "WindowTestSupport.h"
#include "commands/ImportCommand.h"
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
    EXPECT_EQ(Form2->ButtonFilm->GetLabelText(), "Film...");
    EXPECT_EQ(Form2->LabelFilm->GetLabel(), "");

    // Tab order: OK, the check box, the list, the free entry, then "Film...".
    const wxWindowList& order = Form2->GetChildren();
    const wxWindow* expected[] = {Form2->Button1, Form2->CheckBox1, Form2->ComboBox1, Form2->Edit1,
                                  Form2->Label1,  Form2->ButtonFilm, Form2->LabelFilm};
    ASSERT_EQ(order.size(), std::size(expected));
    auto child = order.begin();
    for (const wxWindow* control : expected)
        EXPECT_EQ(*child++, control);
}

// The layout's rows, top to bottom: the check box; the list (or the free
// entry in its place) with its label beside it; the film line; "Film..." and
// OK. The left column keeps one margin; where GTK's controls and font need
// more room, the list and the label widen and the dialog with them.
TEST_F(FpsFormTest, ControlsStandInTheirRowsAndShowTheirTexts)
{
    const auto rect = [](const wxWindow* control) { return control->GetRect(); };
    // The rows follow each other, and all lies inside the dialog, once GTK
    // has told every control its size.
    const auto rowsInOrder = [&] {
        const wxSize client = Form2->GetClientSize();
        return rect(Form2->CheckBox1).GetBottom() < rect(Form2->ComboBox1).GetTop() &&
               rect(Form2->ComboBox1).GetBottom() < rect(Form2->LabelFilm).GetTop() &&
               rect(Form2->LabelFilm).GetBottom() < rect(Form2->Button1).GetTop() &&
               rect(Form2->Button1).GetBottom() < client.GetHeight() &&
               rect(Form2->Label1).GetRight() < client.GetWidth() &&
               rect(Form2->CheckBox1).GetRight() < client.GetWidth();
    };
    EXPECT_TRUE(WaitUntil(rowsInOrder)) << "rows out of order or outside the dialog";
    const wxSize client = Form2->GetClientSize();

    // One left margin for the check box, the list, the film line and
    // "Film...".
    const int margin = Form2->CheckBox1->GetPosition().x;
    EXPECT_GT(margin, 0);
    EXPECT_GT(Form2->CheckBox1->GetPosition().y, 0);
    for (const wxWindow* control : {static_cast<wxWindow*>(Form2->ComboBox1), static_cast<wxWindow*>(Form2->LabelFilm),
                                    static_cast<wxWindow*>(Form2->ButtonFilm)})
        EXPECT_EQ(control->GetPosition().x, margin) << control->GetLabel();
    EXPECT_EQ(Form2->Edit1->GetRect(), Form2->ComboBox1->GetRect());

    // The list shows a whole rate; the label stands right of it, within its
    // height, and shows its whole text.
    const int rateWidth = Form2->ComboBox1->GetTextExtent("00.000").GetWidth();
    EXPECT_GE(Form2->ComboBox1->GetSize().GetWidth(), Form2->ComboBox1->GetSizeFromTextSize(rateWidth).GetWidth());
    const wxRect list = rect(Form2->ComboBox1);
    const wxRect label = rect(Form2->Label1);
    EXPECT_GT(label.GetLeft(), list.GetRight());
    EXPECT_GE(label.GetTop(), list.GetTop());
    EXPECT_LE(label.GetBottom(), list.GetBottom());
    EXPECT_GE(label.GetWidth(), Form2->Label1->GetBestSize().GetWidth());

    // "Film..." and OK in one row, OK in the dialog's middle and clear of
    // "Film...", its text whole.
    const wxRect ok = rect(Form2->Button1);
    EXPECT_EQ(rect(Form2->ButtonFilm).GetTop(), ok.GetTop());
    EXPECT_EQ(rect(Form2->ButtonFilm).GetHeight(), ok.GetHeight());
    EXPECT_GT(ok.GetLeft(), rect(Form2->ButtonFilm).GetRight());
    EXPECT_NEAR(ok.GetLeft() + ok.GetWidth() / 2, client.GetWidth() / 2, 3) << "OK stays in the middle";
    EXPECT_GE(ok.GetWidth(), Form2->Button1->GetTextExtent("OK").GetWidth());
    EXPECT_GE(ok.GetHeight(), Form2->Button1->GetCharHeight());
}

// No control overlaps another, and each lies inside the dialog, at the
// program's font and at larger ones (as high-DPI screens and large-print
// settings give), with a long film line too. The list and the free entry
// share their place by design: only one of them is shown.
TEST_F(FpsFormTest, NothingOverlapsAtAnyFontSize)
{
    const std::vector<wxControl*> controls = {Form2->CheckBox1, Form2->ComboBox1, Form2->Label1,
                                             Form2->LabelFilm, Form2->ButtonFilm, Form2->Button1};
    TFilmReading film;
    film.FilmName = "A.Film.With.A.Rather.Long.Name.2009.1080p.BluRay.x264-GROUP.mkv";
    film.Rate = TFilmRate{24000, 1001, true};
    for (const bool longLine : {false, true}) {
        for (const int points : {8, 11, 16, 24}) {
            SCOPED_TRACE(::testing::Message() << points << " pt" << (longLine ? ", long film line" : ""));
            wxFont font = Form2->GetFont();
            font.SetPointSize(points);
            for (wxWindow* control : {static_cast<wxWindow*>(Form2), static_cast<wxWindow*>(Form2->Edit1)})
                control->SetFont(font);
            for (wxWindow* control : controls)
                control->SetFont(font);
            if (longLine)
                Form2->OfferFilm("/films/x.srt", film);
            Form2->MakeRoomForTexts();

            const wxSize client = Form2->GetClientSize();
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const wxRect rect = controls[i]->GetRect();
                EXPECT_GE(rect.GetLeft(), 0) << i;
                EXPECT_GE(rect.GetTop(), 0) << i;
                EXPECT_LE(rect.GetRight(), client.GetWidth()) << i;
                EXPECT_LE(rect.GetBottom(), client.GetHeight()) << i;
                EXPECT_GE(rect.GetHeight(), controls[i]->GetCharHeight()) << i;
                // Each text fits its width; a long film line is shortened in
                // its middle instead, and whole in its tooltip.
                if (controls[i] != Form2->LabelFilm) {
                    EXPECT_GE(rect.GetWidth(), controls[i]->GetTextExtent(controls[i]->GetLabelText()).GetWidth())
                        << i;
                }
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(rect.Intersects(controls[j]->GetRect())) << i << " overlaps " << j;
            }
            EXPECT_EQ(Form2->Edit1->GetRect(), Form2->ComboBox1->GetRect());
        }
    }
    EXPECT_EQ(Form2->LabelFilm->GetToolTipText(), Form2->LabelFilm->GetLabel());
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
    wxTEST_DIALOG(Services->ShowFpsDialog(Form1->Fps), wxExpectModal<TForm2>([](TForm2& dialog) {
                      Choose(dialog.ComboBox1, 1);
                      Toggle(dialog.CheckBox1);
                      dialog.Edit1->ChangeValue("24.5");
                      Click(dialog.Button1);
                  }));
    EXPECT_DOUBLE_EQ(Form1->Fps, 24.5);

    wxString entryAtShow;
    bool listShownAtShow = true;
    wxTEST_DIALOG(Services->ShowFpsDialog(Form1->Fps), wxExpectModal<TForm2>([&](TForm2& dialog) {
                      entryAtShow = dialog.Edit1->GetValue();
                      listShownAtShow = dialog.ComboBox1->IsShown();
                      Click(dialog.Button1);
                  }));
    EXPECT_EQ(entryAtShow, "24.000");
    EXPECT_FALSE(listShownAtShow);
    EXPECT_DOUBLE_EQ(Form1->Fps, 24);
}

// The dialog as an import shows it, with each kind of film beside the
// subtitles (tests/fixtures/films): the film's rate chosen, in the list when
// it is a standard rate, else in the free entry with the box unticked, and
// the line saying where it comes from; a film that gives no rate leaves the
// rate as it was.
class FpsFormFilmTest : public TWindowsTest {
protected:
    struct TShown {
        std::string Line;
        bool Standard = false;
        std::string Entry;  // the text OK reads
        std::string List;
    };

    // Imports a SubRip file beside which `film` (a fixture, or none) stands
    // as NAME.EXT; returns the dialog as it showed, and leaves Fps as OK set it.
    TShown ImportBeside(const char* film, const char* ext = "mkv")
    {
        const TTempDir dir;
        const std::string subtitles = dir.Write("Film.2009.en.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
        if (film)
            dir.Write(std::string("Film.2009.") + ext, ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/" + film));
        TShown shown;
        wxTEST_DIALOG(RunImportCommandOn(subtitles, {*Services, Films}, Form1->SubLines, Form1->Fps), TExpectBox("Confirmation", wxID_YES),
                      wxExpectModal<TForm2>([&](TForm2& dialog) {
                          shown.Line = dialog.LabelFilm->GetLabel().utf8_string();
                          shown.Standard = dialog.CheckBox1->GetValue() && dialog.ComboBox1->IsShown();
                          shown.Entry = dialog.Edit1->GetValue().utf8_string();
                          shown.List = dialog.ComboBox1->GetValue().utf8_string();
                          Click(dialog.Button1);
                      }));
        return shown;
    }
};

TEST_F(FpsFormFilmTest, EachKindOfFilmBesideTheSubtitles)
{
    const struct {
        const char* Film;
        const char* Ext;
        const char* Line;
        bool Standard;
        const char* Entry;
    } cases[] = {
        {"r23976.mkv", "mkv", "Film: Film.2009.mkv, 23.976 frames per second", true, "23.976"},
        {"r29970.mp4", "mp4", "Film: Film.2009.mp4, 29.970 frames per second", true, "29.970"},
        {"r50.avi", "AVI", "Film: Film.2009.AVI, 50.000 frames per second", false, "50.000"},
        {"variable.mp4", "mp4", "Film: Film.2009.mp4, 38.736 frames per second (variable)", false, "38.736"},
        {"r25.ts", "ts", "Film: Film.2009.ts, 25.000 frames per second", true, "25.000"},
        // No rate: the choice stays what the last film made it, 25.000.
        {"text.mkv", "mkv", "Film: Film.2009.mkv: not a film", true, "25.000"},
        {"audio.mkv", "mkv", "Film: Film.2009.mkv: no video stream", true, "25.000"},
        {nullptr, "", "No film found beside the subtitles", true, "25.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TShown shown = ImportBeside(c.Film, c.Ext);
        EXPECT_EQ(shown.Line, c.Line);
        EXPECT_EQ(shown.Standard, c.Standard);
        EXPECT_EQ(shown.Entry, c.Entry);
        EXPECT_EQ(Form1->Fps, std::stod(c.Entry));
        EXPECT_EQ(Form1->StatusBar1->GetStatusText(1),
                  "Import confirmed and successfully done (" + std::string(c.Entry) + " fps).");
        if (!c.Film || !c.Standard)
            continue;
        // The next import without a film opens as the last one left it.
        const TShown next = ImportBeside(nullptr);
        EXPECT_EQ(next.Entry, c.Entry);
        EXPECT_EQ(next.Line, "No film found beside the subtitles");
    }
}

// "Film..." reads the film chosen in an open-file dialog that starts in the
// subtitles' folder and shows films whatever the case of their extension; a
// file that gives no rate leaves the rate and shows why.
TEST_F(FpsFormFilmTest, FilmButtonReadsTheFilmChosen)
{
    const TTempDir dir;
    const std::string films = std::string(SUBTRAK_FIXTURES) + "/films/";
    Form2->OfferFilm(testing::NameOf(dir.Path() / "x.srt"), TFilmReading{});
    TSeenFileDialog seen;
    wxTEST_DIALOG(Click(Form2->ButtonFilm),
                  TExpectFileDialog(wxString::FromUTF8(films + "r29970.avi"), &seen));
    EXPECT_EQ(seen.Directory, wxString::FromUTF8(dir.Path().string()));
    EXPECT_TRUE(seen.Wildcard.Contains("*.[mM][kK][vV]")) << seen.Wildcard;
    EXPECT_TRUE(seen.Wildcard.EndsWith("(*.*)|*")) << "all files, also those without a dot";
    EXPECT_TRUE(seen.Style & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(Form2->LabelFilm->GetLabel(), "Film: r29970.avi, 29.970 frames per second");
    EXPECT_TRUE(Form2->CheckBox1->GetValue());
    EXPECT_EQ(Form2->Edit1->GetValue(), "29.970");

    wxTEST_DIALOG(Click(Form2->ButtonFilm), TExpectFileDialog(wxString::FromUTF8(films + "text.mkv")));
    EXPECT_EQ(Form2->LabelFilm->GetLabel(), "Film: text.mkv: not a film");
    EXPECT_EQ(Form2->Edit1->GetValue(), "29.970");

    TSeenFileDialog again;
    wxTEST_DIALOG(Click(Form2->ButtonFilm), TExpectFileDialog("", &again));
    EXPECT_EQ(again.Directory, wxString::FromUTF8(films.substr(0, films.size() - 1)));
    EXPECT_EQ(Form2->LabelFilm->GetLabel(), "Film: text.mkv: not a film") << "a cancelled choice changes nothing";

    wxTEST_DIALOG(Click(Form2->ButtonFilm), TExpectFileDialog(wxString::FromUTF8(films + "r50.mkv")));
    EXPECT_FALSE(Form2->CheckBox1->GetValue());
    EXPECT_TRUE(Form2->Edit1->IsShown());
    EXPECT_EQ(Form2->Edit1->GetValue(), "50.000");
    Form1->Fps = 0;
    wxTEST_DIALOG(Services->ShowFpsDialog(Form1->Fps), wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }));
    EXPECT_DOUBLE_EQ(Form1->Fps, 50);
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
    Form2->Fps = 0;
    RunModal({PointAtDialog(), [this] { Input.Char(WXK_RETURN); }});
    EXPECT_DOUBLE_EQ(Form2->Fps, 25);
    EXPECT_FALSE(Form2->IsShown());
}

TEST_F(FpsFormModalTest, EscNeitherClosesNorSetsTheRate)
{
    Form2->Fps = 7;
    bool stillOpenAfterEsc = false;
    RunModal({
        PointAtDialog(),
        [this] { Input.Char(WXK_ESCAPE); },
        [] {},  // gives the key time to arrive
        [&] {
            stillOpenAfterEsc = Form2->IsModal();
            EXPECT_DOUBLE_EQ(Form2->Fps, 7);
            Input.MouseMove(ScreenCentre(Form2->Button1));
            Input.MouseClick();
        },
    });
    EXPECT_TRUE(stillOpenAfterEsc);
    EXPECT_DOUBLE_EQ(Form2->Fps, 25);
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
    EXPECT_DOUBLE_EQ(Form2->Fps, 24.5);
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
    EXPECT_DOUBLE_EQ(Form2->Fps, 23.976);
}

// Five imports in a row, as the import command shows the dialog: the film
// looked for, then the real showing. Each time the dialog on the screen is
// as wide and as high as its controls need, with and without a window
// manager (under Openbox it once came up 1 pixel wide at every other
// showing from the third on). It is read at three moments of the showing,
// so that a size the window system changes after mapping is seen.
TEST_F(FpsFormModalTest, RightSizeAtEveryShowing)
{
    Form1->Show();
    ASSERT_TRUE(WaitUntilOnScreen(Form1));
    const TTempDir dir;
    const std::string subtitles = dir.Write("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
    for (int showing = 1; showing <= 5; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        Form2->OfferFilm(subtitles, ReadFilmBeside(subtitles, Films));
        wxSize needed;
        for (const wxWindow* control : Form2->GetChildren())
            if (control->IsShown())
                needed.IncTo(wxSize(control->GetRect().GetRight() + 1, control->GetRect().GetBottom() + 1));
        std::vector<wxSize> seen;
        const auto look = [&] { seen.push_back(SizeOnScreen(Form2)); };
        RunModal({look, look, [&] {
                      look();
                      Input.MouseMove(ScreenCentre(Form2->Button1));
                      Input.MouseClick();
                  }});
        ASSERT_EQ(seen.size(), 3u);
        for (const wxSize& size : seen) {
            EXPECT_GE(size.GetWidth(), needed.GetWidth());
            EXPECT_GE(size.GetHeight(), needed.GetHeight());
            EXPECT_EQ(size, Form2->GetClientSize());
        }
        EXPECT_FALSE(Form2->IsShown());
        // The window manager lets go of the hidden dialog before the next
        // import, as it does while that import's boxes are up: Openbox
        // then tells a frame of zeros, which wx takes in.
        const auto released = [&] {
            const std::vector<long> frame = FrameExtents(Form2);
            return !IsOnScreen(Form2) && std::all_of(frame.begin(), frame.end(), [](long side) { return side == 0; });
        };
        EXPECT_TRUE(WaitUntil(released));
        Flush();
    }
}

TEST_F(FpsFormModalTest, ClosedOtherThanByOkLeavesTheRate)
{
    Form2->Fps = 12;  // the list holds 25
    const int result = RunModal({[this] { Form2->Close(); }});
    EXPECT_NE(result, wxID_OK);
    EXPECT_FALSE(Form2->IsShown());
    EXPECT_DOUBLE_EQ(Form2->Fps, 12);
}

}  // namespace
}  // namespace subtrak::test
