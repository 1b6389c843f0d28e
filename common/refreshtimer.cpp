#include "refreshtimer.h"

namespace nimbora {

RefreshTimer::RefreshTimer(int intervalMs, bool enabled, QObject *parent)
    : QObject(parent), m_interval(intervalMs), m_enabled(false)
{
    m_timer.setSingleShot(false);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RefreshTimer::timeout);
    setEnabled(enabled);
}

void RefreshTimer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void RefreshTimer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    if (m_enabled)
        m_timer.start(m_interval); // a new full countdown
}

int RefreshTimer::remainingTime() const
{
    return m_enabled ? m_timer.remainingTime() : -1;
}

} // namespace nimbora
