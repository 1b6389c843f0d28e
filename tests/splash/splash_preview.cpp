// Shows the about screen with a start count for the given number of
// seconds (default 3), then ends.
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "splash/tsplashscreen.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    nimbora::setWindowClassForNewWindows(QStringLiteral("TForm1"));
    QApplication app(argc, argv);
    nimbora::loadWidgetFonts();
    nimbora::TSplashScreen splash;
    splash.LabelStartCount->setText(QStringLiteral("indítások száma: 17"));
    splash.LabelStartCount->setVisible(true);
    splash.show();
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
