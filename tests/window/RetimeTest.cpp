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

}  // namespace
}  // namespace subtrak::test
