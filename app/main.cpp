// The program entry: hand over to a running widget, or become the widget.
#include "app/commandline.h"
#include "app/once.h"
#include "app/platform.h"
#include "app/program.h"
#include "app/singleinstance.h"
#include "common/clock.h"
#include "common/convert.h"
#include "common/sites.h"
#include "desktop/fonts.h"
#include "desktop/platform.h"
#include "desktop/windowing.h"
#include "net/curltransport.h"
#include "net/debugrun.h"
#include "settings/settingsstore.h"

#include <QApplication>

#include <cstdio>

#include <malloc.h>

using namespace nimbora;

int main(int argc, char *argv[])
{
    if (answerInformationOption(argc, argv))
        return 0;
    // Refused before anything else: a host setting that is more than a host
    // would send requests (and maybe a password) somewhere else.
    if (const QString problem = hostSettingsProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "Nimbora+: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    // A status bar's one-off reading: no display, no window, no lock.
    if (isOnceRun(argc, argv))
        return runOnce(argc, argv);
    if (!preferX11Platform()) {
        std::fputs(noXDisplayMessage().constData(), stderr);
        return 1;
    }
    // The running widget is known by its window class and title; the class
    // must be in force before any window of ours exists.
    setWindowClassForNewWindows(QStringLiteral("TForm1"));
    setAccessibleApplicationName(QString::fromUtf8(ApplicationTitle));
    SettingsStore store;
    const RunningWidget running{
        [] { return findTopLevelWindow(QStringLiteral("TForm1"), QString::fromUtf8(ApplicationTitle)); },
        bringToForeground,
    };
    // Declared before the application: the lock goes only after the window.
    const QStringList lockPaths = widgetLockPaths(store.filePath());
    const Whereabouts here = Whereabouts::ofThisProcess();
    const StartClaim claim = claimWidget(lockPaths, here, running, std::chrono::seconds(20));
    if (claim.runningElsewhere) {
        // Its window is out of reach from here; the user learns where it is.
        std::fprintf(stderr, "Nimbora+: the widget already runs on %s (process %lld); not starting a second one\n",
                     claim.runningElsewhere->describe(here).toLocal8Bit().constData(), claim.runningElsewhere->pid);
        return 0;
    }
    if (!claim.becomeWidget)
        return 0;
    if (claim.lockPath.isEmpty())
        std::fprintf(stderr,
                     "Nimbora+: no lock file can be taken (tried %s); two starts at the same moment may both "
                     "become widgets\n",
                     lockPaths.join(QStringLiteral(", ")).toLocal8Bit().constData());

    // One heap for every thread: the network's thread would otherwise get
    // an arena of its own, whose pages stay dirty all day for the few
    // hundred kilobytes a refresh passes through it (measured: 150 kB).
    mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    setCommandLine(app.arguments());
    initLocaleFormats();
    loadWidgetFonts();
    installErrorReportBox();

    X11Platform platform;
    SystemClock clock;
    CurlTransport transport;
    Program program({platform, clock, transport, &store});
    program.start();
    app.exec();
    return 0;
}
