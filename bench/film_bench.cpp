// Reading a film's frame rate, and what it adds to an import.
//
// The films are the one-second fixtures at 24000/1001 (tests/fixtures/films),
// each made 4 GB by a hole after its last byte: a sparse file that costs no
// disk, whose size is what a demuxer sees, so that a reading which walked
// or searched the file would show here. Each is checked to give 24000/1001
// before it is timed. The goal is at most 50 ms a reading.
//
// The import is the SubRip file of 2500 subtitles (bench/Inputs.h) through
// the import command as a run without windows makes it (TWindowlessServices),
// at 25 fps or the film's rate:
//   NoLookup    no film looked for (the console given --fps), the floor
//   NoFilm      the folder listed, no film in it
//   FilmBeside  the 4 GB mkv beside the subtitles, read
// The goal: FilmBeside within 1.2 times NoFilm.
//
// CheckAgainstFilm is what an import with a film beside it does after the
// import: the last time of 2500 subtitles held against the film's length
// (read with its rate, from the header already read), the change that fits
// found among the common rates and put in words. The subtitles end after
// the film, so every step runs; checked before it is timed. The goal: under
// 1 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Inputs.h"
#include "commands/FilmCheck.h"
#include "commands/Film.h"
#include "commands/ImportCommand.h"
#include "commands/WindowlessServices.h"
#include "film/FilmReader.h"
#include "model/SubTable.h"

namespace {

using namespace subtrak;
using namespace subtrak::bench;

constexpr std::uintmax_t FilmBytes = std::uintmax_t{4} << 30;

void Fail(const std::string& problem)
{
    std::fprintf(stderr, "film_bench: %s\n", problem.c_str());
    std::exit(1);
}

struct TFilms {
    std::string Folder = MakeTempFolder();
    std::string WithFilm = Folder + "/with";
    std::string WithoutFilm = Folder + "/without";
    TFfmpegFilmReader Reader;

    TFilms()
    {
        std::filesystem::create_directory(WithFilm);
        std::filesystem::create_directory(WithoutFilm);
        for (const char* extension : {"mkv", "mp4", "avi"}) {
            const std::string film = Film(extension);
            std::filesystem::copy_file(std::string(SUBTRAK_FIXTURES) + "/films/r23976." + extension, film);
            std::filesystem::resize_file(film, FilmBytes);
            const TFilmReading reading = Reader.ReadFilm(film);
            if (!reading.Rate || reading.Rate->Numerator != 24000 || reading.Rate->Denominator != 1001)
                Fail(film + ": not read as 24000/1001: " + reading.Reason);
        }
        const std::string subtitles = MakeInput(sfSubRip, InputSubtitles);
        for (const std::string& folder : {WithFilm, WithoutFilm}) {
            std::FILE* file = std::fopen((folder + "/film.en.srt").c_str(), "wb");
            if (!file || std::fwrite(subtitles.data(), 1, subtitles.size(), file) != subtitles.size() ||
                std::fclose(file) != 0)
                Fail("cannot write " + folder + "/film.en.srt");
        }
    }
    ~TFilms()
    {
        RemoveFolder(Folder);
    }
    TFilms(const TFilms&) = delete;
    TFilms& operator=(const TFilms&) = delete;

    std::string Film(const char* extension) const { return WithFilm + "/film." + extension; }
};

TFilms& Films()
{
    static TFilms films;
    return films;
}

void ReadFilm4GB(benchmark::State& state, const char* extension)
{
    TFilms& films = Films();
    const std::string film = films.Film(extension);
    for (auto _ : state) {
        const TFilmReading reading = films.Reader.ReadFilm(film);
        benchmark::DoNotOptimize(reading.Rate);
    }
}
BENCHMARK_CAPTURE(ReadFilm4GB, mkv, "mkv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFilm4GB, mp4, "mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadFilm4GB, avi, "avi")->Unit(benchmark::kMillisecond);

enum class TImportCase { NoLookup, NoFilm, FilmBeside };

void ImportSubRip(benchmark::State& state, TImportCase which)
{
    TFilms& films = Films();
    TRatePolicy policy;
    policy.FromFilm = which != TImportCase::NoLookup;
    policy.Rate = InputFps;
    const std::string subtitles =
        (which == TImportCase::FilmBeside ? films.WithFilm : films.WithoutFilm) + "/film.en.srt";
    const TRateSource expected = which == TImportCase::FilmBeside ? TRateSource::Film
                                 : which == TImportCase::NoFilm   ? TRateSource::Fallback
                                                                  : TRateSource::Typed;
    TUnseenMessages unseen;
    for (auto _ : state) {
        TWindowlessServices services(unseen, policy);
        const TImportResult result = RunImportCommandOn(subtitles, {services, films.Reader}, SubLines, Fps);
        if (result.Outcome != TImportOutcome::Imported || SubLineCount != InputSubtitles)
            Fail("the import of " + subtitles + " failed");
        if (result.RateFrom != expected)
            Fail("the film was not offered as it should be");
    }
}
BENCHMARK_CAPTURE(ImportSubRip, NoLookup, TImportCase::NoLookup)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportSubRip, NoFilm, TImportCase::NoFilm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportSubRip, FilmBeside, TImportCase::FilmBeside)->Unit(benchmark::kMillisecond);

void CheckAgainstFilm(benchmark::State& state)
{
    // 2500 subtitles of 4 s, one every 6 s, at 25 fps: the last ends at
    // 4:09:58; the film is 23.976 / 25 of that, as a 25 fps release of a
    // film the subtitles were made for at 23.976.
    TSubTable table;
    table.Count = InputSubtitles;
    for (int i = 1; i <= InputSubtitles; ++i) {
        table[i].FromFrame = (i - 1) * 150 + 25;
        table[i].ToFrame = table[i].FromFrame + 100;
        table[i].Text = "Line " + std::to_string(i);
    }
    const std::int64_t film = (InputSubtitles - 1) * 6000000LL * 24000 / 25025 + 4000000;
    const TFilmCheck first = subtrak::CheckAgainstFilm(LastTime(table, InputFps), film);
    if (first.Fit != TFilmFit::After || !first.Change || FilmCheckText(first).empty())
        Fail("the check did not find the subtitles after the film with a change that fits");
    for (auto _ : state) {
        const TFilmCheck check = subtrak::CheckAgainstFilm(LastTime(table, InputFps), film);
        std::string text = FilmCheckText(check);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(CheckAgainstFilm)->Unit(benchmark::kMicrosecond);

}  // namespace
