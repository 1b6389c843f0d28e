#pragma once
// The notification-area icon `TrayIcon`: its hint follows the refresh
// cycle's reading as the presenter words it, its balloon waits until the
// notification area has taken the icon, and its clicks are told to the
// window.
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace nimbora {

class RefreshCycle;

class WidgetTrayIcon : public QObject {
    Q_OBJECT
public:
    WidgetTrayIcon(QWidget *window, const RefreshCycle &cycle, QMenu *menu);
    ~WidgetTrayIcon() override;

    QSystemTrayIcon *icon() const { return m_icon; }
    // Gives the icon the window's icon and shows it.
    void show();
    // Sends the icon's entry to the notification area again.
    void reshow();
    void showBalloon(const QString &text, int timeoutMs);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    void renderHint();
    // Tells the icon m_hintShown in the form its host shows as it is.
    void tellHint();

    QWidget *m_window;
    const RefreshCycle &m_cycle;
    QSystemTrayIcon *m_icon;
    // The hint the icon was last told: most refreshes leave it as it was.
    QString m_hintShown;
    bool m_renderQueued = false;
    // The icon is a StatusNotifier item, whose host draws the hint: known
    // once the icon is shown.
    bool m_hostDrawsHint = false;
};

} // namespace nimbora
