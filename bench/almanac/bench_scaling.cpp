// How the cost of reading a body grows with its size (100 KB, 1 MB, 10 MB):
// an ordinary page, a page of back-to-back tags and a body of line feeds,
// through the month-page reading and through the feed's line reading.
// Google Benchmark fits the growth; "BigO" near 1 N with a small RMS shows
// it linear.
#include "almanac/almanac.h"
#include "almanac/samplepage.h"
#include "feed/feed.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace nimbora;

namespace {

enum class Body { Page, Tags, LineFeeds };

QByteArray bodyOf(Body kind, qsizetype size)
{
    QByteArray unit;
    switch (kind) {
    case Body::Page: unit = almanacSamplePage(QDate(2024, 3, 25)); break;
    case Body::Tags: unit = ">"; break;
    case Body::LineFeeds: unit = "\n"; break;
    }
    QByteArray body;
    body.reserve(size + unit.size());
    while (body.size() < size)
        body += unit;
    body.truncate(size);
    return body;
}

void readMonthPageOf(benchmark::State &s, Body kind)
{
    const QByteArray body = bodyOf(kind, s.range(0));
    // One untimed read first, so the heap holds the room a reading takes and
    // every size is timed alike; otherwise the largest size, read once,
    // would mostly time the kernel handing out fresh pages.
    benchmark::DoNotOptimize(almanacLines(body).size());
    for (auto _ : s) {
        const LineList lines = almanacLines(body);
        benchmark::DoNotOptimize(lines.size());
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * body.size());
}

void readFeedLinesOf(benchmark::State &s, Body kind)
{
    const QByteArray body = bodyOf(kind, s.range(0));
    benchmark::DoNotOptimize(feedLines(body).size());
    for (auto _ : s) {
        const LineList lines = feedLines(body);
        benchmark::DoNotOptimize(lines.size());
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * body.size());
}

#define SIZES                                                                                                          \
    RangeMultiplier(10)                                                                                                \
        ->Range(100 * 1000, 10 * 1000 * 1000)                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->MinTime(1)                                                                                                   \
        ->Complexity(benchmark::oN)

BENCHMARK_CAPTURE(readMonthPageOf, page, Body::Page)->SIZES;
BENCHMARK_CAPTURE(readMonthPageOf, tags, Body::Tags)->SIZES;
BENCHMARK_CAPTURE(readMonthPageOf, lineFeeds, Body::LineFeeds)->SIZES;
BENCHMARK_CAPTURE(readFeedLinesOf, page, Body::Page)->SIZES;
BENCHMARK_CAPTURE(readFeedLinesOf, tags, Body::Tags)->SIZES;
BENCHMARK_CAPTURE(readFeedLinesOf, lineFeeds, Body::LineFeeds)->SIZES;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
