#pragma once
// Whether this process becomes the widget. A running widget is known by
// its main window; one still starting, before its window exists, by the
// lock it holds in the settings folder. Without the lock two starts close
// together both found no window and both became widgets.
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace nimbora {

struct RunningWidget {
    // The running widget's main window, 0 when there is none.
    std::function<unsigned long()> find;
    std::function<void(unsigned long)> bringForward;
};

// An exclusive flock on the lock file, held until destroyed. The kernel
// lets it go when the process ends, however it ends, so a widget that was
// killed leaves no lock behind that stops the next start; the file itself
// stays (removing it would let two processes lock two different files).
class WidgetLock {
public:
    explicit WidgetLock(int fd)
        : m_fd(fd)
    {
    }
    ~WidgetLock();
    WidgetLock(const WidgetLock &) = delete;
    WidgetLock &operator=(const WidgetLock &) = delete;

private:
    int m_fd;
};

struct StartClaim {
    // True: this process is the widget. False: it handed over (or found a
    // widget starting that never showed a window in time) and ends.
    bool becomeWidget = false;
    // Held for the whole run; null when the folder takes no lock at all
    // (read-only), and then the window search alone decides.
    std::unique_ptr<WidgetLock> lock;
};

// The lock file beside the settings file.
QString widgetLockPath(const QString &settingsFilePath);

// Searches for a running widget and hands over to it; otherwise takes the
// lock. While another process holds the lock, waits for its window (for at
// most patience) and hands over to it, or takes the lock once that process
// has ended.
StartClaim claimWidget(const QString &lockPath, const RunningWidget &running, std::chrono::milliseconds patience);

} // namespace nimbora
