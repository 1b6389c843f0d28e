// Reading a settings file of the worst shapes (many section lines, many
// names, one long line) at 64 KB, 1 MB and 16 MB: the reading of the whole
// text, and the store's opening, which reads a file past 64 KB only for
// its eleven values. Google Benchmark fits the growth; "BigO" near 1 N
// with a small RMS shows it linear.
#include "settings/settingsstore.h"
#include "settings/storefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace nimbora;

namespace {

enum class Shape { Sections, Names, LongLine };

QByteArray fileOf(Shape shape, qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 64);
    switch (shape) {
    case Shape::Sections:
        for (int i = 0; bytes.size() < size; ++i)
            bytes += "[s" + QByteArray::number(i) + "]\n";
        break;
    case Shape::Names:
        for (int i = 0; bytes.size() < size; ++i)
            bytes += "k" + QByteArray::number(i) + "=v\n";
        break;
    case Shape::LongLine:
        bytes = "varos=";
        bytes += QByteArray(size - bytes.size(), 'x');
        break;
    }
    bytes.truncate(size);
    return bytes;
}

void readText(benchmark::State &s, Shape shape)
{
    const QByteArray bytes = fileOf(shape, s.range(0));
    for (auto _ : s) {
        const StoreText text = readStoreText(bytes);
        benchmark::DoNotOptimize(text.entries.size());
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * bytes.size());
}

void openStore(benchmark::State &s, Shape shape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nimbora2.conf"));
    {
        QFile file(path);
        const QByteArray bytes = fileOf(shape, s.range(0));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            s.SkipWithError("cannot write the file");
            return;
        }
    }
    for (auto _ : s) {
        SettingsStore store(path);
        benchmark::DoNotOptimize(store.open());
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * s.range(0));
}

#define SIZES                                                                                                          \
    Arg(64 * 1024)->Arg(1024 * 1024)->Arg(16 * 1024 * 1024)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)

BENCHMARK_CAPTURE(readText, sections, Shape::Sections)->SIZES;
BENCHMARK_CAPTURE(readText, names, Shape::Names)->SIZES;
BENCHMARK_CAPTURE(readText, longLine, Shape::LongLine)->SIZES;
BENCHMARK_CAPTURE(openStore, sections, Shape::Sections)->SIZES;
BENCHMARK_CAPTURE(openStore, names, Shape::Names)->SIZES;
BENCHMARK_CAPTURE(openStore, longLine, Shape::LongLine)->SIZES;

} // namespace

BENCHMARK_MAIN();
