// The core on realistic inputs: for each input format a file of 2500
// subtitles (bench/Inputs.h), recognised and imported, beside a plain read of
// the same file into memory, the floor any importer stands on. The writer
// runs on the table of the SubRip import. The 20 MB SubRip file shows what
// does not grow with the file: the import stops at the table's 2500
// subtitles and the recognizer at its 50 sampled lines, while the line
// reader (and the recognizer's decision, run over every line) is measured
// over all of it.
//
// The UTF-16 twins of the SubRip files show the cost of decoding: a UTF-16
// file is imported like its 8-bit twin, and the line reader decodes the
// whole 20 MB file's twin (some 40 MB) beside reading the 8-bit one.
//
// The damaged SubRip file (one block in the middle lost its number) is read
// twice: by blocks up to the damage, then again by its time lines. Its
// import should take less than twice the undamaged file's.
//
// The guess of the texts' encoding that the window program adds to every
// import (uchardet over all the table's texts) is timed on the SubRip
// table, alone and together with the import it follows. Goal: at most 10 %
// of the import's time.
//
// The three writers run on the same table: MicroDVD as saved by default
// (the texts' bytes kept), SubRip and WebVTT (the texts decoded from
// Windows-1250 into UTF-8, every end filled). Goal: each within 1.2x of
// the MicroDVD writer (bench/compare.sh goals prints the ratios).
//
// Every benchmark reports bytes per second: of the input file, or of the
// text written for the writers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Inputs.h"
#include "charset/EncodingGuess.h"
#include "importers/Formats.h"
#include "importers/ImporterFrame.h"
#include "export/MicroDvdWriter.h"
#include "export/SubtitleWriter.h"
#include "model/SubTable.h"
#include "model/TextLines.h"
#include "recognize/Recognizer.h"

namespace {

using namespace subtrak;
using namespace subtrak::bench;

// The inputs, written once into a private folder that goes at exit. A file
// that is not recognised as its format or does not import fully would make
// every figure meaningless: the program stops.
struct TInputs {
    std::string Folder;
    std::vector<TInputFile> Files;

    TInputs() : Folder(MakeTempFolder()), Files(WriteInputs(Folder))
    {
        for (const TInputFile& file : Files) {
            const std::string problem = CheckInput(file);
            if (!problem.empty()) {
                std::fprintf(stderr, "core_bench: %s\n", problem.c_str());
                RemoveFolder(Folder);
                std::exit(1);
            }
        }
    }
    ~TInputs() { RemoveFolder(Folder); }
    TInputs(const TInputs&) = delete;
    TInputs& operator=(const TInputs&) = delete;

    const TInputFile& Named(const std::string& name) const
    {
        for (const TInputFile& file : Files)
            if (file.Name == name)
                return file;
        std::fprintf(stderr, "core_bench: no input named %s\n", name.c_str());
        std::exit(1);
    }
};

const TInputs& Inputs()
{
    static const TInputs inputs;
    return inputs;
}

void SetBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The floor: open, read the whole file into memory, close.
std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

void ReadFile(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    for (auto _ : state) {
        std::string bytes = ReadWholeFile(file.Path);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, file.Bytes);
}

void Recognize(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    for (auto _ : state) {
        const TSubFormat format = RecognizeFormat(file.Path);
        if (format != file.Format)
            state.SkipWithError("not recognised as its format");
        benchmark::DoNotOptimize(format);
    }
    if (file.Name != "large")  // it reads only the beginning of that one
        SetBytes(state, file.Bytes);
}

// What the import command does after recognition: reset, then import.
void Import(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    const TImporter import = FindFormat(file.Format)->Import;
    Fps = InputFps;
    for (auto _ : state) {
        ResetSubLines();
        if (!ImportFile(import, file.Path) || SubLineCount != file.Subtitles)
            state.SkipWithError("import failed");
    }
    if (file.Name != "large")  // it stops at the table's 2500 subtitles
        SetBytes(state, file.Bytes);
}

// The whole conversion of subtrak-convert without the process around it:
// recognise, reset, import, write the MicroDVD file.
void Convert(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    const TImporter import = FindFormat(file.Format)->Import;
    const std::string output = Inputs().Folder + "/" + name + ".mDVD";
    Fps = InputFps;
    for (auto _ : state) {
        if (RecognizeFormat(file.Path) != file.Format)
            state.SkipWithError("not recognised as its format");
        ResetSubLines();
        if (!ImportFile(import, file.Path) || !WriteMicroDvd(SubLines, output))
            state.SkipWithError("conversion failed");
    }
    SetBytes(state, file.Bytes);
}

// The writer on the table of the SubRip import.
void FillTable()
{
    Fps = InputFps;
    ResetSubLines();
    if (!ImportFile(ImportSubRip, Inputs().Named("subrip").Path))
        std::abort();
}

void BM_MicroDvdText(benchmark::State& state)
{
    FillTable();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = MicroDvdText(SubLines);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state, bytes);
}

void BM_WriteMicroDvd(benchmark::State& state)
{
    FillTable();
    const std::string output = Inputs().Folder + "/table.mDVD";
    for (auto _ : state) {
        if (!WriteMicroDvd(SubLines, output))
            state.SkipWithError("write failed");
    }
    SetBytes(state, MicroDvdText(SubLines).size());
}

