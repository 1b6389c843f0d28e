// Splitting a fetched body into lines: the work every fetch does twice
// (bytes to lines, then the text form back to lines).
#include "net/textlines.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int BodyBytes = 100 * 1024;

// An almanac-like page: markup lines of varied length with accented text,
// CR LF line ends.
QByteArray sampleBody(const QByteArray &prefix = {})
{
    QByteArray body = prefix;
    int row = 0;
    while (body.size() < BodyBytes) {
        body += "\t<tr class=\"sor" + QByteArray::number(row % 7) + "\"><td>" + QByteArray::number(row)
              + ".</td><td>Napkelte \xE9s napnyugta: 06:" + QByteArray::number(10 + row % 50) + "</td></tr>\r\n";
        ++row;
    }
    body.truncate(BodyBytes);
    return body;
}

void LinesFromBytesAnsi(benchmark::State &state)
{
    const QByteArray body = sampleBody();
    nimbora::LineList lines;
    for (auto _ : state) {
        nimbora::LinesFromBytes(body, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(LinesFromBytesAnsi);

void LinesFromBytesUtf8Bom(benchmark::State &state)
{
    const QByteArray body = sampleBody("\xEF\xBB\xBF");
    nimbora::LineList lines;
    for (auto _ : state) {
        nimbora::LinesFromBytes(body, lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(LinesFromBytesUtf8Bom);

void TextToLinesOnly(benchmark::State &state)
{
    const QString text = nimbora::decodeAnsi(sampleBody());
    nimbora::LineList lines;
    for (auto _ : state) {
        nimbora::TextToLines(lines, text);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(TextToLinesOnly);

// The whole normalisation a fetch makes of its body.
void NormaliseRoundTrip(benchmark::State &state)
{
    const QByteArray body = sampleBody();
    nimbora::LineList lines;
    for (auto _ : state) {
        nimbora::LinesFromBytes(body, lines);
        nimbora::TextToLines(lines, nimbora::LinesToText(lines));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(NormaliseRoundTrip);

} // namespace

BENCHMARK_MAIN();
