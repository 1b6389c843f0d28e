#pragma once
// The one clock of the program: the local date and time that the refresh
// stamp and the almanac's day are read from, and the countdowns the refresh
// timer runs on. Tests replace it with a clock they move by hand.
#include <QDateTime>
#include <functional>
#include <memory>

namespace nimbora {

// A one-shot countdown that calls its handler when it runs out.
class Countdown {
public:
    virtual ~Countdown() = default;
    // Starts a full countdown of ms, replacing one under way.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Milliseconds left, -1 when stopped.
    virtual int remaining() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    virtual std::unique_ptr<Countdown> makeCountdown(std::function<void()> onExpiry) = 0;
};

// Wall-clock time and event-loop timers.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    std::unique_ptr<Countdown> makeCountdown(std::function<void()> onExpiry) override;
};

} // namespace nimbora
