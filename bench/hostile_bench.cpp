// Hostile files, made at run time in a temporary folder (never committed):
//   - blank lines and lines the recognizer drops, 25 and 100 MB: the
//     recognizer reads on through them looking for a sample;
//   - one single line of 25 and 100 MB: a file whose lines end in a lone CR
//     (here each format's own small sample, CR-ended, over and over);
//   - a line of 12.5 and 50 MB full of line-break markers, tags, brace groups
//     and entities, as a text line of each format, so that every importer
//     cleans it.
// Each run happens in a child process so that its peak resident memory can
// be read with getrusage, apart from the other runs. Time should grow in
// proportion to the size (MB/s about equal for both sizes) and memory stay
// within a small multiple of the longest line:
//   peak_MB      peak resident memory of the run
//   base_MB      resident memory of the child before the run
//   line_MB      the longest line of the file
//   per_line     (peak_MB - base_MB) / line_MB
//   ok           1 when the recognizer or importer ended as expected
//
// Run: build-hostile/hostile_bench  (configure with -DSUBTRAK_BENCH=ON,
// Release). The files need some 400 MB in the temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "model/SubTable.h"
#include "model/MessageServices.h"
#include "recognize/Recognizer.h"

namespace {

using namespace subtrak;

constexpr std::int64_t MB = 1000 * 1000;

// ---- Files

class TScratch {
public:
    TScratch()
    {
        std::random_device random;
        Root = std::filesystem::temp_directory_path() / ("subtrak-hostile-" + std::to_string(random()));
        std::filesystem::create_directories(Root);
    }
    ~TScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    std::filesystem::path Root;
};

TScratch& Scratch()
{
    static TScratch scratch;
    return scratch;
}

struct TFile {
    std::string Path;
    std::int64_t Size = 0;
    std::int64_t LongestLine = 0;  // bytes of the longest line as read
};

// head, then body over and over until at least `bytes` are written, then
// tail; written in pieces so that the benchmark itself holds no big buffer.
// `lineOfBody` tells that the body's copies run together into one line.
TFile MakeFile(const std::string& name, std::string_view head, std::string_view body, std::string_view tail,
               std::int64_t bytes, bool lineOfBody)
{
    static std::map<std::string, TFile> made;
    if (const auto found = made.find(name); found != made.end())
        return found->second;

    TFile file;
    file.Path = (Scratch().Root / name).string();
    std::string chunk;
    while (chunk.size() < 1 << 20)
        chunk.append(body);
    std::ofstream out(file.Path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    std::int64_t written = static_cast<std::int64_t>(head.size());
    while (written < bytes) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += static_cast<std::int64_t>(chunk.size());
    }
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    written += static_cast<std::int64_t>(tail.size());
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.Path.c_str());
        std::exit(1);
    }
    file.Size = written;
    file.LongestLine = lineOfBody ? written - static_cast<std::int64_t>(head.size() + tail.size())
                                  : static_cast<std::int64_t>(body.size());
    made[name] = file;
    return file;
}

// ---- Runs in a child process

struct TChildReport {
    double Seconds = 0;
    long BaseKb = 0;
    long PeakKb = 0;
    bool Ok = false;
};

long ResidentKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

TChildReport RunInChild(const std::function<bool()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        std::abort();
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        ::close(channel[0]);
        TChildReport report;
        report.BaseKb = ResidentKb();
        const auto start = std::chrono::steady_clock::now();
        report.Ok = work();
        report.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        report.PeakKb = usage.ru_maxrss;
        (void)!::write(channel[1], &report, sizeof report);
        ::_exit(0);
    }
    ::close(channel[1]);
    TChildReport report;
    const bool got = ::read(channel[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the child run failed (status %d)\n", status);
        std::abort();
    }
    return report;
}

void Measure(benchmark::State& state, const TFile& file, const std::function<bool()>& work)
{
    TChildReport worst;
    bool ok = true;
    for (auto _ : state) {
        const TChildReport report = RunInChild(work);
        state.SetIterationTime(report.Seconds);
        worst.PeakKb = std::max(worst.PeakKb, report.PeakKb);
        worst.BaseKb = std::max(worst.BaseKb, report.BaseKb);
        ok = ok && report.Ok;
    }
    const double lineMb = static_cast<double>(file.LongestLine) / MB;
    const double peakMb = static_cast<double>(worst.PeakKb) * 1024 / MB;
    const double baseMb = static_cast<double>(worst.BaseKb) * 1024 / MB;
    state.SetBytesProcessed(state.iterations() * file.Size);
    state.counters["peak_MB"] = peakMb;
    state.counters["base_MB"] = baseMb;
    state.counters["line_MB"] = lineMb;
    if (lineMb >= 1)  // only telling for long lines
        state.counters["per_line"] = (peakMb - baseMb) / lineMb;
    state.counters["ok"] = ok ? 1 : 0;
}

// The recognizer finds nothing in these files; an importer runs to the end.
bool Recognizes(const TFile& file, TSubFormat expected)
{
    return RecognizeFormat(file.Path) == expected;
}

// The table every import here fills, the messages it shows going nowhere.
class TUnseenMessages final : public TMessageServices {
public:
    void SetStatusText(const std::string&) override {}
    bool ShowBox(const std::string&, const std::string&, TBoxKind) override { return false; }
};

