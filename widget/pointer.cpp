#include "pointer.h"

#include "common/errorreport.h"
#include "desktop/platform.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace nimbora {

WidgetPointer::WidgetPointer(QWidget *window, const QList<QWidget *> &controls, Platform &platform, Actions actions)
    : QObject(window)
    , m_window(window)
    , m_platform(platform)
    , m_actions(std::move(actions))
{
    // Every element reports plain pointer moves too: hovering makes the
    // widget opaque.
    window->setMouseTracking(true);
    window->installEventFilter(this);
    for (QWidget *w : controls) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

bool WidgetPointer::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    if (!source || (source != m_window && source->window() != m_window))
        return false;
    // The filter sees the pointer before Qt's own check for a disabled
    // window: while a dialog or the about screen is open the widget ignores
    // it, also a hover that would change the opacity the options dialog is
    // previewing.
    if (!m_window->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { pressed(me->position().toPoint()); });
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { pressed(me->position().toPoint()); });
        if (me->button() == Qt::LeftButton)
            guarded([&] { m_actions.openHomePage(); });
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The element under the grab moves with the window; measure from
        // where it stands now, not where the event was computed.
        const QPoint local = me->globalPosition().toPoint() - source->mapToGlobal(QPoint(0, 0));
        guarded([&] { moved(local, me->buttons()); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { released(me->button(), me->globalPosition().toPoint()); });
        return true;
    }
    case QEvent::Leave: guarded([&] { left(); }); return false;
    case QEvent::ContextMenu: return true; // the menu opens on the release, after the save
    default: return false;
    }
}

void WidgetPointer::pressed(QPoint pos)
{
    // Qt keeps the pointer grabbed for the pressed element until the release.
    m_pressedAt = pos;
}

void WidgetPointer::moved(QPoint pos, Qt::MouseButtons buttons)
{
    if (m_window->isVisible() && !m_window->isActiveWindow())
        m_platform.activateWithFocus(m_window);
    if (buttons & Qt::LeftButton) {
        const QRect from = m_window->geometry();
        m_actions.moveTo(from.topLeft() + (pos - m_pressedAt));
        m_window->raise();
        m_window->activateWindow();
    }
    m_platform.setWindowAlpha(m_window, 255);
}

void WidgetPointer::released(Qt::MouseButton button, QPoint globalPos)
{
    m_actions.save();
    if (button == Qt::RightButton && !m_menuSuppressed)
        m_actions.openMenu(globalPos);
}

void WidgetPointer::left()
{
    m_platform.setWindowAlpha(m_window, m_actions.idleOpacity());
    m_window->update();
}

} // namespace nimbora
