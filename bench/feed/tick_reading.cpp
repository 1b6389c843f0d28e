// One refresh tick's reading, for callgrind and massif rather than for
// timing: the month page (almanacReadLinesFromBytes, ParseNapHold) and the feed
// document (feedLinesFromBytes, ParseWeather), each read
// once as the tick reads it.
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
#include "common/refreshtimer.h"
#include "fakeweb/sampledata.h"
#include "feed/feed.h"
#include "net/textlines.h"
#include "tests/support/readingworld.h"

#include <QFile>
#include <cstdio>

using namespace nimbora;

namespace {

const QDate Today(2024, 3, 25);
const char *const PageFile = "/month-page.html";
const char *const GrownPageFile = "/month-page-100k.html";
const char *const FeedFile = "/feed.xml";

using Reader = nimbora::testing::ReadingWorld;

[[gnu::noinline]] void readMonthPageOnce(Reader &r, const QByteArray &body)
{
    r.state.NapHoldLines = LineList();
    almanacReadLinesFromBytes(body, r.state.TodayDay, r.state.NapHoldLines);
    ParseNapHold(r.ctx);
}

[[gnu::noinline]] void readFeedOnce(Reader &r, const QByteArray &body)
{
    LineList &lines = weatherLines(r.state);
    lines.clear();
    feedLinesFromBytes(body, lines);
    ParseWeather(r.ctx);
}

void print(const Reader &r)
{
    for (Element e : {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                      Element::LabelHoldnyugta, Element::LabelHom, Element::ImageHoldFazis}) {
        std::printf("%d text=[%s] hint=[%s] shown=%d\n", int(e), qPrintable(r.display.text(e)),
                    qPrintable(r.display.hint(e)), int(r.display.isShown(e)));
    }
    std::printf("tray=[%s]\n", qPrintable(r.display.trayHint()));
    std::printf("almanac lines left=%lld, feed lines left=%lld\n", (long long)r.state.NapHoldLines.size(),
                r.state.WeatherLines ? (long long)r.state.WeatherLines->size() : -1LL);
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
    // what was read; and the reader made first, as its clock reads the time
    // zone file through a passing buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Reader r;
    r.state.TodayDay = quint16(Today.day());
    r.state.Varos = QStringLiteral("Budapest I. ker");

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
        readMonthPageOnce(r, page);
    else if (mode == "almanac100k")
        readMonthPageOnce(r, grownPage);
    else if (mode == "feed")
        readFeedOnce(r, feed);
    else if (mode != "none")
        return 2;
    print(r);
    return 0;
}
