// The film beside the subtitles: which file it is, the rate FFmpeg reads
// from it (tests/fixtures/films, made by scripts/make-film-fixtures.sh), the
// rate offered for it, and how the import command asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "TestSupport.h"
#include "commands/Film.h"
#include "commands/ImportCommand.h"
#include "convert/TimeCode.h"
#include "film/FilmReader.h"
#include "model/Paths.h"
#include "model/SubTable.h"

namespace subtrak {
namespace {

using testing::TScriptedServices;
using testing::TTempDir;

const std::string Films = std::string(SUBTRAK_FIXTURES) + "/films/";

std::string FixtureBytes(const std::string& name)
{
    return testing::ReadFile(Films + name);
}

TEST(ChooseFilm, NameRule)
{
    const struct {
        const char* Subtitle;
        std::vector<std::string> Names;
        const char* Film;
    } cases[] = {
        // The film's name is the subtitles' name, or a prefix of it up to a ".".
        {"Film.2009.720p.srt", {"Film.2009.720p.mkv"}, "Film.2009.720p.mkv"},
        {"Film.2009.720p.en.srt", {"Film.2009.720p.mkv"}, "Film.2009.720p.mkv"},
        {"Film.2009.720p.eng.forced.srt", {"Film.2009.720p.mkv"}, "Film.2009.720p.mkv"},
        {"Film.srt", {"Film.2009.720p.mkv"}, ""},  // the film's name is longer
        {"Filmy.srt", {"Film.mkv"}, ""},            // a prefix not ended by "."
        {"Film", {"Film.mkv"}, "Film.mkv"},         // subtitles without an extension
        // Only the film extensions, in any letter case; the name's own case counts.
        {"Film.srt", {"Film.MKV"}, "Film.MKV"},
        {"Film.srt", {"Film.Ts"}, "Film.Ts"},
        {"Film.srt", {"film.mkv"}, ""},
        {"Film.srt", {"Film.txt", "Film.sub", "Film.mkv.part", "Film.nfo", "Film"}, ""},
        {"Film.srt", {".mkv"}, ""},
        // The longest name wins; among equals the first in byte order.
        {"Film.2009.en.srt", {"Film.mkv", "Film.2009.en.mkv", "Film.2009.mkv"}, "Film.2009.en.mkv"},
        {"Film.srt", {"Film.mp4", "Film.avi", "Film.mkv"}, "Film.avi"},
        {"Film.srt", {"Film.mkv", "Film.MKV"}, "Film.MKV"},
        // A subtitle file named like a film is not its own film.
        {"Film.ts", {"Film.ts", "Film.mkv"}, "Film.mkv"},
        // Names are bytes: UTF-8 compares as it stands.
        {"\xC5\xBDluto\xC5\xA5.cs.srt", {"\xC5\xBDluto\xC5\xA5.mkv"}, "\xC5\xBDluto\xC5\xA5.mkv"},
        {"Film.srt", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFilm(c.Subtitle, c.Names), c.Film) << c.Subtitle;

    for (std::string_view extension : FilmExtensions)
        EXPECT_EQ(ChooseFilm("a.en.srt", {"a." + std::string(extension)}), "a." + std::string(extension));
}

// Only the folder is listed: a folder or a FIFO named like a film is passed
// over, since opening a FIFO would wait for a writer.
TEST(FindFilmBeside, TakesOnlyRegularFiles)
{
    const TTempDir dir;
    const std::string subtitles = dir.Write("Film.en.srt", "");
    EXPECT_EQ(FindFilmBeside(subtitles), "");

    std::filesystem::create_directory(dir.Path() / "Film.en.mkv");
#ifdef __linux__
    ASSERT_EQ(::mkfifo((dir.Path() / "Film.en.avi").c_str(), 0600), 0);
#endif
    EXPECT_EQ(FindFilmBeside(subtitles), "");

    const std::string film = dir.Write("Film.mp4", "");
    EXPECT_EQ(FindFilmBeside(subtitles), film);
}

// A run over many files lists each folder once: every folder keeps its own
// films, and the listing lasts as long as the run keeps it.
TEST(FindFilmBeside, ListsEachFolderOnceDuringARun)
{
    const TTempDir dir;
    std::filesystem::create_directory(dir.Path() / "a");
    std::filesystem::create_directory(dir.Path() / "b");
    const std::string inA = dir.Write("a/Film.en.srt", "");
    const std::string inB = dir.Write("b/Film.en.srt", "");
    const std::string filmA = dir.Write("a/Film.mkv", "");
    const std::string filmB = dir.Write("b/Film.en.avi", "");
    std::string late;
    {
        TFolderListings listings;
        EXPECT_EQ(FindFilmBeside(inA, &listings), filmA);
        EXPECT_EQ(FindFilmBeside(inB, &listings), filmB);
        late = dir.Write("a/Film.en.mp4", "");
        EXPECT_EQ(FindFilmBeside(inA, &listings), filmA);
    }
    EXPECT_EQ(FindFilmBeside(inA), late);
}

TEST(OfferedRate, StandardRateWithinHalfAThousandthElseThreeDecimals)
{
    const struct {
        int Numerator;
        int Denominator;
        const char* Offered;
    } cases[] = {
        {24000, 1001, "23.976"}, {23976, 1000, "23.976"},   {239764, 10000, "23.976"}, {23977, 1000, "23.977"},
        {24, 1, "24.000"},       {240004, 10000, "24.000"}, {24001, 1000, "24.001"},   {25, 1, "25.000"},
        {30000, 1001, "29.970"}, {30, 1, "30.000"},         {50, 1, "50.000"},         {60000, 1001, "59.940"},
        {25, 2, "12.500"},       {1000, 1, "1000.000"},     {1, 1000, "0.001"},        {1, 3000, "0.000"},
        // Rounded as the rate's double is: 12.5015 is 12.50150000...01 there
        // and 12.5025 is 12.50249999...95.
        {25003, 2000, "12.502"}, {25005, 2000, "12.502"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Numerator) + "/" + std::to_string(c.Denominator));
        const TOfferedRate offered = OfferedRate(TFilmRate{c.Numerator, c.Denominator, false});
        EXPECT_EQ(offered.Text(), c.Offered);
        // The console takes the number, the dialog reads the text: one rate.
        const TParsedReal read = ParseFrameRate(offered.Text());
        EXPECT_EQ(read.ErrorPosition, 0);
        EXPECT_EQ(offered.Value(), read.Value);
    }
}

TEST(FilmLine, TellsWhereTheRateComesFrom)
{
    TFilmReading film;
    EXPECT_EQ(FilmLine(film), "No film found beside the subtitles");
    film.FilmName = "Film.2009.720p.mkv";
    film.Reason = "not a film";
    EXPECT_EQ(FilmLine(film), "Film: Film.2009.720p.mkv: not a film");
    film.Rate = TFilmRate{24000, 1001, false};
    EXPECT_EQ(FilmLine(film), "Film: Film.2009.720p.mkv, 23.976 frames per second");
    film.Rate->Variable = true;
    EXPECT_EQ(FilmLine(film), "Film: Film.2009.720p.mkv, 23.976 frames per second (variable)");
}

struct TFilmCase {
    const char* Name;
    int Numerator;  // 0: no rate, for Reason
    int Denominator;
    bool Variable;
    const char* Reason;
    std::int64_t Length = -1;  // the film's length in microseconds; -1: none
};

const TFilmCase FilmCases[] = {
    {"r23976.mkv", 24000, 1001, false, "", 1001000},
    {"r23976.mp4", 24000, 1001, false, "", 1001000},
    {"r23976.avi", 24000, 1001, false, "", 1001000},
    {"r25.mkv", 25, 1, false, "", 1000000},
    {"r25.mp4", 25, 1, false, "", 1000000},
    {"r25.avi", 25, 1, false, "", 1000000},
    {"r25.ts", 25, 1, false, "", 1000000},  // no rate in the header: read from the packets
    {"r23976-16s.mkv", 24000, 1001, false, "", 16016000},
    {"r25-16s.mkv", 25, 1, false, "", 16000000},
    // A program stream's packets do not fall on frames: the rate comes from
    // the MPEG-2 video's own sequence header.
    // Its length is what its time stamps span: the one frame of it that
    // FFmpeg's muxer kept.
    {"r25.vob", 25, 1, false, "", 40000},
    {"r29970.mkv", 30000, 1001, false, "", 1001000},
    {"r29970.mp4", 30000, 1001, false, "", 1001000},
    {"r29970.avi", 30000, 1001, false, "", 1001000},
    {"r50.mkv", 50, 1, false, "", 1000000},
    {"r50.mp4", 50, 1, false, "", 1000000},
    {"r50.avi", 50, 1, false, "", 1000000},
    // Frames 40 ms apart, then 20 ms: MP4 keeps each frame's duration, so
    // its average (38 frames in 0.981 s) and its base rate (50) differ.
    {"variable.mp4", 38000, 981, true, "", 981000},
    // Matroska without a default duration gives only the base rate of the
    // time stamps, AVI has a single rate per stream: neither can tell.
    {"variable.mkv", 50, 1, false, "", 981000},
    {"variable.avi", 100, 1, false, "", 990000},
    // Cut among the frames, the header still tells the rate and the length.
    {"truncated.mkv", 25, 1, false, "", 1000000},
    // Written through a pipe, a Matroska file has no length in its header.
    {"nolength.mkv", 25, 1, false, ""},
    // Cut before the index at its end, the file is no film.
    {"truncated.mp4", 0, 0, false, "not a film"},
    {"audio.mkv", 0, 0, false, "no video stream"},
    {"cover.mp4", 0, 0, false, "no video stream"},  // a cover picture is no video
    {"text.mkv", 0, 0, false, "not a film"},
    // A playlist and a concat list would make FFmpeg open the files they name.
    {"playlist.avi", 0, 0, false, "not a film"},
    {"concat.avi", 0, 0, false, "not a film"},
};

void ExpectReading(const TFilmReading& film, const TFilmCase& c)
{
    if (c.Numerator == 0) {
        EXPECT_FALSE(film.Rate) << c.Name;
        EXPECT_EQ(film.Reason, c.Reason) << c.Name;
        return;
    }
    EXPECT_EQ(film.Duration.value_or(-1), c.Length) << c.Name;
    ASSERT_TRUE(film.Rate) << c.Name << ": " << film.Reason;
    EXPECT_EQ(film.Rate->Numerator, c.Numerator) << c.Name;
    EXPECT_EQ(film.Rate->Denominator, c.Denominator) << c.Name;
    EXPECT_EQ(film.Rate->Variable, c.Variable) << c.Name;
}

TEST(FfmpegFilmReader, ReadsEachKindOfFilm)
{
    TFfmpegFilmReader reader;
    for (const TFilmCase& c : FilmCases) {
        const TFilmReading film = reader.ReadFilm(Films + c.Name);
        EXPECT_EQ(film.FilmName, c.Name);
        ExpectReading(film, c);
    }
}

// The fuzz target reads from memory: it must see what a file gives.
TEST(FfmpegFilmReader, MemoryReadsAsTheFileDoes)
{
    for (const TFilmCase& c : FilmCases) {
        const std::string bytes = FixtureBytes(c.Name);
        ASSERT_FALSE(bytes.empty()) << c.Name;
        const TFilmReading film = ReadFilmFromMemory(bytes, c.Name);
        EXPECT_EQ(film.FilmName, c.Name);
        ExpectReading(film, c);
    }
    EXPECT_EQ(ReadFilmFromMemory("", "empty.mkv").Reason, "not a film");
}

TEST(FfmpegFilmReader, FilesThatCannotBeFilms)
{
    TFfmpegFilmReader reader;
    const TTempDir dir;
    EXPECT_EQ(reader.ReadFilm(testing::NameOf(dir.Path() / "missing.mkv")).Reason, "cannot be opened");
    EXPECT_EQ(reader.ReadFilm(dir.Write("empty.mkv", "")).Reason, "not a film");
    const TFilmReading folder = reader.ReadFilm(testing::NameOf(dir.Path()));
    EXPECT_FALSE(folder.Rate);
#ifdef __linux__
    // A FIFO without a writer: refused at once instead of waited on.
    const std::filesystem::path fifo = dir.Path() / "fifo.mkv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(reader.ReadFilm(fifo.string()).Reason, "not a film");
#endif
}

// The playlist and the concat list name r25.mkv beside them: the reading
// must not open it (nor anything else). The system tells every opening of
// the file to a watch on it.
#ifdef __linux__
TEST(FfmpegFilmReader, ListsNamingOtherFilesOpenNothing)
{
    const TTempDir dir;
    const std::string target = dir.Write("r25.mkv", FixtureBytes("r25.mkv"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, target.c_str(), IN_OPEN | IN_ACCESS), 0);

    TFfmpegFilmReader reader;
    for (const char* list : {"playlist.avi", "concat.avi"}) {
        const TFilmReading film = reader.ReadFilm(dir.Write(list, FixtureBytes(list)));
        EXPECT_FALSE(film.Rate) << list;
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << list << " opened the file it names";
    }
    // The watch itself works: reading the film directly is seen.
    EXPECT_TRUE(reader.ReadFilm(target).Rate);
    char events[4096];
    EXPECT_GT(::read(watch, events, sizeof events), 0);
    ::close(watch);
}
#endif

// A reader that hands out one reading and counts what it was asked.
class TFakeFilmReader final : public TFilmReader {
public:
    TFakeFilmReader() { SetFilmReader(this); }
    ~TFakeFilmReader() override { SetFilmReader(nullptr); }
    TFilmReading ReadFilm(const std::string& fileName) override
    {
        Asked.push_back(fileName);
        TFilmReading film = Reading;
        film.FilmName = std::string(NamePart(fileName));
        return film;
    }
    TFilmReading Reading;
    std::vector<std::string> Asked;
};

const char* const SubRipFile = "1\n00:00:01,000 --> 00:00:03,000\nHello\n";

class FilmImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSubLines();
        Fps = 0;
        Films.Reading.Rate = TFilmRate{24000, 1001, false};
    }
    TTempDir Dir;
    TScriptedServices Ui;
    TFakeFilmReader Films;
};

