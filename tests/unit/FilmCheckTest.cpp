// The subtitles held against the film's length, and re-timing between
// rates: the tolerance at its edges, each change the check can name, the
// texts, and re-timing that is exact and undone by re-timing back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "commands/FilmCheck.h"
#include "commands/Retime.h"
#include "export/SubtitleWriter.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

constexpr std::int64_t Second = 1000000;
constexpr TRateFraction R23976{24000, 1001}, R24{24, 1}, R25{25, 1}, R29970{30000, 1001}, R30{30, 1};

double Seconds(double seconds)
{
    return seconds * Second;
}

TEST(OfferedFraction, TypedRatesAsExactFractions)
{
    const struct {
        const char* Text;
        std::optional<TRateFraction> Rate;
    } cases[] = {
        {"23.976", R23976},
        {"23,976", R23976},
        {"23.9762", R23976},  // within 0.0005 of it, as the dialog offers it
        {"29.97", R29970},
        {"25", R25},
        {"24.000", R24},
        {"23.977", TRateFraction{23977, 1000}},
        {"12.5", TRateFraction{25, 2}},
        {"1000", TRateFraction{1000, 1}},
        {"1000.001", std::nullopt},  // faster than any film
        {"0", std::nullopt},
        {"0.0004", std::nullopt},  // offers 0.000
        {"-25", std::nullopt},
        {"film", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRateFraction(c.Text), c.Rate) << c.Text;

    EXPECT_EQ(R23976.Text(), "23.976");
    EXPECT_EQ(R29970.Text(), "29.97");
    EXPECT_EQ(R25.Text(), "25");
    EXPECT_EQ((TRateFraction{25, 2}).Text(), "12.5");
}

TEST(RetimeRequest, RatesOrTheFilms)
{
    const struct {
        const char* Text;
        bool Valid;
        std::optional<TRateFraction> From, To;
    } cases[] = {
        {"23.976:25", true, R23976, R25},
        {"23,976:25", true, R23976, R25},
        {"25:film", true, R25, std::nullopt},
        {"film:24", true, std::nullopt, R24},
        {"film:film", false, {}, {}},
        {"25", false, {}, {}},
        {"25:", false, {}, {}},
        {":25", false, {}, {}},
        {"0:25", false, {}, {}},
        {"25:30:24", false, {}, {}},
        {"Film:25", false, {}, {}},
    };
    for (const auto& c : cases) {
        const std::optional<TRetimeRequest> request = ParseRetimeRequest(c.Text);
        ASSERT_EQ(request.has_value(), c.Valid) << c.Text;
        if (!request)
            continue;
        EXPECT_EQ(request->From, c.From) << c.Text;
        EXPECT_EQ(request->To, c.To) << c.Text;
    }

    // "film" is the rate the film offers; a film without a rate gives no change.
    TFilmReading film;
    film.FilmName = "Film.mkv";
    const TRetimeRequest toFilm = ParseRetimeRequest("23.976:film").value();
    EXPECT_EQ(toFilm.For(film), std::nullopt);
    film.Rate = TFilmRate{25, 1, false};
    EXPECT_EQ(toFilm.For(film), (TRateChange{R23976, R25}));
    film.Rate = TFilmRate{2997, 100, false};  // offered as 29.970: NTSC's fraction
    EXPECT_EQ(toFilm.For(film), (TRateChange{R23976, R29970}));
    EXPECT_EQ(ParseRetimeRequest("25:24")->For(TFilmReading{}), (TRateChange{R25, R24}));
    EXPECT_EQ((TRateChange{R23976, R25}).Text(), "from 23.976 to 25");
}

TEST(Retime, ChangesAreReducedFractionsThatUndoEachOther)
{
    EXPECT_EQ(TRetime::Between(R23976, R25), (TRetime{960, 1001}));
    EXPECT_EQ(TRetime::Between(R25, R23976), (TRetime{1001, 960}));
    EXPECT_EQ(TRetime::Between(R25, R24), (TRetime{25, 24}));
    EXPECT_EQ(TRetime::Between(R29970, R30), (TRetime{1000, 1001}));
    EXPECT_TRUE(TRetime::Between(R25, R25).Identity());

    // 23.976 to 25, then 25 to 24, then 24 to 23.976: back where it began.
    const std::optional<TRetime> twice = TRetime::Between(R23976, R25).Then(TRetime::Between(R25, R24));
    ASSERT_TRUE(twice);
    EXPECT_EQ(*twice, (TRetime{1000, 1001}));
    const std::optional<TRetime> back = twice->Then(TRetime::Between(R24, R23976));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Identity());

    // Changes between odd rates, made again and again, end in a refusal,
    // never in an overflow.
    std::optional<TRetime> change = TRetime{};
    const TRetime odd = TRetime::Between(TRateFraction{999983, 1000}, TRateFraction{999979, 1000});
    int made = 0;
    while (change && made < 100) {
        change = change->Then(odd);
        ++made;
    }
    EXPECT_FALSE(change);
    EXPECT_GT(made, 2);
}

