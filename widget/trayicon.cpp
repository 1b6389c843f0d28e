#include "trayicon.h"

#include "desktop/messagebox.h"
#include "desktop/windowing.h"
#include "pictures/pictures.h"
#include "presenter/presenter.h"
#include "refresh/refreshcycle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace nimbora {

WidgetTrayIcon::WidgetTrayIcon(QWidget *window, const RefreshCycle &cycle, QMenu *menu)
    : QObject(window)
    , m_window(window)
    , m_cycle(cycle)
    , m_icon(new QSystemTrayIcon(this))
{
    m_hintShown = trayHint(m_cycle.reading());
    tellHint();
    m_icon->setContextMenu(menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, &WidgetTrayIcon::activated);
    connect(&m_cycle, &RefreshCycle::changed, this, [this] {
        if (m_renderQueued)
            return;
        m_renderQueued = true;
        QMetaObject::invokeMethod(this, &WidgetTrayIcon::renderHint, Qt::QueuedConnection);
    });
}

WidgetTrayIcon::~WidgetTrayIcon()
{
    // The icon forgets the menu before the menu goes.
    m_icon->setContextMenu(nullptr);
}

void WidgetTrayIcon::renderHint()
{
    m_renderQueued = false;
    const QString hint = trayHint(m_cycle.reading());
    if (hint == m_hintShown)
        return;
    m_hintShown = hint;
    tellHint();
}

void WidgetTrayIcon::tellHint()
{
    // Qt draws the tooltip of an icon in an X notification area itself, and
    // takes a text that looks like markup for rich text: it gets the text
    // escaped. Into a StatusNotifier item's ToolTip Qt puts the text as it
    // gets it, and the hosts show it as plain text (the Xfce panel does):
    // it gets the text itself, with line feeds, which every host breaks on.
    m_icon->setToolTip(m_hostDrawsHint ? withLineFeeds(m_hintShown) : plainTooltip(m_hintShown));
}

void WidgetTrayIcon::show()
{
    m_icon->setIcon(windowIcon());
    // Shown whether or not a notification area runs yet: Qt docks the icon
    // when one appears.
    m_icon->show();
    // Which kind of icon the toolkit made is known from here on.
    m_hostDrawsHint = trayIconIsStatusNotifierItem(*m_icon);
    tellHint();
    // The icon's own window takes the application's name as its title,
    // which is the widget's title: renamed, so that a second start that
    // looks for the widget by class and title cannot hand over to it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QSystemTrayIconSys"))
            w->setWindowTitle(QStringLiteral("TForm1"));
}

void WidgetTrayIcon::reshow()
{
    m_icon->hide();
    m_icon->show();
}

void WidgetTrayIcon::showBalloon(const QString &text, int timeoutMs)
{
    // Qt points its balloon at the icon's own window, which stands at the
    // screen's top-left corner until the notification area has taken it in
    // and Qt has been told so, a moment after start. The balloon waits for
    // that, for a bounded time; with no notification area, or one that never
    // takes the icon, the text shows in a note beside the widget instead.
    constexpr int MostWaitMs = 5000;
    constexpr int PollMs = 50;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto *poll = new QTimer(this);
    auto showNow = [this, text, timeoutMs, waited, poll] {
        const TrayIconPlace place = trayIconPlace(*m_icon);
        if (place == TrayIconPlace::NotYet && waited->elapsed() < MostWaitMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (place == TrayIconPlace::Placed)
            m_icon->showMessage(QString(), text, QSystemTrayIcon::NoIcon, timeoutMs);
        else
            showNoteNear(m_window, text, timeoutMs);
    };
    connect(poll, &QTimer::timeout, this, showNow);
    poll->start(PollMs);
    showNow();
}

} // namespace nimbora
