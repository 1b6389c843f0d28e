#include "refreshtimer.h"

namespace nimbora {

RefreshTimer::RefreshTimer(Clock &clock, int intervalMs, bool enabled, QObject *parent)
    : QObject(parent)
    , m_countdown(clock.makeCountdown([this] { expire(); }))
    , m_interval(intervalMs)
{
    setEnabled(enabled);
}

RefreshTimer::~RefreshTimer() = default;

void RefreshTimer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on)
        m_countdown->start(m_interval);
    else
        m_countdown->stop();
}

void RefreshTimer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    if (m_enabled)
        m_countdown->start(m_interval); // a new full countdown
}

int RefreshTimer::remainingTime() const { return m_enabled ? m_countdown->remaining() : -1; }

void RefreshTimer::expire()
{
    // The next countdown runs from this tick, whatever the handler does; a
    // handler that switches the timer off and on again restarts it anyway.
    if (m_enabled)
        m_countdown->start(m_interval);
    emit timeout();
}

} // namespace nimbora