// Read once per import, before the dialog first shows; the dialog's text
// decides the rate, also when it comes back after a wrong entry.
TEST_F(FilmImport, FilmIsReadOnceBeforeTheDialog)
{
    Ui.WantsFilms = true;
    const std::string subtitles = Dir.Write("Film.en.srt", SubRipFile);
    const std::string film = Dir.Write("Film.mkv", "");
    Ui.FpsTexts = {"abc", "23.976"};
    EXPECT_EQ(RunImportCommandOn(subtitles).Outcome, TImportOutcome::Imported);
    EXPECT_EQ(Films.Asked, std::vector<std::string>{film});
    ASSERT_EQ(Ui.FilmOffers.size(), 1u);
    EXPECT_EQ(Ui.FpsDialogsBeforeFirstOffer, 0);
    EXPECT_EQ(Ui.FilmOffers[0].FilmName, "Film.mkv");
    EXPECT_EQ(Ui.FpsDialogShown, 2);
    EXPECT_EQ(Ui.Status, "Import confirmed and successfully done (23.976 fps).");
}

TEST_F(FilmImport, NoFilmBesideIsOfferedAsNone)
{
    Ui.WantsFilms = true;
    Ui.FpsTexts = {"25"};
    EXPECT_EQ(RunImportCommandOn(Dir.Write("Film.srt", SubRipFile)).Outcome, TImportOutcome::Imported);
    EXPECT_TRUE(Films.Asked.empty());
    ASSERT_EQ(Ui.FilmOffers.size(), 1u);
    EXPECT_EQ(Ui.FilmOffers[0].FilmName, "");
}

// A program that was given its rate, and a format without times, read no
// film.
TEST_F(FilmImport, NoFilmIsReadWhereNoRateIsAsked)
{
    Dir.Write("Film.mkv", "");
    Ui.FpsTexts = {"25"};
    EXPECT_EQ(RunImportCommandOn(Dir.Write("Film.srt", SubRipFile)).Outcome, TImportOutcome::Imported);
    Ui.WantsFilms = true;
    EXPECT_EQ(RunImportCommandOn(Dir.Write("Film.aqt", "-->> 1\nHello\n\n-->> 50\n")).Outcome,
              TImportOutcome::Imported);
    EXPECT_TRUE(Films.Asked.empty());
    EXPECT_TRUE(Ui.FilmOffers.empty());
}

}  // namespace
}  // namespace subtrak
