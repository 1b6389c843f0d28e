#pragma once
// The refresh timer. Unlike a bare QTimer it follows the rules the refresh
// cycle is built on: switching it on while off, or changing the interval
// while on, starts a full new countdown; setting what it already has changes
// nothing; switching it off cancels the countdown. It repeats.
#include "clock.h"

#include <QObject>
#include <memory>

namespace nimbora {

class RefreshTimer : public QObject {
    Q_OBJECT
public:
    RefreshTimer(Clock &clock, int intervalMs, bool enabled, QObject *parent = nullptr);
    ~RefreshTimer() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    int interval() const { return m_interval; }
    void setInterval(int ms);
    // Milliseconds until the next tick, -1 when off.
    int remainingTime() const;

signals:
    void timeout();

private:
    void expire();

    std::unique_ptr<Countdown> m_countdown;
    int m_interval;
    bool m_enabled = false;
};

} // namespace nimbora
