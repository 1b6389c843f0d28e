#include "platform.h"
#include "snap.h"
#include "windowing.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace nimbora {

QRect X11Platform::workAreaAt(QPoint point) const { return nimbora::workAreaAt(point); }
int X11Platform::virtualDesktopWidth() const { return nimbora::virtualDesktopWidth(); }
int X11Platform::primaryWorkAreaHeight() const { return nimbora::primaryWorkAreaHeight(); }
QList<QRect> X11Platform::monitorGeometries() const { return nimbora::monitorGeometries(); }
QRect X11Platform::primaryWorkArea() const { return nimbora::primaryWorkArea(); }
QPoint X11Platform::reportedPosition(const QWidget *window) const { return nimbora::reportedPosition(window); }
void X11Platform::setWindowAlpha(QWidget *window, int alpha) { nimbora::setWindowAlpha(window, alpha); }
int X11Platform::windowAlpha(const QWidget *window) const { return nimbora::windowAlpha(window); }
void X11Platform::applyShapeFromAlpha(QWidget *window, const QImage &picture)
{
    nimbora::applyShapeFromAlpha(window, picture);
}
void X11Platform::setSkipTaskbar(QWidget *window) { nimbora::setSkipTaskbar(window); }
void X11Platform::setOnAllWorkspaces(QWidget *window) { nimbora::setOnAllWorkspaces(window); }
void X11Platform::setWindowClass(QWidget *window, const QString &className)
{
    nimbora::setWindowClass(window, className);
}
void X11Platform::activateWithFocus(QWidget *window) { nimbora::activateWithFocus(window); }
void X11Platform::openUrl(const QString &url) { OpenUrl(url); }
void X11Platform::onComeBackRequest(QWidget *window, std::function<void()> handler)
{
    nimbora::onComeBackRequest(window, std::move(handler));
}
void X11Platform::onNotificationAreaChange(QObject *context, std::function<void(bool running)> handler)
{
    nimbora::onNotificationAreaChange(context, std::move(handler));
}

void moveSnapped(Platform &platform, QWidget *window, QPoint topLeft)
{
    const QRect area = platform.workAreaAt(window->geometry().center());
    window->move(snapToWorkArea(topLeft, window->size(), area, SnapDistance));
    // A native window made before its first placement stands at 0,0 and
    // counts as placed by nobody: a move to 0,0 changes nothing, no
    // position hint is written, and the window manager puts the window
    // where it likes. Saying the position to the native window makes it
    // the program's choice, whether or not it moved.
    // Said as the frame's position: the toolkit then asks for it with
    // north-west gravity, which every window manager tried keeps as it is
    // when it maps the window (openbox, fluxbox, IceWM, xfwm4). The
    // client's position (static gravity) is what a move of the widget
    // says otherwise, and fluxbox maps an undecorated window asked for so
    // near the top at 0,0. Without decorations both are the same place.
    if (QWindow *native = window->windowHandle())
        native->setFramePosition(window->pos());
}

} // namespace nimbora
