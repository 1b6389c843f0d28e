#pragma once
// Whether this process becomes the widget. A running widget is known by
// its main window; one still starting, before its window exists, by the
// lock it holds. Without the lock two starts close together both found no
// window and both became widgets.
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace nimbora {

struct RunningWidget {
    // The running widget's main window, 0 when there is none.
    std::function<unsigned long()> find;
    std::function<void(unsigned long)> bringForward;
};

// Where a widget runs: its host, its X display and its process. The lock's
// holder writes its own into the lock file, so that a start that cannot
// see the holder's window (it is on another display) can say where it is.
struct Whereabouts {
    QString host;
    QString display; // as in DISPLAY, without the screen number
    long long pid = 0;

    static Whereabouts ofThisProcess();
    QString toText() const;
    // Empty host when the text is not whereabouts (a lock file just
    // created, or one written by an older version).
    static Whereabouts fromText(const QString &text);
    // True when the widget of these whereabouts cannot be on the display
    // of here: another host, or another display of the same host.
    bool isElsewhereThan(const Whereabouts &here) const;
    // "display :1" or "display :1 of host name".
    QString describe(const Whereabouts &here) const;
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
    // True: this process is the widget. False: it handed over, or the
    // widget runs elsewhere, or one starting never showed a window in
    // time; it ends.
    bool becomeWidget = false;
    // Held for the whole run; null when no place takes a lock at all.
    std::unique_ptr<WidgetLock> lock;
    // The lock file taken or waited on; empty when none could be opened
    // and locked (then the window search alone decided).
    QString lockPath;
    // Set when the lock's holder runs on another display or host, whose
    // windows a start here cannot see or bring forward.
    std::optional<Whereabouts> runningElsewhere;
};

// The places the lock may live, best first: beside the settings file; in
// the user's runtime folder ($XDG_RUNTIME_DIR), or where there is none in a
// folder of the user's own in the temporary folder. The settings folder may take no file (read
// only, or the lock's name taken by a folder); the two others are named
// after the settings file, so that starts with the same settings meet at
// the same lock wherever it falls back to.
QStringList widgetLockPaths(const QString &settingsFilePath);

// Searches for a running widget and hands over to it; otherwise takes the
// first lock of lockPaths that can be opened and locked, writing here into
// it. While another process holds that lock, tells where it runs when that
// is another display or host; otherwise waits for its window (for at most
// patience) and hands over to it, or takes the lock once that process has
// ended.
StartClaim claimWidget(const QStringList &lockPaths, const Whereabouts &here, const RunningWidget &running,
                       std::chrono::milliseconds patience);

} // namespace nimbora
