// The program entry: hand over to a running widget, or become the widget.
#include "app/commandline.h"
#include "app/platform.h"
#include "common/convert.h"
#include "common/sites.h"
#include "desktop/fonts.h"
#include "desktop/windowing.h"
#include "net/debugrun.h"
#include "options/toptions.h"
#include "placelist/tvarosok.h"
#include "settings/settingsstore.h"
#include "splash/tsplashscreen.h"
#include "widget/form1.h"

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
    if (const unsigned long running = findTopLevelWindow(QStringLiteral("TForm1"), QString::fromUtf8(ApplicationTitle))) {
        bringToForeground(running);
        return 0;
    }

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    setCommandLine(app.arguments());
    initLocaleFormats();
    loadWidgetFonts();
    installErrorReportBox();

    TSplashScreen splash;
    splash.show();
    splash.paintAtOnce(); // the event loop does not run until the start has ended

    SettingsStore store;
    TForm1 form(&splash, &store);
    splash.setMainWindow(&form);
    TOptions options(form);
    Tvarosok places(form);
    form.setDialogs(&options, &places);
    splash.hide();

    form.show();
    app.exec();
    return 0;
}
