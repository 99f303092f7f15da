// Many files at once: 1000 SubRip files of 2500 subtitles, half with a film
// beside, converted by the run of "Convert many files" (its command, driven
// here without a window, guessing each file's encoding as the window does)
// and by subtrak-convert on the same folder, beside `cat` of the same files,
// the floor. The inputs are made at run time and checked before they are
// timed; every figure is the best of three runs.
//
//   batch_timing SUBTRAK_CONVERT FILMS_FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Inputs.h"
#include "charset/EncodingGuess.h"
#include "commands/BatchCommand.h"
#include "commands/Film.h"
#include "film/FilmReader.h"

namespace {

using namespace subtrak;
using TClock = std::chrono::steady_clock;

constexpr int Files = 1000;

class TQuietReport final : public TBatchReport {
public:
    void FileDone(std::size_t, const TBatchRow&) override {}
};

double BestOfThree(const std::function<void()>& run)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = TClock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(TClock::now() - start).count());
    }
    return best;
}

void Shell(const std::string& command)
{
    if (std::system(command.c_str()) == -1)
        std::fprintf(stderr, "cannot run: %s\n", command.c_str());
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: batch_timing SUBTRAK_CONVERT FILMS_FOLDER\n");
        return 2;
    }
    const std::string convert = argv[1];
    const std::filesystem::path films = argv[2];
    const std::string folder = bench::MakeTempFolder();
    const std::string text = bench::MakeInput(sfSubRip, bench::InputSubtitles);
    std::vector<std::string> names;
    for (int i = 1; i <= Files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Show.E%04d", i);
        std::ofstream(folder + "/" + name + ".en.srt", std::ios::binary) << text;
        if (i % 2 == 1)
            std::filesystem::copy_file(films / "r23976.mkv", folder + "/" + name + ".mkv");
        names.push_back(folder + "/" + name + ".en.srt");
    }
    const std::string list = "'" + folder + "'/*.srt";

    TFfmpegFilmReader reader;
    TQuietReport quiet;
    TRatePolicy fixed;
    fixed.FromFilm = false;
    fixed.Rate = 25;
    TRatePolicy film;
    film.Rate = 25;
    TOutputPolicy replace;
    replace.ReplaceExisting = true;

    // Checked before timed: every file converted, with its film's rate
    // where it has one, and the bytes subtrak-convert writes.
    const std::vector<TBatchRow> rows = RunBatchCommand(names, film, replace, quiet, reader, GuessedEncodingName);
    const auto saved = std::count_if(rows.begin(), rows.end(), [](const TBatchRow& row) {
        return row.Result == TBatchResult::Saved && row.Subtitles == bench::InputSubtitles;
    });
    const auto fromFilm = std::count_if(rows.begin(), rows.end(),
                                        [](const TBatchRow& row) { return row.Rate == "23.976 film"; });
    const std::string ownBytes = ReadAll(rows[0].Output);
    Shell("'" + convert + "' --fps film '" + names[0] + "' 2>/dev/null");
    if (saved != Files || fromFilm != Files / 2 || ownBytes.empty() || ReadAll(rows[0].Output) != ownBytes) {
        std::fprintf(stderr, "inputs not as expected: %ld saved, %ld from a film\n", static_cast<long>(saved),
                     static_cast<long>(fromFilm));
        return 1;
    }

    const double cat = BestOfThree([&] { Shell("cat " + list + " >/dev/null"); });
    const double cliPlain = BestOfThree([&] { Shell("'" + convert + "' --fps 25 '" + folder + "' 2>/dev/null"); });
    // The same work as the window's run: the report's encoding guess too.
    const double cliReport = BestOfThree([&] {
        Shell("'" + convert + "' --fps 25 --report /dev/null '" + folder + "' 2>/dev/null");
    });
    const double runFixed =
        BestOfThree([&] { RunBatchCommand(names, fixed, replace, quiet, reader, GuessedEncodingName); });
    const double runFilm = BestOfThree([&] { RunBatchCommand(names, film, replace, quiet, reader, GuessedEncodingName); });

    std::printf("%d files of %d subtitles (%zu KB each), %d with a film beside; best of 3, seconds\n", Files,
                bench::InputSubtitles, text.size() / 1024, Files / 2);
    std::printf("| run | time | ratio |\n|---|---|---|\n");
    std::printf("| cat of the files (floor) | %.3f | |\n", cat);
    std::printf("| subtrak-convert --fps 25 FOLDER | %.3f | %.2f x cat |\n", cliPlain, cliPlain / cat);
    std::printf("| subtrak-convert --fps 25 --report R.csv FOLDER | %.3f | %.2f x cat |\n", cliReport,
                cliReport / cat);
    std::printf("| window's run, one rate for every file | %.3f | %.2f x subtrak-convert with --report |\n",
                runFixed, runFixed / cliReport);
    std::printf("| window's run, film beside each file else 25 | %.3f | %.2f x subtrak-convert with --report |\n",
                runFilm, runFilm / cliReport);
    bench::RemoveFolder(folder);
    return 0;
}
