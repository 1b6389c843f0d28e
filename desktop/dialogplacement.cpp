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

#include <optional>

namespace nimbora {

namespace {

// Long enough for a window manager that is not busy, short enough that a
// silent one does not hold the dialog back noticeably; a busy one's later
// word puts the place right once the window is up.
const int FrameAnswerTimeoutMs = 500;

// The frame as the window manager says it, if it answers in time.
std::optional<QMargins> toldFrame(QWidget *window, int timeoutMs)
{
    if (!x11::available())
        return std::nullopt;
    return x11::frameExtents(window->winId(), timeoutMs);
}

// The frame as the toolkit knows it: after mapping only, so the bare
// client at the first showing.
QMargins toolkitFrame(QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void placeCentred(QWidget *window, const QMargins &frame)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->size().grownBy(frame);
    const QPoint frameCorner(area.left() + (area.width() - outer.width()) / 2,
                             area.top() + (area.height() - outer.height()) / 2);
    // The client's own place: the window manager keeps it and builds the
    // frame around it, whether or not the toolkit knows the frame yet.
    window->setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), window->size()));
}

// A window manager iconifies whatever window it is asked to (a taskbar's
// or a pager's request), and openbox offers it for every window, framed or
// not, whatever the window asks (it reads no minimise button off the hints
// that the other window managers honour). None of the program's windows
// has a taskbar entry to come back from, and the widget waits, disabled,
// while the about screen or a dialog is open: such a window comes straight
// back. One that was hidden before the toolkit got round to it stays
// hidden.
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
                QTimer::singleShot(0, w, [w] {
                    if (w->isVisible() && (w->windowState() & Qt::WindowMinimized))
                        bringBack(w);
                });
        }
        return false;
    }

private:
    using QObject::QObject;
};

// A window manager on a busy machine may say the frame later than it is
// waited for, and the window went up by a guess: once it is on the screen
// its frame is known for sure (every window manager says it before mapping
// a window it frames), and a wrong guess is put right, once.
class RecentreOnceFramed : public QObject {
public:
    static void install(QWidget *window, const QMargins &guessed)
    {
        auto *recentre = new RecentreOnceFramed(window->windowHandle());
        recentre->m_window = window;
        recentre->m_guessed = guessed;
        window->windowHandle()->installEventFilter(recentre);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !m_window || !m_window->windowHandle()->isExposed())
            return false;
        // Deferred: the window is not moved from within its own expose.
        QTimer::singleShot(0, m_window, [window = m_window, guessed = m_guessed] {
            if (!window || !window->isVisible())
                return;
            if (const auto told = toldFrame(window, 0); told && *told != guessed)
                placeCentred(window, *told);
        });
        deleteLater();
        return false;
    }

private:
    using QObject::QObject;
    QPointer<QWidget> m_window;
    QMargins m_guessed;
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
    // program's other windows, the widget too (the about screen is kept
    // above the widget by keepAbove); it only needs to stay off the
    // taskbar, and never stay minimised.
    setSkipTaskbar(window);
    refuseMinimise(window);
}

void refuseMinimise(QWidget *window) { MinimiseRefuser::install(window); }

void keepAbove(QWidget *window, QWidget *owner)
{
    if (x11::available())
        TransientKeeper::install(window, owner);
}

void bringBack(QWidget *window)
{
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    // A shown window is not shown again: a window that brings itself back
    // whenever it is shown a second time calls this from its own showing.
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

void centreOnScreen(QWidget *window)
{
    const std::optional<QMargins> told = toldFrame(window, FrameAnswerTimeoutMs);
    const QMargins frame = told ? *told : toolkitFrame(window);
    if (!told && x11::available() && !window->isVisible())
        RecentreOnceFramed::install(window, frame);
    placeCentred(window, frame);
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
