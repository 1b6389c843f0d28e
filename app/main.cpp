// The program entry: hand over to a running widget, or become the widget.
#include "app/commandline.h"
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

using namespace nimbora;

int main(int argc, char *argv[])
{
    if (answerInformationOption(argc, argv))
        return 0;
    preferX11Platform();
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
    const StartClaim claim = claimWidget(widgetLockPath(store.filePath()), running, std::chrono::seconds(20));
    if (!claim.becomeWidget)
        return 0;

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