TEST(Retime, FramesRoundToTheNearestAnExactHalfToEven)
{
    const TRetime to25 = TRetime::Between(R23976, R25);  // 960/1001
    const TRetime to24 = TRetime::Between(R25, R24);     // 25/24
    const struct {
        double Frame;
        TRetime Change;
        double Retimed;
    } cases[] = {
        {1001, to25, 960},
        {100, to25, 96},    // 95.904
        {-50, to25, -48},   // -47.952
        {0, to25, 0},
        {12, to24, 12},     // 12.5: to the even 12
        {36, to24, 38},     // 37.5: to the even 38
        {13, to24, 14},     // 13.54
        {-12, to24, -12},   // -12.5: to the even -12
        {-36, to24, -38},   // -37.5: to the even -38
        {-1, to24, -1},     // not set
        {12.5, TRetime{}, 12.5},  // the identity changes nothing
        {12.25, to24, 13},  // a fraction: the same rounding on the product (12.76)
        // Beyond 2^31 and up to 2^53 whole frames stay exact.
        {4503599627370496, TRetime{3, 2}, 6755399441055744},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetimeFrame(c.Frame, c.Change), c.Retimed) << c.Frame << " by " << c.Change.Numerator << "/"
                                                             << c.Change.Denominator;
}

// A table re-timed again and again is always made from its import: the
// change back to the start gives the import's frames and times to the bit.
TEST(Retime, ReTimingBackGivesTheImportItself)
{
    TSubTable imported;
    const struct {
        double From, To;
        std::optional<double> FromMs, ToMs;
    } entries[] = {{1, 25, 42, 1001},    {26, -1, 1085, std::nullopt},     {-1, 40, std::nullopt, 1668},
                   {149999, 150023, 6256200, 6257201}, {7, 7, std::nullopt, std::nullopt}};
    for (const auto& entry : entries) {
        const int i = ++imported.Count;
        imported[i] = TSubLine(entry.From, entry.To, "line " + std::to_string(i), entry.FromMs, entry.ToMs);
    }
    imported.FileName = "film.srt";
    TRetime change;
    TSubTable shown;
    for (const TRetime step : {TRetime::Between(R23976, R25), TRetime::Between(R25, R30),
                               TRetime::Between(R30, R23976)}) {
        change = change.Then(step).value();
        RetimeTable(shown, imported, change);
    }
    EXPECT_TRUE(change.Identity());
    EXPECT_EQ(shown.Count, imported.Count);
    EXPECT_EQ(shown.FileName, "film.srt");
    for (int i = 1; i <= imported.Count; ++i) {
        EXPECT_EQ(shown[i].FromFrame, imported[i].FromFrame) << i;
        EXPECT_EQ(shown[i].ToFrame, imported[i].ToFrame) << i;
        EXPECT_EQ(shown[i].FromMs, imported[i].FromMs) << i;
        EXPECT_EQ(shown[i].ToMs, imported[i].ToMs) << i;
        EXPECT_EQ(shown[i].Text, imported[i].Text) << i;
    }
    // Half-way the frames and times did change, each set one by the factor
    // to the nearest whole, a half to the even one; none stays none.
    RetimeLine(shown[4], imported[4], TRetime::Between(R23976, R25));
    EXPECT_EQ(shown[4].FromFrame, 143855);  // 149999 * 960 / 1001 = 143855.18
    EXPECT_EQ(shown[4].ToFrame, 143878);    // 150023 * 960 / 1001 = 143878.20
    EXPECT_EQ(shown[4].FromMs, 5999952);    // 6256200 * 960 / 1001 = 5999952.05
    EXPECT_EQ(shown[4].ToMs, 6000912);      // 6257201 * 960 / 1001 = 6000912.05
    RetimeLine(shown[1], imported[1], TRetime::Between(R25, R24));
    EXPECT_EQ(shown[1].FromMs, 44);    // 42 * 25 / 24 = 43.75
    EXPECT_EQ(shown[1].ToMs, 1043);    // 1001 * 25 / 24 = 1042.71
    RetimeLine(shown[2], imported[2], TRetime{3, 2});
    EXPECT_EQ(shown[2].FromMs, 1628);  // 1085 * 3 / 2 = 1627.5, to even
    EXPECT_EQ(shown[2].ToMs, std::nullopt);

    // Written as SubRip, a re-timed table gives the new times, not the ones
    // read.
    TSubTable one;
    one.Count = 1;
    one[1] = TSubLine(25, 50, "Hi", 1000, 2000);
    RetimeTable(one, one, TRetime::Between(R23976, R25));
    TWriteReport report;
    const std::string srt = SubtitleText(TableSource(one, 25, TEncoding::Windows1250),
                                         {TOutputType::SubRip, false, false, false}, report);
    EXPECT_NE(srt.find("00:00:00,959 --> 00:00:01,918"), std::string::npos) << srt;  // 959.04, 1918.08
}

