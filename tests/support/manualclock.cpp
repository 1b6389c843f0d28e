/*
 * A test clock whose time moves only through advance(), with countdowns that keep absolute
 * deadlines in the clock's elapsed milliseconds, where -1 means stopped. Each countdown adds
 * itself to the clock's list when made. The clock and its countdowns unlink each other on
 * destruction, so either may be destroyed first.
 */
#include "manualclock.h"

#include <limits>

namespace nimbora::testing {

class ManualCountdown : public Countdown {
public:
    ManualCountdown(ManualClock &clock, std::function<void()> onExpiry)
        : m_clock(&clock)
        , m_onExpiry(std::move(onExpiry))
    {
        clock.m_countdowns.append(this);
    }
    ~ManualCountdown() override
    {
        if (m_clock)
            m_clock->m_countdowns.removeOne(this);
    }
    void start(int ms) override { m_deadline = m_clock->m_elapsed + ms; }
    void stop() override { m_deadline = -1; }
    bool running() const override { return m_deadline >= 0; }
    int remaining() const override { return running() ? int(m_deadline - m_clock->m_elapsed) : -1; }

    ManualClock *m_clock;
    std::function<void()> m_onExpiry;
    qint64 m_deadline = -1;
};

ManualClock::ManualClock(QDateTime start)
    : m_now(std::move(start))
{
}

ManualClock::~ManualClock()
{
    for (ManualCountdown *c : std::as_const(m_countdowns))
        c->m_clock = nullptr;
}

std::unique_ptr<Countdown> ManualClock::makeCountdown(std::function<void()> onExpiry)
{
    return std::make_unique<ManualCountdown>(*this, std::move(onExpiry));
}

void ManualClock::advance(qint64 ms)
{
    const qint64 end = m_elapsed + ms;
    for (;;) {
        ManualCountdown *next = nullptr;
        // Ties keep the countdown registered first, since only a strictly earlier deadline
        // replaces the current pick.
        for (ManualCountdown *c : std::as_const(m_countdowns))
            if (c->running() && c->m_deadline <= end && (!next || c->m_deadline < next->m_deadline))
                next = c;
        if (!next)
            break;
        m_now = m_now.addMSecs(next->m_deadline - m_elapsed);
        m_elapsed = next->m_deadline;
        // Stopped before its callback runs, so a callback that restarts it gets a deadline counted
        // from this instant and may fire again within the same advance.
        next->stop();
        next->m_onExpiry();
    }
    m_now = m_now.addMSecs(end - m_elapsed);
    m_elapsed = end;
}

} // namespace nimbora::testing
