#pragma once
// The notification-area icon `TrayIcon`: its hint follows the model, its
// balloon waits until the notification area has taken the icon, and its
// clicks are told to the window.
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace nimbora {

class WidgetModel;

class WidgetTrayIcon : public QObject {
    Q_OBJECT
public:
    WidgetTrayIcon(QWidget *window, const WidgetModel &model, QMenu *menu);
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
    const WidgetModel &m_model;
    QSystemTrayIcon *m_icon;
    // The hint the icon was last told: a refresh sets the bare title
    // first and the full hint at its end, mostly the same as before.
    QString m_hintShown;
    bool m_renderQueued = false;
    // The icon is a StatusNotifier item, whose host draws the hint: known
    // once the icon is shown.
    bool m_hostDrawsHint = false;
};

} // namespace nimbora