TEST(CheckAgainstFilm, ToleranceOfATenthOfAPercentAtItsEdges)
{
    const struct {
        std::int64_t Film;  // microseconds
        std::int64_t End;
        TFilmFit Fit;
    } cases[] = {
        {6000000000, 5000000000, TFilmFit::Inside},  // credits: a gap before the end is normal
        {6000000000, 6000000000, TFilmFit::Inside},
        {6000000000, 6006000000, TFilmFit::Inside},  // 0.1 % after
        {6000000000, 6006001000, TFilmFit::After},
        {60000000, 60060000, TFilmFit::Inside},
        {60000000, 60061000, TFilmFit::After},
        {1000000, -5000000, TFilmFit::Inside},  // a table of negative times only
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckAgainstFilm(static_cast<double>(c.End), c.Film).Fit, c.Fit) << c.End << " against " << c.Film;

    // Without the film's length or the subtitles' times there is nothing to say.
    EXPECT_EQ(CheckAgainstFilm(std::nullopt, 6000 * Second).Fit, TFilmFit::Unknown);
    EXPECT_EQ(CheckAgainstFilm(Seconds(7000), std::nullopt).Fit, TFilmFit::Unknown);
    EXPECT_EQ(FilmCheckText(CheckAgainstFilm(Seconds(7000), std::nullopt)), "");
    EXPECT_EQ(FilmCheckColumn(CheckAgainstFilm(Seconds(7000), std::nullopt)), "");
}

