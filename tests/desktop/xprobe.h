#pragma once
// Looks at windows from outside, over a connection of its own, as another
// program (a window manager, a second start) would see them.
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct _XDisplay;

namespace nimbora::test {

class XProbe {
public:
    XProbe();
    ~XProbe();
    XProbe(const XProbe &) = delete;
    XProbe &operator=(const XProbe &) = delete;

    bool connected() const { return m_display != nullptr; }

    std::optional<unsigned long> cardinal(unsigned long window, const char *property) const;
    QStringList atoms(unsigned long window, const char *property) const;
    QString wmClass(unsigned long window) const;   // the class part
    QString netWmName(unsigned long window) const; // _NET_WM_NAME, UTF-8
    QString wmName(unsigned long window) const;    // WM_NAME
    bool viewable(unsigned long window) const;
    unsigned long parent(unsigned long window) const;
    unsigned long transientFor(unsigned long window) const; // WM_TRANSIENT_FOR, 0 when none
    unsigned long root() const;
    // True when the first window's top-level (its frame) lies above the second's.
    bool stackedAbove(unsigned long upper, unsigned long lower) const;
    QPoint rootPosition(unsigned long window) const;
    // The rectangle of the window's top-level ancestor (its frame, once a
    // window manager has framed it), in root coordinates.
    QRect topLevelRect(unsigned long window) const;
    QRegion boundingShape(unsigned long window) const; // in window pixels
    unsigned long activeWindow() const;
    QRect workArea() const; // _NET_WORKAREA of the first desktop
    QSize screenSize() const;

    // A bare X window with the given class and titles, never mapped, in
    // the parent (0: the root). A null title leaves that property out.
    unsigned long createWindow(const QByteArray &className, const QByteArray &wmName, const QByteArray &netWmName,
                               unsigned long parent = 0);
    // A bare X window with no properties, never mapped, in the parent (0:
    // the root): what a window manager puts around a client.
    unsigned long createContainer(unsigned long parent = 0);
    // Puts WM_STATE (normal) on the window, as a window manager does on
    // each client's top-level window it manages.
    void markManaged(unsigned long window);
    void destroyWindow(unsigned long window);
    // Makes the window the owner of the selection; true when it is.
    bool takeSelection(const char *selection, unsigned long window);

private:
    _XDisplay *m_display = nullptr;
};

// Runs the Qt event loop until the condition holds, for at most `ms`.
bool waitUntil(const std::function<bool()> &condition, int ms = 3000);
// Lets the event loop run for a while.
void settle(int ms);
// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const QStringList &arguments);

} // namespace nimbora::test
