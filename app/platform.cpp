#include "platform.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace {

bool xDisplayReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // A bare connection: Xlib's would also set up the keyboard extension and
    // more, round trips for a question answered by the connection alone.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const bool reachable = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return reachable;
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
