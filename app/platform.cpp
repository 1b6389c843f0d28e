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

// "xcb" or "xcb:option=…": the toolkit's X platform, with its options.
bool asksForX11(const QByteArray &platform) { return platform == "xcb" || platform.startsWith("xcb:"); }

// Runs once the application object has chosen its platform: from then on
// the variable would only leak into the programs the widget starts.
void forgetChosenPlatform() { qunsetenv("QT_QPA_PLATFORM"); }

} // namespace

bool preferX11Platform()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (!asked.isEmpty() && !asksForX11(asked))
        return true;
    if (!xDisplayReachable())
        return false;
    if (asked.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qAddPreRoutine(forgetChosenPlatform);
    }
    return true;
}

QByteArray noXDisplayMessage()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray which = display.isEmpty() ? QByteArray("DISPLAY is not set")
                                               : "the X display " + display + " does not answer";
    return "nimbora: the widget needs an X display and " + which
         + "; start it in an X session, or in a Wayland session with XWayland (Debian package xwayland)\n";
}
