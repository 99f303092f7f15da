// The clean-up functions on texts made of nothing but what they remove or
// replace: a file whose lines end in a lone CR reads as one line of any
// length, and a naive "remove the first, search again" loop would take time
// in the square of it. Each function should stay a small multiple of a plain
// copy of the same bytes, and 10 MB should take ten times as long as 1 MB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/TextCleanup.h"

namespace {

std::string Repeat(std::string_view piece, std::int64_t bytes)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(bytes) + piece.size());
    while (text.size() < static_cast<std::size_t>(bytes))
        text.append(piece);
    return text;
}

// Line-break markers of every kind and case.
const std::string_view Markers = "[br]<BR>\\n[Cr]<cr>\\N";
// Tags, among them openers that the first closer ends together.
const std::string_view Tags = "<i></i><font color=red><<b>";
// Ordinary subtitle text for comparison: a marker or a tag now and then.
const std::string_view Prose = "So this is what you call a quiet night in, then?[br]<i>Quieter than most.</i> ";
// Entities that are decoded only once, and ampersands that start none.
const std::string_view Entities = "&amp;&lt;&&Amp;&nbsp&";
// Brace groups, among them nested openers.
const std::string_view Braces = "{\\i1}{y:i}{{a}";

template <typename TFunction>
void Run(benchmark::State& state, std::string_view piece, TFunction function)
{
    const std::string text = Repeat(piece, state.range(0));
    for (auto _ : state) {
        std::string result = function(text);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

std::string Copy(std::string_view text)
{
    return std::string(text);
}

void BM_CopyBaseline(benchmark::State& state) { Run(state, Markers, Copy); }
void BM_MarkLineBreaks_Markers(benchmark::State& state) { Run(state, Markers, subtrak::MarkLineBreaks); }
void BM_MarkLineBreaks_Prose(benchmark::State& state) { Run(state, Prose, subtrak::MarkLineBreaks); }
void BM_StripHtml_Prose(benchmark::State& state) { Run(state, Prose, subtrak::StripHtml); }
void BM_StripHtml_Tags(benchmark::State& state) { Run(state, Tags, subtrak::StripHtml); }
void BM_StripHtml_Markers(benchmark::State& state) { Run(state, Markers, subtrak::StripHtml); }
void BM_StripHtml_Entities(benchmark::State& state) { Run(state, Entities, subtrak::StripHtml); }
void BM_StripBraces_Braces(benchmark::State& state) { Run(state, Braces, subtrak::StripBraces); }
void BM_TrimSpaces_Spaces(benchmark::State& state) { Run(state, " ", subtrak::TrimSpaces); }

constexpr std::int64_t OneMB = 1 << 20;
constexpr std::int64_t TenMB = 10 << 20;

}  // namespace

BENCHMARK(BM_CopyBaseline)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkLineBreaks_Markers)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkLineBreaks_Prose)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripHtml_Prose)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripHtml_Tags)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripHtml_Markers)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripHtml_Entities)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripBraces_Braces)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrimSpaces_Spaces)->Arg(OneMB)->Arg(TenMB)->Unit(benchmark::kMicrosecond);
