// The widget's five requests (fivefetches.h) from a bare Qt event loop: once
// at start, then from a timer every PAUSE_S seconds (default 60), TICKS
// times, then it quits. What any Qt program pays that makes these requests
// once a minute: the event loop's wake-up after a minute asleep, then
// libcurl on caches gone cold. scripts/bench-lean.py measures its CPU in the
// same windows as the widget's ticks.
//
//   bench_lean_qtcurltick FEED_URL ALMANAC_URL TICKS [PAUSE_S]
#include "fivefetches.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FEED_URL ALMANAC_URL TICKS [PAUSE_S]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const char *feed = argv[1];
    const char *almanac = argv[2];
    int ticksLeft = std::max(1, std::atoi(argv[3]));
    const int pauseS = argc > 4 ? std::max(1, std::atoi(argv[4])) : 60;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    bench::fetchFive(feed, almanac);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        bench::fetchFive(feed, almanac);
        if (--ticksLeft == 0)
            app.quit();
    });
    timer.start(pauseS * 1000);
    const int result = app.exec();
    curl_global_cleanup();
    return result;
}
