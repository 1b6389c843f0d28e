#include "clock.h"

#include <QTimer>

namespace nimbora {

namespace {

class TimerCountdown : public Countdown {
public:
    explicit TimerCountdown(std::function<void()> onExpiry)
    {
        m_timer.setSingleShot(true);
        // Minute-scale refreshes need no precision; a coarse timer lets the
        // system batch the wake-up with others.
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onExpiry));
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool running() const override { return m_timer.isActive(); }
    int remaining() const override { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

private:
    QTimer m_timer;
};

} // namespace

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

std::unique_ptr<Countdown> SystemClock::makeCountdown(std::function<void()> onExpiry)
{
    return std::make_unique<TimerCountdown>(std::move(onExpiry));
}

} // namespace nimbora
