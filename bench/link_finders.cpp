// Finding links (both finders) in 1 MiB of text: one run without white space that holds no link (each
// position is a near miss), and ordinary prose with
// addresses now and then. An item's caches split every text value this way, so the time must grow
// linearly with the text. Each text is 1 MiB, so the time per iteration is the time per MiB.
// Goal: under 50 ms per MiB for both.
#include "bench/BenchmarkRun.h"
#include "common/PatternFinders.h"
#include "platform/AllocatorSettings.h"

#include <benchmark/benchmark.h>

#include <list>
#include <string>

namespace {

constexpr size_t kMiB = 1024 * 1024;

std::wstring withoutWhiteSpace()
{
    std::wstring text;
    while (text.size() < kMiB / sizeof(wchar_t))
        text += L"abc.def-ghi_jkl@@mno/pqr:www.?";
    return text;
}

std::wstring prose()
{
    const std::wstring sentence = L"Please call Anna Berg about the offer, or write to anna.berg@example.com; "
                                  L"the details are at https://www.example.com/offers?id=17 and in the notes.\r\n";
    std::wstring text;
    while (text.size() < kMiB / sizeof(wchar_t))
        text += sentence;
    return text;
}

void splitPerMiB(benchmark::State& state, const std::wstring& text)
{
    std::list<zrcommon::TextSegment> segments;
    for (auto _ : state) {
        zrcommon::splitLinks(text, segments, 3);
        benchmark::DoNotOptimize(segments);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(wchar_t)));
}

void SplitLinks_WithoutWhiteSpace(benchmark::State& state) { splitPerMiB(state, withoutWhiteSpace()); }
void SplitLinks_Prose(benchmark::State& state) { splitPerMiB(state, prose()); }

} // namespace

BENCHMARK(SplitLinks_WithoutWhiteSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(SplitLinks_Prose)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv)
{
    zrplatform::startWithAllocatorSettings(argv);
    return benchrun::runBenchmarks(argc, argv) ? 0 : 1;
}
