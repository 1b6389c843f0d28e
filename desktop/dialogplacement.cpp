#include "desktop/dialogplacement.h"

#include "desktop/windowing.h"
#include "desktop/x11state.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QWidget>

namespace nimbora {

namespace {

// Long enough for a window manager on a busy machine, short enough that a
// silent one does not hold the dialog back noticeably.
const int FrameAnswerTimeoutMs = 500;

QMargins frameAround(QWidget *window)
{
    // The toolkit learns the frame only after mapping, so its frame
    // geometry is the bare client at the first showing.
    if (x11::available()) {
        if (const auto extents = x11::frameExtents(window->winId(), FrameAnswerTimeoutMs))
            return *extents;
    }
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

} // namespace

void makeFixedDialogWindow(QWidget *window, int clientWidth, int clientHeight)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientWidth, clientHeight);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    keepAsProgramWindow(window);
}

void keepAsProgramWindow(QWidget *window)
{
    // The toolkit makes a dialog without a parent transient for the
    // program's hidden leader window, so window managers keep it above the
    // program's other windows, the widget too; it only needs to stay off
    // the taskbar.
    setSkipTaskbar(window);
}

void keepAbove(QWidget *window, QWidget *owner)
{
    window->winId();
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

void bringBack(QWidget *window)
{
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window->show();
    window->raise();
    window->activateWindow();
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QMargins frame = frameAround(window);
    const QSize outer = window->size().grownBy(frame);
    const QPoint frameCorner(area.left() + (area.width() - outer.width()) / 2,
                             area.top() + (area.height() - outer.height()) / 2);
    // The client's own place: the window manager keeps it and builds the
    // frame around it, whether or not the toolkit knows the frame yet.
    window->setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), window->size()));
}

void showCentred(QWidget *window)
{
    // Open already (perhaps minimised, where a window manager offers that
    // anyway): it comes back where it stands.
    if (!window->isVisible())
        centreOnScreen(window);
    bringBack(window);
}

} // namespace nimbora
