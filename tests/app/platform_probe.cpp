// Runs the platform choice of the program entry and reports, on one line,
// QT_QPA_PLATFORM after the choice, the platform the application object
// then uses, and QT_QPA_PLATFORM once the application object exists
// ("-" for unset). When the choice refuses to run (no X display and no
// other platform asked for), the application object is not created:
// "refused".
#include "app/platform.h"

#include <QGuiApplication>

#include <cstdio>

static QByteArray platformVariable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : QByteArray("-");
}

int main(int argc, char *argv[])
{
    const bool runs = preferX11Platform();
    const QByteArray chosen = platformVariable();
    if (!runs) {
        std::printf("%s refused -\n", chosen.constData());
        return 0;
    }
    QGuiApplication app(argc, argv);
    std::printf("%s %s %s\n", chosen.constData(), qPrintable(QGuiApplication::platformName()),
                platformVariable().constData());
    return 0;
}