// Each writer's bytes, then the same written to a file, on the SubRip table.
void WriteAs(benchmark::State& state, TOutputType type, bool toFile)
{
    FillTable();
    const TWriteSource source = TableSource(SubLines, InputFps, TEncoding::Windows1250);
    TWriteOptions options;
    options.Type = type;
    const std::string output = Inputs().Folder + "/table" + OutputExtension(type);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TWriteReport report;
        if (toFile) {
            if (!WriteSubtitles(output, source, options, report))
                state.SkipWithError("write failed");
        } else {
            const std::string text = SubtitleText(source, options, report);
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        }
    }
    TWriteReport report;
    SetBytes(state, toFile ? SubtitleText(source, options, report).size() : bytes);
}

// The guess on the table of the SubRip import (Czech in Windows-1250: every
// text goes to uchardet), and the import followed by it, as the window
// program runs them.
void BM_GuessEncoding_subrip(benchmark::State& state)
{
    FillTable();
    for (auto _ : state) {
        const TEncoding encoding = GuessEncoding(SubLines, SubLineCount);
        if (encoding != TEncoding::Windows1250)
            state.SkipWithError("not guessed as Windows-1250");
        benchmark::DoNotOptimize(encoding);
    }
    SetBytes(state, Inputs().Named("subrip").Bytes);
}

void BM_ImportAndGuess_subrip(benchmark::State& state)
{
    const TInputFile& file = Inputs().Named("subrip");
    Fps = InputFps;
    for (auto _ : state) {
        ResetSubLines();
        if (!ImportFile(ImportSubRip, file.Path) || SubLineCount != file.Subtitles)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(GuessEncoding(SubLines, SubLineCount));
    }
    SetBytes(state, file.Bytes);
}

// The line reader over the whole 20 MB file, from the file and from memory
// (the splitting alone).
void ReadLines(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    std::string line;
    for (auto _ : state) {
        TTextReader reader;
        if (!reader.Open(file.Path))
            state.SkipWithError("open failed");
        std::size_t lines = 0;
        while (!reader.Eof() && reader.ReadLine(line))
            ++lines;
        reader.Close();
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state, file.Bytes);
}

void ReadLinesMemory(benchmark::State& state, const std::string& name)
{
    const TInputFile& file = Inputs().Named(name);
    const std::string bytes = ReadWholeFile(file.Path);
    std::string line;
    for (auto _ : state) {
        TTextReader reader;
        reader.OpenMemory(bytes);
        std::size_t lines = 0;
        while (!reader.Eof() && reader.ReadLine(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state, file.Bytes);
}

// The recognizer's decision over every line of the 20 MB file, 50 lines at a
// time. No SubRip line after the first block passes a test, so every line
// goes through all of them: the slowest case of the decision.
void BM_RecognizeSample_large(benchmark::State& state)
{
    const TInputFile& file = Inputs().Named("large");
    const std::string bytes = ReadWholeFile(file.Path);
    std::vector<std::vector<std::string>> samples(1);
    TTextReader reader;
    reader.OpenMemory(bytes);
    std::string line;
    while (!reader.Eof() && reader.ReadLine(line)) {
        if (line.empty())
            continue;
        if (samples.back().size() == SampleSlots)
            samples.emplace_back();
        samples.back().push_back(line);
    }
    for (auto _ : state) {
        int recognized = 0;
        for (const std::vector<std::string>& sample : samples)
            recognized += RecognizeSample(sample) != sfUnrecognized;
        benchmark::DoNotOptimize(recognized);
    }
    SetBytes(state, file.Bytes);
}

// Registered by name so that each format's figures stand together.
const bool Registered = [] {
    std::vector<std::string> names;
    for (const TInputFormat& format : InputFormats())
        names.emplace_back(format.Name);
    names.emplace_back("subrip-utf16");
    names.emplace_back("subrip-damaged");
    for (const std::string& name : names) {
        benchmark::RegisterBenchmark(("BM_ReadFile/" + name).c_str(), ReadFile, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_RecognizeFormat/" + name).c_str(), Recognize, name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Import/" + name).c_str(), Import, name)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Convert/" + name).c_str(), Convert, name)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_MicroDvdText", BM_MicroDvdText)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WriteMicroDvd", BM_WriteMicroDvd)->Unit(benchmark::kMicrosecond);
    for (const TOutputType type : {TOutputType::MicroDvd, TOutputType::SubRip, TOutputType::WebVtt}) {
        const std::string name = OutputTypeName(type);
        benchmark::RegisterBenchmark(("BM_WriterText/" + name).c_str(), WriteAs, type, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_WriterFile/" + name).c_str(), WriteAs, type, true)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_GuessEncoding/subrip", BM_GuessEncoding_subrip)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ImportAndGuess/subrip", BM_ImportAndGuess_subrip)
        ->Unit(benchmark::kMicrosecond);
    const std::string large = "large";
    for (const std::string& name : {large, std::string("large-utf16")}) {
        benchmark::RegisterBenchmark(("BM_ReadFile/" + name).c_str(), ReadFile, name)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ReadLines/" + name).c_str(), ReadLines, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ReadLinesMemory/" + name).c_str(), ReadLinesMemory, name)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RecognizeSample_large", BM_RecognizeSample_large)
        ->Unit(benchmark::kMillisecond);
    // Bytes per second of the whole file would be meaningless here: both read
    // only the beginning. Their time should match the 2500-subtitle SubRip's.
    benchmark::RegisterBenchmark("BM_RecognizeFormat/large", Recognize, large)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Import/large", Import, large)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