// Subtitles that end just where a change would bring them to the film's end
// (a millisecond earlier): each change the check can name is named, and
// never one that leaves them after the film.
TEST(CheckAgainstFilm, NamesTheChangeThatEndsClosestBelowTheFilmsEnd)
{
    const std::int64_t film = 6000 * Second;
    const TRateChange changes[] = {
        {R24, R25},       // 0.96
        {R23976, R25},    // 0.95904
        {R25, R29970},    // 0.834
        {R25, R30},       // 0.833
        {R24, R29970},    // 0.8008
        {R23976, R29970}, // 0.8, as 24 to 30: the first in order is named
        {R23976, R30},    // 0.7992
    };
    for (const TRateChange& change : changes) {
        const TRetime retime = change.Retime();
        const double end =
            static_cast<double>(film) * static_cast<double>(retime.Denominator) / static_cast<double>(retime.Numerator) -
            1000;
        const TFilmCheck check = CheckAgainstFilm(end, film);
        EXPECT_EQ(check.Fit, TFilmFit::After);
        ASSERT_TRUE(check.Change) << change.From.Text() << " to " << change.To.Text();
        EXPECT_EQ(*check.Change, change) << change.From.Text() << " to " << change.To.Text() << ": named "
                                         << check.Change->From.Text() << " to " << check.Change->To.Text();
        EXPECT_LE(check.ChangedEnd, static_cast<double>(film));
    }
    // A stray cue at 10:00:00: no change brings it inside.
    const TFilmCheck stray = CheckAgainstFilm(Seconds(36000), film);
    EXPECT_EQ(stray.Fit, TFilmFit::After);
    EXPECT_FALSE(stray.Change);
}

TEST(CheckAgainstFilm, Texts)
{
    // 1:46:28 against 1:42:10, the drift of 23.976 subtitles on a 25 film.
    const TFilmCheck drift = CheckAgainstFilm(Seconds(6388.2), 6130900000);
    EXPECT_EQ(FilmCheckText(drift), "The subtitles end 0:04:18 after the film (1:46:28 against 1:42:10). Changed "
                                    "from 23.976 to 25 fps they would end at 1:42:06.");
    EXPECT_EQ(FilmCheckColumn(drift), "fits from 23.976 to 25");

    const TFilmCheck stray = CheckAgainstFilm(Seconds(36000), 6130900000);
    EXPECT_EQ(FilmCheckText(stray), "The subtitles end 8:17:50 after the film (10:00:00 against 1:42:10).");
    EXPECT_EQ(FilmCheckColumn(stray), "ends 8:17:50 after");

    // Within one second the times show tenths, within one tenth milliseconds.
    EXPECT_EQ(FilmCheckText(CheckAgainstFilm(Seconds(16.68), 16 * Second)),
              "The subtitles end 0:00:00.6 after the film (0:00:16.6 against 0:00:16.0). Changed from 23.976 to 25 "
              "fps they would end at 0:00:15.9.");
    EXPECT_EQ(FilmCheckText(CheckAgainstFilm(2104900, 2100000)),
              "The subtitles end 0:00:00.004 after the film (0:00:02.104 against 0:00:02.100). Changed from 24 to 25 "
              "fps they would end at 0:00:02.020.");

    EXPECT_EQ(FilmCheckColumn(CheckAgainstFilm(Seconds(100), 6130900000)), "fits");
    EXPECT_EQ(FilmCheckText(CheckAgainstFilm(Seconds(100), 6130900000)), "");

    // A hostile file's cue at 10^300 frames is shown, capped, not overflowed.
    EXPECT_EQ(FilmCheckColumn(CheckAgainstFilm(1e300, Second)), "ends 9999999:59:59 after");
}

