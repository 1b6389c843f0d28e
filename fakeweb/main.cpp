// The sample data server for the demo: run it, point http_proxy at the port
// it prints, and the widget shows made-up but plausible weather.
#include "fakeweb/fakeweb.h"
#include "fakeweb/sampledata.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>

// Options are read left to right: --missing and --junk may repeat and collect every path given,
// while a repeated --port, --delay-ms or --page-bytes keeps its last value.
int main(int argc, char **argv)
{
    quint16 port = 0;
    int delayMs = 0;
    bool phaseToday = false;
    uint pageBytes = 0;
    QString feedControl;
    QList<QByteArray> missing;
    QList<QByteArray> junk;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--feed-control") == 0 && i + 1 < argc) {
            feedControl = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--missing") == 0 && i + 1 < argc) {
            missing.append(QByteArray(argv[++i]));
            continue;
        }
        if (std::strcmp(argv[i], "--junk") == 0 && i + 1 < argc) {
            junk.append(QByteArray(argv[++i]));
            continue;
        }
        if (std::strcmp(argv[i], "--moon-phase-today") == 0) {
            phaseToday = true;
            continue;
        }
        // The three numeric options share one parse. The value must be an unsigned decimal no
        // larger than 3600000, and a port no larger than 65535, so "--port 70000" or "--delay-ms
        // 4000000" prints the error and exits with 2.
        const bool isPort = std::strcmp(argv[i], "--port") == 0;
        const bool isDelay = std::strcmp(argv[i], "--delay-ms") == 0;
        const bool isPageBytes = std::strcmp(argv[i], "--page-bytes") == 0;
        if ((isPort || isDelay || isPageBytes) && i + 1 < argc) {
            bool ok = false;
            const uint value = QByteArray(argv[++i]).toUInt(&ok);
            if (!ok || (isPort && value > 65535) || value > 3600000) {
                std::fprintf(stderr, "nimbora-fakeweb: bad value \"%s\" for %s\n", argv[i], argv[i - 1]);
                return 2;
            }
            if (isPort)
                port = quint16(value);
            else if (isDelay)
                delayMs = int(value);
            else
                pageBytes = value;
        } else {
            // Reached for an unknown word, and also for a value-taking option given last without
            // its value, since each test above also requires i + 1 < argc.
            std::fprintf(stderr, "usage: nimbora-fakeweb [--port N] [--delay-ms MS] [--moon-phase-today] "
                                 "[--page-bytes N] [--feed-control FILE] [--missing PATH]... [--junk PATH]...\n"
                                 "Serves sample feed and almanac pages as an HTTP proxy on 127.0.0.1.\n"
                                 "--moon-phase-today: today shows a moon phase whatever the date.\n"
                                 "--page-bytes: the almanac page grown to about N bytes, as a real one is.\n"
                                 "--feed-control: a file holding \"DELAY_MS [TEMPERATURE]\" holds the next feed\n"
                                 "  request DELAY_MS and gives TEMPERATURE in every feed answer.\n"
                                 "--missing: this path (without query) answers 404, as a page that is gone.\n"
                                 "--junk: this path answers 200 with a page that holds nothing a reader looks for,\n"
                                 "  as a site under maintenance.\n");
            return 2;
        }
    }

    // Block the stop signals before any thread starts, so that only the
    // sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    nimbora::testing::FakeWeb web;
    // The sample routes and the per-path answers below are all set before the server starts
    // listening.
    nimbora::testing::serveSampleData(web, delayMs, phaseToday, pageBytes, feedControl);
    for (const QByteArray &path : std::as_const(missing)) {
        nimbora::testing::FakeResponse gone;
        gone.status = 404;
        gone.body = "<html><body><h1>404 Not Found</h1></body></html>\r\n";
        // Each lambda holds its own copy of the 404 answer and returns it for every request on
        // that path, whatever the request holds.
        web.setHandler(path, [gone](const nimbora::testing::LoggedRequest &) { return gone; });
    }
    for (const QByteArray &path : std::as_const(junk)) {
        nimbora::testing::FakeResponse maintenance;
        // A 200 answer in UTF-8 whose body holds only a heading.
        maintenance.contentType = "text/html; charset=utf-8";
        maintenance.body = "<html><body><h1>Karbantart\xC3\xA1s</h1></body></html>\r\n";
        web.setHandler(path, [maintenance](const nimbora::testing::LoggedRequest &) { return maintenance; });
    }
    if (!web.start(port)) {
        std::fprintf(stderr, "nimbora-fakeweb: cannot listen on 127.0.0.1:%u: %s\n", unsigned(port),
                     std::strerror(errno));
        return 1;
    }
    // The port printed is the one bound, so with the default --port 0 it shows the port picked.
    // The flush matters because stdout into a pipe is fully buffered, and without it the line
    // would wait until exit.
    std::printf("nimbora-fakeweb listening on 127.0.0.1:%u\n", unsigned(web.port()));
    std::fflush(stdout);
    std::fprintf(stderr, "nimbora-fakeweb: serving sample data%s; use http_proxy=%s\n",
                 nimbora::testing::hasAlmanacSample() ? "" : " (almanac page is a stand-in)",
                 web.proxyUrl().constData());

    // Blocks until one of SIGTERM, SIGINT or SIGHUP is pending. Any of them stops the server and
    // ends the process with 0, while a listen failure gives 1 and a bad command line gives 2.
    int received = 0;
    sigwait(&stopSignals, &received);
    web.stop();
    return 0;
}