TSubTable Table;

bool Imports(TImporter importer, const TFile& file)
{
    Table.Reset();
    TUnseenMessages unseen;
    TImportTarget target(Table, 25, unseen);
    return ImportFile(importer, file.Path, target);
}

// Every run is timed inside its child (the benchmark's own clock would count
// the fork), twice: the files are big enough for steady figures.
template <typename TFunction>
void Register(const std::string& name, TFunction function)
{
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
}

// ---- The files

struct TFormatSample {
    TSubFormat Code;
    const char* Head;     // what comes before the subtitle's text line
    const char* Tail;     // what comes after it
};

// One subtitle of each format whose text line is what stands between Head
// and Tail.
const TFormatSample Samples[] = {
    {sfAqTitle, "-->> 25\n", "\n"},
    {sfSubRip, "1\n00:00:01,000 --> 00:00:02,000\n", "\n"},
    {sfSubViewer, "[SUBTITLE]\n00:00:01.00,00:00:02.00\n", "\n"},
    {sfSsa, "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,", "\n"},
    {sfSami, "<SAMI><BODY>\n<SYNC Start=1000><P>\n", "\n</BODY>\n"},
    {sfTmPlayer, "00:00:01:", "\n"},
    {sfQtText, "{QTtext}\n[00:00:01.00]\n", "\n"},
    {sfRealText, "<window>\n<time begin=\"0:00:01.0\"/>\n", "\n</window>\n"},
    {sfJacoSub, "0:00:01.00 0:00:02.00 {D} ", "\n"},
};

// Markers, tags, brace groups and entities, and text between them; no piece
// that any format takes for a time, a tag it looks for or an end.
constexpr std::string_view MarkupPiece = "x<i>[br]{b}&amp;\\n</i> <br>&nbsp;[CR]{y:i}&quot;<<b>{{a}text ";

void RegisterRecognizerRuns()
{
    for (const std::int64_t mb : {25, 100}) {
        const std::string size = std::to_string(mb) + "MB";
        Register(("Recognize/blank_lines/" + size).c_str(), [mb](benchmark::State& state) {
            const TFile file = MakeFile("blank-" + std::to_string(mb), "", "\n", "", mb * MB, false);
            Measure(state, file, [&] { return Recognizes(file, sfUnrecognized); });
        });
        Register(("Recognize/dropped_lines/" + size).c_str(), [mb](benchmark::State& state) {
            // Comments and markup lines, all dropped from the sample.
            const TFile file = MakeFile("dropped-" + std::to_string(mb), "",
                                        ";comment\n#header\n<p class=x>\n[Section]\n\n", "", mb * MB, false);
            Measure(state, file, [&] { return Recognizes(file, sfUnrecognized); });
        });
        Register(("Recognize/single_line/" + size).c_str(), [mb](benchmark::State& state) {
            const TFile file =
                MakeFile("cr-srt-" + std::to_string(mb), "", "1\r00:00:01,000 --> 00:00:02,000\rHello\r\r", "",
                         mb * MB, true);
            Measure(state, file, [&] { return Recognizes(file, sfUnrecognized); });
        });
    }
}

void RegisterImporterRuns()
{
    for (const TFormatSample& sample : Samples) {
        const TFormatInfo* format = FindFormat(sample.Code);
        const std::string name = format->Name;
        const TImporter importer = format->Import;

        Register(("Import/blank_lines/" + name + "/100MB").c_str(),
                                     [importer](benchmark::State& state) {
                                         const TFile file = MakeFile("blank-100", "", "\n", "", 100 * MB, false);
                                         Measure(state, file, [&] { return Imports(importer, file); });
                                     });

        // The format's sample with every line end a lone CR, over and over:
        // one line of the whole file. What an importer makes of it differs
        // (one huge text, or a format error showing the line); it must end.
        std::string crSample = std::string(sample.Head) + "Hello world" + sample.Tail;
        for (char& c : crSample)
            if (c == '\n')
                c = '\r';
        for (const std::int64_t mb : {25, 100}) {
            Register(
                ("Import/single_line/" + name + "/" + std::to_string(mb) + "MB").c_str(),
                [importer, crSample, mb, code = sample.Code](benchmark::State& state) {
                    const TFile file = MakeFile("cr-" + std::to_string(code) + "-" + std::to_string(mb), "",
                                                crSample, "", mb * MB, true);
                    Measure(state, file, [&] {
                        Imports(importer, file);
                        return true;  // either outcome is fine: it ended
                    });
                });
        }

        for (const std::int64_t tenths : {125, 500}) {
            const std::string size = std::to_string(tenths / 10) + (tenths % 10 ? ".5" : "") + "MB";
            Register(
                ("Import/markup_line/" + name + "/" + size).c_str(),
                [importer, sample, tenths](benchmark::State& state) {
                    const TFile file =
                        MakeFile("markup-" + std::to_string(sample.Code) + "-" + std::to_string(tenths), sample.Head,
                                 MarkupPiece, sample.Tail, tenths * MB / 10, true);
                    Measure(state, file, [&] { return Imports(importer, file) && Table.Count == 1; });
                });
        }
    }
}

const bool Registered = [] {
    RegisterRecognizerRuns();
    RegisterImporterRuns();
    return true;
}();

}  // namespace
