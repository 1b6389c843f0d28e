// One keystroke of the place list's completion: the first entry beginning
// with the text typed so far, and whether the text names an entry (which
// closes the list). The names typed lie at the end of the catalogue, so each
// look-up walks nearly all of it.
#include "places/catalogue.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

void completeEachPrefix(benchmark::State &state, const char *name)
{
    const QStringList &entries = nimbora::settlementCatalogue();
    const QString typed = QString::fromUtf8(name).toLower();
    for (auto _ : state) {
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            const QString prefix = typed.left(n);
            benchmark::DoNotOptimize(nimbora::firstEntryStartingWith(entries, prefix));
            benchmark::DoNotOptimize(nimbora::firstEntryEqualTo(entries, prefix));
        }
    }
    state.counters["keystrokes"] = double(typed.size());
    state.counters["per_keystroke"] = benchmark::Counter(
        double(typed.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(completeEachPrefix, Zalaszentmihaly, "Zalaszentmihály")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(completeEachPrefix, Zselicszentpal, "Zselicszentpál")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(completeEachPrefix, BudapestXXIIIker, "Budapest XXIII. ker")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(completeEachPrefix, NoSuchPlace, "Zsurkfalvaszentgyörgy")->Unit(benchmark::kMicrosecond);

} // namespace
