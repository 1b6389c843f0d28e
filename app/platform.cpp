#include "platform.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <X11/Xlib.h>

namespace {

bool xDisplayReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XCloseDisplay(d);
    return true;
}

// Runs once the application object has chosen its platform: from then on
// the variable would only leak into the programs the widget starts.
void forgetChosenPlatform() { qunsetenv("QT_QPA_PLATFORM"); }

} // namespace

void preferX11Platform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !xDisplayReachable())
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qAddPreRoutine(forgetChosenPlatform);
}
