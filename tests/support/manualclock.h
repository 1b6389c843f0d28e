#pragma once
// A clock that moves only when the test moves it: countdowns run out inside
// advance(), in the order of their deadlines.
#include "common/clock.h"

#include <QList>

namespace nimbora::testing {

class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 3, 25), QTime(14, 7, 59)));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    std::unique_ptr<Countdown> makeCountdown(std::function<void()> onExpiry) override;

    void setNow(const QDateTime &now) { m_now = now; }
    // Moves the time on by ms, running every countdown that falls due on
    // the way, each at its own deadline.
    void advance(qint64 ms);
    // Milliseconds since the clock was made.
    qint64 elapsed() const { return m_elapsed; }

private:
    friend class ManualCountdown;
    QDateTime m_now;
    qint64 m_elapsed = 0;
    QList<class ManualCountdown *> m_countdowns;
};

} // namespace nimbora::testing
