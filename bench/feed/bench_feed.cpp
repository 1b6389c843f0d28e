// Reading a feed document and reading a month page, without the network:
// bytes to lines, normalisation and the reading's values.
#include "almanac/almanac.h"
#include "bench/feed/monthpage.h"
#include "feed/feed.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace nimbora;

namespace {

// A fixed document with CR LF line ends, built once, so every round reads exactly the same bytes.
const QByteArray FeedDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<rss version=\"2.0\">\r\n"
                                "  <channel>\r\n"
                                "    <title>Budapest I. ker</title>\r\n"
                                "    <link>http://www.idojaras.example.com/</link>\r\n"
                                "    <sky>321</sky>\r\n"
                                "    <temp>-4.5</temp>\r\n"
                                "    <pressure>1017</pressure>\r\n"
                                "    <humidity>83</humidity>\r\n"
                                "  </channel>\r\n"
                                "</rss>\r\n";

void readFeedDocument(benchmark::State &s)
{
    // Each round reads the whole document; passing the temperature to DoNotOptimize keeps the
    // compiler from dropping a reading whose result is otherwise unused.
    for (auto _ : s) {
        const Conditions r = readFeed(FeedDocument);
        benchmark::DoNotOptimize(r.celsius);
    }
    // The throughput is rounds times the document's size.
    s.SetBytesProcessed(s.iterations() * FeedDocument.size());
}
BENCHMARK(readFeedDocument);

void readMonthPage(benchmark::State &s)
{
    // A fixed day, so that the page and its reading are the same on every run.
    const QDate today(2024, 3, 25);
    // The page is built once, before the loop, so only readAlmanac is timed.
    const QByteArray page = bench::monthPage(today);
    for (auto _ : s) {
        const SunAndMoon r = readAlmanac(page, today);
        benchmark::DoNotOptimize(r.moon);
    }
    s.SetBytesProcessed(s.iterations() * page.size());
    // Reports the grown page's size beside the rate.
    s.counters["page_bytes"] = double(page.size());
}
BENCHMARK(readMonthPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
