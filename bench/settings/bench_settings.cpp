// A settings file of the worst shapes (many section lines, many names, one
// long line) at 64 KB, 1 MB and 16 MB: QSettings(IniFormat)'s own reading of
// it (opening it and asking for the widget's place), and the store's
// opening, which hands QSettings no file larger than 64 KB. Google Benchmark
// fits QSettings' growth; "BigO" with a small RMS shows it linear.
//
// QSettings answers a file name it has read before from memory, so every
// round reads the file under a name never used before (a new hard link).
#include "settings/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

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

// The file of one shape and size, and fresh names for it.
class Names {
public:
    Names(benchmark::State &s, Shape shape)
    {
        const QByteArray bytes = fileOf(shape, s.range(0));
        QFile file(m_dir.filePath(QStringLiteral("Nimbora2.conf")));
        m_ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        if (!m_ok)
            s.SkipWithError("cannot write the file");
    }
    bool ok() const { return m_ok; }
    QString fresh()
    {
        const QString name = m_dir.filePath(QStringLiteral("%1.conf").arg(++m_count));
        if (::link(QFile::encodeName(m_dir.filePath(QStringLiteral("Nimbora2.conf"))).constData(),
                   QFile::encodeName(name).constData())
            != 0)
            return QString();
        return name;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
    int m_count = 0;
};

void qsettingsReading(benchmark::State &s, Shape shape)
{
    Names names(s, shape);
    if (!names.ok())
        return;
    for (auto _ : s) {
        s.PauseTiming();
        const QString name = names.fresh();
        s.ResumeTiming();
        QSettings settings(name, QSettings::IniFormat);
        benchmark::DoNotOptimize(settings.value(QStringLiteral("varos")));
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * s.range(0));
}

void storeOpening(benchmark::State &s, Shape shape)
{
    Names names(s, shape);
    if (!names.ok())
        return;
    for (auto _ : s) {
        s.PauseTiming();
        const QString name = names.fresh();
        s.ResumeTiming();
        SettingsStore store(name);
        benchmark::DoNotOptimize(store.open());
    }
    s.SetComplexityN(s.range(0));
    s.SetBytesProcessed(s.iterations() * s.range(0));
}

#define SIZES Arg(64 * 1024)->Arg(1024 * 1024)->Arg(16 * 1024 * 1024)->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(qsettingsReading, sections, Shape::Sections)->SIZES->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(qsettingsReading, names, Shape::Names)->SIZES->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(qsettingsReading, longLine, Shape::LongLine)->SIZES->Complexity(benchmark::oN);
// Past 64 KB a step down to a look at the size: no growth to fit.
BENCHMARK_CAPTURE(storeOpening, sections, Shape::Sections)->SIZES;
BENCHMARK_CAPTURE(storeOpening, names, Shape::Names)->SIZES;
BENCHMARK_CAPTURE(storeOpening, longLine, Shape::LongLine)->SIZES;

} // namespace

BENCHMARK_MAIN();
