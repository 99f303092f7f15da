// Re-timing in the window: the "Change rate" dialog, and the check of the
// subtitles against the film's length after an import.
#include <wx/combobox.h>
#include <wx/stattext.h>

#include "WindowTestSupport.h"
#include "commands/Retime.h"

namespace subtrak::test {
namespace {

constexpr TRateFraction R23976{24000, 1001}, R25{25, 1};

using RetimeTest = TWindowsTest;

TEST_F(RetimeTest, DialogOffersTheCommonRatesAndTakesTypedOnes)
{
    TRetimeForm form(Form1, TRateChange{R23976, R25});
    EXPECT_EQ(form.GetTitle(), "Change rate");
    EXPECT_EQ(form.ComboFrom->GetValue(), "23.976");
    EXPECT_EQ(form.ComboTo->GetValue(), "25");
    EXPECT_EQ(wxJoin(form.ComboFrom->GetStrings(), ' '), "23.976 24 25 29.97 30");
    EXPECT_EQ(wxJoin(form.ComboTo->GetStrings(), ' '), "23.976 24 25 29.97 30");
    EXPECT_EQ(form.GetDefaultItem(), form.ButtonOk);
    EXPECT_EQ(form.GetEscapeId(), wxID_CANCEL);
    EXPECT_EQ(form.Change(), (TRateChange{R23976, R25}));

    // A decimal comma, a rate of no list.
    form.ComboFrom->SetValue("25");
    form.ComboTo->SetValue("23,976");
    EXPECT_EQ(form.Change(), (TRateChange{R25, R23976}));
    form.ComboTo->SetValue("12.5");
    EXPECT_EQ(form.Change(), (TRateChange{R25, TRateFraction{25, 2}}));
    form.ComboTo->SetValue("fast");
    EXPECT_EQ(form.Change(), std::nullopt);

    // "From" and its list, "to" and its list, in one row, none over another.
    form.Show();
    ASSERT_TRUE(WaitUntil([&] { return form.IsShownOnScreen(); }));
    const wxRect from = form.ComboFrom->GetRect();
    const wxRect to = form.ComboTo->GetRect();
    EXPECT_FALSE(from.Intersects(to));
    EXPECT_LT(from.GetRight(), to.GetLeft());
    EXPECT_LT(to.GetBottom(), form.ButtonOk->GetRect().GetTop());
    EXPECT_TRUE(wxRect(form.GetClientSize()).Contains(form.ButtonOk->GetRect()));
    EXPECT_TRUE(wxRect(form.GetClientSize()).Contains(to));
}

TEST_F(RetimeTest, OkIsRefusedWhileARateIsNotOne)
{
    std::optional<TRateChange> chosen;
    TSeenBox refused;
    wxTEST_DIALOG(chosen = AskRateChange(Form1, TRateChange{R23976, R25}),
                  wxExpectModal<TRetimeForm>([](TRetimeForm& form) {
                      form.ComboFrom->SetValue("0");
                      Click(form.ButtonOk);  // refused, with the reason
                      form.ComboFrom->SetValue("24");
                  }),
                  TExpectBox("Change rate", wxID_OK, &refused));
    EXPECT_NE(refused.Message.find("greater than 0"), std::string::npos) << refused.Message;
    EXPECT_EQ(chosen, (TRateChange{TRateFraction{24, 1}, R25}));

    wxTEST_DIALOG(chosen = AskRateChange(Form1, TRateChange{R23976, R25}),
                  wxExpectModal<TRetimeForm>([](TRetimeForm&) {}, wxID_CANCEL));
    EXPECT_EQ(chosen, std::nullopt);
}

// Subtitles made for a 23.976 release beside a 16 s film at 25: after the
// import the status and a box say they end after the film and offer 23.976
// to 25; "Keep" keeps them, "Change rate" re-times them, and changing back
// with "Change rate..." gives the import's own frames.
TEST_F(RetimeTest, ImportBesideAFilmOffersTheChangeThatFits)
{
    const TTempDir dir;
    const std::string subtitles = dir.Write("Film.en.srt", "1\r\n00:00:01,000 --> 00:00:04,000\r\nFirst\r\n\r\n"
                                                           "2\r\n00:00:15,000 --> 00:00:16,680\r\nLast\r\n");
    dir.Write("Film.mkv", ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/r25-16s.mkv"));
    EXPECT_FALSE(Form1->ButtonRetime->IsEnabled());
    const std::string text = "The subtitles end 0:00:00.6 after the film (0:00:16.6 against 0:00:16.0). Changed "
                             "from 23.976 to 25 fps they would end at 0:00:15.9.";

    TSeenBox film;
    wxTEST_DIALOG(EXPECT_TRUE(Form1->ImportGivenFile(subtitles)), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }),
                  TExpectBox("Film", wxID_NO, &film));
    EXPECT_EQ(film.Message, text);
    EXPECT_NE(Form1->StatusBar1->GetStatusText(1).utf8_string().find(text), std::string::npos);
    EXPECT_EQ(Form1->SubLines[2].ToFrame, 417);  // kept
    EXPECT_TRUE(Form1->ButtonRetime->IsEnabled());

    wxTEST_DIALOG(EXPECT_TRUE(Form1->ImportGivenFile(subtitles)), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }),
                  TExpectBox("Film", wxID_YES));
    EXPECT_EQ(Form1->SubLines[1].FromFrame, 24);
    EXPECT_EQ(Form1->SubLines[2].ToFrame, 400);
    EXPECT_EQ(Form1->StatusBar1->GetStatusText(1), "Re-timed from 23.976 to 25 fps.");
    EXPECT_TRUE(Form1->ButtonSave->IsEnabled());

    // Back: the dialog proposes the import's rate to the film's; 25 to
    // 23.976 undoes the change exactly.
    wxTEST_DIALOG(Click(Form1->ButtonRetime), wxExpectModal<TRetimeForm>([](TRetimeForm& form) {
                      EXPECT_EQ(form.ComboFrom->GetValue(), "25");
                      EXPECT_EQ(form.ComboTo->GetValue(), "25");
                      form.ComboTo->SetValue("23.976");
                  }));
    EXPECT_EQ(Form1->SubLines[1].FromFrame, 25);
    EXPECT_EQ(Form1->SubLines[2].ToFrame, 417);
}

// A stray cue far past the film's end: a warning, no change offered.
TEST_F(RetimeTest, NoChangeFitsAStrayCue)
{
    const TTempDir dir;
    const std::string subtitles =
        dir.Write("Film.srt", "1\r\n00:00:01,000 --> 00:00:04,000\r\nFirst\r\n\r\n"
                              "2\r\n10:00:00,000 --> 10:00:01,000\r\nStray\r\n");
    dir.Write("Film.mkv", ReadFile(std::string(SUBTRAK_FIXTURES) + "/films/r25-16s.mkv"));
    TSeenBox film;
    wxTEST_DIALOG(EXPECT_TRUE(Form1->ImportGivenFile(subtitles)), TExpectBox("Confirmation", wxID_YES),
                  wxExpectModal<TForm2>([](TForm2& dialog) { Click(dialog.Button1); }),
                  TExpectBox("Film", wxID_OK, &film));
    EXPECT_EQ(film.Message, "The subtitles end 9:59:45 after the film (10:00:01 against 0:00:16).");
    EXPECT_TRUE(film.Style & wxICON_WARNING);
}

}  // namespace
}  // namespace subtrak::test
