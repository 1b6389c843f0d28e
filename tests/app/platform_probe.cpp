// Runs the platform choice of the program entry and reports, on one line,
// QT_QPA_PLATFORM after the choice, the platform the application object
// then uses, and QT_QPA_PLATFORM once the application object exists
// ("-" for unset). Without a platform chosen and no display, the
// application object is not created (it could not start): "none".
#include "app/platform.h"

#include <QGuiApplication>

#include <cstdio>

static QByteArray platformVariable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : QByteArray("-");
}

int main(int argc, char *argv[])
{
    preferX11Platform();
    const QByteArray chosen = platformVariable();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::printf("%s none -\n", chosen.constData());
        return 0;
    }
    QGuiApplication app(argc, argv);
    std::printf("%s %s %s\n", chosen.constData(), qPrintable(QGuiApplication::platformName()),
                platformVariable().constData());
    return 0;
}
