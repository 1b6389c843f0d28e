#include "desktop/dialogplacement.h"

#include "desktop/windowing.h"
#include "desktop/x11state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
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

// openbox offers to minimise every framed window whatever the window asks
// (it reads no minimise button off the hints that the other window managers
// honour), and a minimised dialog has no taskbar entry to come back from
// while the widget waits for it, disabled: such a dialog comes straight
// back.
class MinimiseRefuser : public QObject {
public:
    static void install(QWidget *window)
    {
        static QPointer<MinimiseRefuser> refuser;
        if (!refuser)
            refuser = new MinimiseRefuser(QCoreApplication::instance());
        window->removeEventFilter(refuser);
        window->installEventFilter(refuser);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isVisible() && (w->windowState() & Qt::WindowMinimized))
                QTimer::singleShot(0, w, [w] { bringBack(w); });
        }
        return false;
    }

private:
    using QObject::QObject;
};

// The toolkit says a transient parent to the window manager for dialogs and
// the like only, and takes it away from a plain window every time it maps
// it: said once more each time the window is on the screen (window
// managers follow the property's changes).
class TransientKeeper : public QObject {
public:
    static void install(QWidget *window, QWidget *owner)
    {
        window->winId();
        auto *keeper = new TransientKeeper(window->windowHandle());
        keeper->m_window = window;
        keeper->m_owner = owner;
        window->windowHandle()->installEventFilter(keeper);
        if (window->isVisible())
            keeper->apply();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window && m_window->windowHandle()->isExposed() && !m_applied)
            apply();
        else if (event->type() == QEvent::Hide)
            m_applied = false;
        return false;
    }

private:
    using QObject::QObject;
    void apply()
    {
        if (!m_window || !m_owner)
            return;
        x11::setTransientFor(m_window->winId(), m_owner->winId());
        m_applied = true;
    }
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    bool m_applied = false;
};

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
    // the taskbar, and never stay minimised.
    setSkipTaskbar(window);
    MinimiseRefuser::install(window);
}

void keepAbove(QWidget *window, QWidget *owner)
{
    if (x11::available())
        TransientKeeper::install(window, owner);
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
