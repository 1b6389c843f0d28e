#pragma once
// The pointer on the widget: a drag moves it (snapping to the screen's
// edges), hovering makes it opaque and leaving gives it back its idle
// opacity, a release saves the settings and a right release opens the
// menu, a double click opens the portal's home page. While a dialog or the
// about screen is open (the window disabled) the pointer is ignored.
#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

namespace nimbora {

class Platform;

class WidgetPointer : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(QPoint)> moveTo; // places the window, snapped
        std::function<int()> idleOpacity;
        std::function<void()> save;
        std::function<void(QPoint)> openMenu; // at a global position
        std::function<void()> openHomePage;
    };

    // Watches the window and each of the given controls on it.
    WidgetPointer(QWidget *window, const QList<QWidget *> &controls, Platform &platform, Actions actions);

    // The next right release opens no menu: the icon's own menu is opening.
    void suppressMenu(bool suppress) { m_menuSuppressed = suppress; }
    bool menuSuppressed() const { return m_menuSuppressed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressed(QPoint pos);
    void moved(QPoint pos, Qt::MouseButtons buttons);
    void released(Qt::MouseButton button, QPoint globalPos);
    void left();

    QWidget *m_window;
    Platform &m_platform;
    Actions m_actions;
    QPoint m_pressedAt; // last press, relative to the element pressed
    bool m_menuSuppressed = false;
};

} // namespace nimbora
