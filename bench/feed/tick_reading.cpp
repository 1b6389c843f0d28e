// One refresh tick's reading, for callgrind and massif rather than for
// timing: the month page (readAlmanac of the body) and the feed document
// (feedLines, readFeed), each read once as the tick reads it.
//
//   bench_tick_reading write DIR   the inputs, as files
//   bench_tick_reading MODE DIR    read one of them once
//
// MODE is "almanac" (the page the sample server serves), "almanac100k" (the
// same page grown to about 100 KB), "feed" or "none". Peak heap of a mode
// less that of "none" is what the reading adds.
//
// The inputs come from files so that building them leaves nothing on the
// heap that could hide the reading's own peak. Instructions of the reading alone:
//   valgrind --tool=callgrind --toggle-collect='*readMonthPageOnce*' ...
// What was read goes to standard output, to compare two builds.
#include "almanac/almanac.h"
#include "bench/feed/monthpage.h"
#include "fakeweb/sampledata.h"
#include "feed/feed.h"

#include <QFile>
#include <cstdio>

using namespace nimbora;

namespace {

const QDate Today(2024, 3, 25);
const char *const PageFile = "/month-page.html";
const char *const GrownPageFile = "/month-page-100k.html";
const char *const FeedFile = "/feed.xml";

// What the tick keeps of a reading: the month page's lines go once read,
// the feed's lines stay for a reading again.
struct Kept {
    SunAndMoon almanac;
    LineList feedLines;
    Conditions feed;
};

// As the widget reads it: from the body, line by line.
[[gnu::noinline]] void readMonthPageOnce(Kept &k, const QByteArray &body) { k.almanac = readAlmanac(body, Today); }

[[gnu::noinline]] void readFeedOnce(Kept &k, const QByteArray &body)
{
    k.feedLines = feedLines(body);
    k.feed = readFeed(k.feedLines);
}

void print(const Kept &k)
{
    const SunAndMoon &a = k.almanac;
    std::printf("phase linked=%d phase=%d\n", int(a.phaseLinked), a.phase ? int(*a.phase) : -1);
    std::printf("sun=[%s %s] moon=[%s %s] missing=%d\n", a.sun ? qPrintable(a.sun->rise) : "-",
                a.sun ? qPrintable(a.sun->set) : "-", a.moon ? qPrintable(a.moon->rise) : "-",
                a.moon ? qPrintable(a.moon->set) : "-", int(a.missing));
    const Conditions &f = k.feed;
    std::printf("sky=%d temperature=[%s] failed=%d [%s]\n", f.skyCode.value_or(-1),
                qPrintable(f.temperature.value_or(QString())), int(f.failed), qPrintable(f.unconverted));
    std::printf("feed lines kept=%lld, unread from %lld\n", (long long)k.feedLines.size(), (long long)f.rest);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Straight into a block of the file's size: no read buffer, no growing,
// so loading never reaches the heap the reading reaches.
QByteArray read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray bytes(f.size(), Qt::Uninitialized);
    if (f.read(bytes.data(), bytes.size()) != bytes.size())
        return {};
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write|almanac|almanac100k|feed|none DIR\n", argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (mode == "write") {
        const bool ok = write(dir + QLatin1String(PageFile), almanacSamplePage(Today))
                     && write(dir + QLatin1String(GrownPageFile), bench::monthPage(Today))
                     && write(dir + QLatin1String(FeedFile),
                              nimbora::testing::sampleFeedDocument(QStringLiteral("Budapest I. ker")));
        return ok ? 0 : 1;
    }

    // Unbuffered, so that printing adds no buffer to the heap on top of
    // what was read.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Kept k;

    // All inputs in every mode, so that "none" holds what any other mode
    // holds before it reads.
    const QByteArray page = read(dir + QLatin1String(PageFile));
    const QByteArray grownPage = read(dir + QLatin1String(GrownPageFile));
    const QByteArray feed = read(dir + QLatin1String(FeedFile));
    if (page.isEmpty() || grownPage.isEmpty() || feed.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s: run \"%s write DIR\" first\n", argv[2], argv[0]);
        return 1;
    }
    if (mode == "almanac")
        readMonthPageOnce(k, page);
    else if (mode == "almanac100k")
        readMonthPageOnce(k, grownPage);
    else if (mode == "feed")
        readFeedOnce(k, feed);
    else if (mode != "none")
        return 2;
    print(k);
    return 0;
}