TEST(LastTime, LatestEndOrStartWhereThereIsNoEnd)
{
    TSubTable table;
    table[1] = {25, 50, "a"};
    table[2] = {100, std::nullopt, "no end"};   // its start counts
    table[3] = {75, 80, "earlier"};   // not in order: the latest counts
    table.Count = 3;
    EXPECT_EQ(LastTime(table, 25), 4 * Second);
    table[2].FromFrame = 10;
    EXPECT_EQ(LastTime(table, 25), 3200000);
    // A table without ends.
    table[1] = {25, std::nullopt, "a"};
    table[2] = {50, std::nullopt, "b"};
    table.Count = 2;
    EXPECT_EQ(LastTime(table, 25), 2 * Second);
    EXPECT_EQ(LastTime(table, 0), std::nullopt);
    // No times at all: nothing to hold against the film.
    table[1] = {-1, -1, "a"};
    table.Count = 1;
    EXPECT_EQ(LastTime(table, 25), std::nullopt);
}

// Subtitles made for a 23.976 release beside a 16 s film at 25: the last
// ends at frame 417 (16.68 s), 0.6 s after the film.
TEST(FitToFilm, ReTimesAsThePolicyAsksAndSaysSo)
{
    TFilmReading film;
    film.FilmName = "Film.mkv";
    film.Rate = TFilmRate{25, 1, false};
    film.Duration = 16 * Second;
    const auto table = [] {
        TSubTable lines;
        lines[1] = {25, 100, "first"};
        lines[2] = {400, 417, "last"};
        lines.Count = 2;
        return lines;
    };
    const struct {
        const char* Case;
        TRetimePolicy Policy;
        TFilmFit Fit;
        double LastEnd;
        const char* Column;
    } cases[] = {
        {"nothing asked", {}, TFilmFit::After, 417, "fits from 23.976 to 25"},
        {"where suggested", {std::nullopt, true}, TFilmFit::Inside, 400, "re-timed from 23.976 to 25"},
        {"always, to the film's rate", {ParseRetimeRequest("23.976:film"), false}, TFilmFit::Inside, 400,
         "re-timed from 23.976 to 25"},
        {"always, a change that does not fit", {ParseRetimeRequest("30:29.97"), true}, TFilmFit::After, 417,
         "re-timed from 30 to 29.97, fits from 23.976 to 25"},
    };
    for (const auto& c : cases) {
        TSubTable lines = table();
        const TFilmFitting fitting = FitToFilm(lines, 25, film, c.Policy);
        EXPECT_EQ(fitting.Check.Fit, c.Fit) << c.Case;
        EXPECT_EQ(lines[2].ToFrame, c.LastEnd) << c.Case;
        EXPECT_EQ(FilmFittingColumn(fitting), c.Column) << c.Case;
    }

    // A table of frames imported without a rate is taken at the film's.
    EXPECT_EQ(CheckTable(table(), 0, film).Fit, TFilmFit::After);

    // The film's rate asked for, and the film has none: nothing is changed.
    TSubTable lines = table();
    TFilmReading noRate = film;
    noRate.Rate.reset();
    const TFilmFitting missing = FitToFilm(lines, 25, noRate, {ParseRetimeRequest("23.976:film"), false});
    EXPECT_TRUE(missing.NoFilmRate);
    EXPECT_EQ(lines[2].ToFrame, 417);
    EXPECT_EQ(FilmFittingColumn(missing), "no film rate to re-time to");

    // A film without a length: nothing to say, nothing suggested.
    TFilmReading noLength = film;
    noLength.Duration.reset();
    lines = table();
    const TFilmFitting unknown = FitToFilm(lines, 25, noLength, {std::nullopt, true});
    EXPECT_EQ(unknown.Check.Fit, TFilmFit::Unknown);
    EXPECT_FALSE(unknown.Retimed);
    EXPECT_EQ(FilmFittingColumn(unknown), "");
}

TEST(FilmLengthText, CutToTheTenth)
{
    EXPECT_EQ(FilmLengthText(6130390000), "1:42:10.3");
    EXPECT_EQ(FilmLengthText(16016000), "0:00:16.0");
    EXPECT_EQ(FilmLengthText(0), "0:00:00.0");
    EXPECT_EQ(FilmLengthText(36000 * Second), "10:00:00.0");
}

}  // namespace
}  // namespace subtrak
