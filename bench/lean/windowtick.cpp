// The bare window (barewindow.h) making the widget's five requests
// (fivefetches.h) at start and then once a minute, TICKS times, and showing
// after each the time of its refresh as the widget does: in a label of the
// widget's font and size, with the same hint, and in the tray icon's
// tooltip. The least any Qt Widgets program pays for such a tick: the
// requests, and the repaint of a changed text after a minute asleep.
//
//   bench_lean_windowtick FEED_URL ALMANAC_URL TICKS
#include "barewindow.h"
#include "desktop/fonts.h"
#include "fivefetches.h"

#include <QApplication>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FEED_URL ALMANAC_URL TICKS\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const char *feed = argv[1];
    const char *almanac = argv[2];
    int ticksLeft = std::max(1, std::atoi(argv[3]));

    bench::BareWindow bare(QStringLiteral("Window tick"));
    nimbora::loadWidgetFonts();
    QLabel stamp(&bare.window);
    stamp.setFont(nimbora::tahomaFont(11, false));
    stamp.setGeometry(3, 87, 38, 13);
    bare.show();

    curl_global_init(CURL_GLOBAL_DEFAULT);
    const auto refresh = [&] {
        bench::fetchFive(feed, almanac);
        const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        stamp.setText(now);
        stamp.setToolTip(QStringLiteral("Adatok frissítve: ") + now);
        bare.tray.setToolTip(now);
    };
    refresh();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        refresh();
        if (--ticksLeft == 0)
            app.quit();
    });
    timer.start(60 * 1000);
    const int result = app.exec();
    curl_global_cleanup();
    return result;
}
