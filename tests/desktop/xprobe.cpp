/*
 * Opens a second Xlib connection of its own in the constructor and uses it to read what other
 * clients see of a window: its properties, its place in the window tree, its attributes, stacking
 * and shape. It can also create bare windows, mark them as managed and take selections in the way
 * another client would. The property readers share the anonymous read helper, which fills a
 * Property whose destructor frees the Xlib buffer, so each reader copies its values out before
 * returning. Creating, marking and destroying windows end with XSync, so the change has reached
 * the server before the caller checks it. waitUntil, settle and xdotool run the Qt event loop, or
 * an outside program, around these checks.
 */
#include "xprobe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace nimbora::test {

namespace {

// Owns the buffer from one XGetWindowProperty call and frees it with XFree when it goes out of
// scope, so a caller must copy values out of data before returning.
struct Property {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = nullptr;
    ~Property()
    {
        if (data)
            XFree(data);
    }
};

// Interns the name, so a name the server does not know is created. The property is not deleted on
// read, and at most 4096 32-bit units are read. True needs both a Success status and a non-null
// buffer, so a missing property gives false. Callers check format and count themselves.
bool read(Display *d, Window w, const char *name, Atom type, Property *p)
{
    unsigned long after = 0;
    return XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &p->type, &p->format, &p->count,
                              &after, &p->data)
            == Success
        && p->data;
}

} // namespace

// A failed open leaves m_display null, which connected() reports; the other methods need a working
// connection.
XProbe::XProbe()
    : m_display(XOpenDisplay(nullptr))
{
}

XProbe::~XProbe()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// Gives only the first item of a 32-bit CARDINAL property, and nothing when the property is
// missing, has another format or holds no items. The mask keeps the low 32 bits of the long, so an
// item read as -1 on a 64-bit long comes back as 4294967295.
std::optional<unsigned long> XProbe::cardinal(unsigned long window, const char *property) const
{
    Property p;
    if (!read(m_display, window, property, XA_CARDINAL, &p) || p.format != 32 || p.count < 1)
        return std::nullopt;
    // Xlib hands 32-bit items over as longs.
    return static_cast<unsigned long>(reinterpret_cast<const long *>(p.data)[0]) & 0xFFFFFFFFul;
}

// Names the atoms in the order they are stored; a missing property, or one not in the 32-bit
// format, gives an empty list.
QStringList XProbe::atoms(unsigned long window, const char *property) const
{
    Property p;
    QStringList names;
    if (!read(m_display, window, property, XA_ATOM, &p) || p.format != 32)
        return names;
    for (unsigned long i = 0; i < p.count; ++i) {
        // Each name is a new Xlib string: it is copied into the list and then freed.
        char *name = XGetAtomName(m_display, Atom(reinterpret_cast<const long *>(p.data)[i]));
        names << QString::fromLatin1(name);
        XFree(name);
    }
    return names;
}

// Only the class half is returned, but both strings that XGetClassHint allocated are freed. A
// window with no hint gives an empty string.
QString XProbe::wmClass(unsigned long window) const
{
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return {};
    const QString cls = QString::fromLatin1(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return cls;
}

// For an 8-bit property, count is the length in bytes, so the text is decoded up to that length
// and not up to a terminator.
QString XProbe::netWmName(unsigned long window) const
{
    Property p;
    if (!read(m_display, window, "_NET_WM_NAME", XInternAtom(m_display, "UTF8_STRING", False), &p))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(p.data), int(p.count));
}

// Any property type is accepted and the bytes are read as Latin-1, so a UTF-8 or compound-text
// title comes back byte for byte, not decoded.
QString XProbe::wmName(unsigned long window) const
{
    Property p;
    if (!read(m_display, window, "WM_NAME", AnyPropertyType, &p))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(p.data), int(p.count));
}

// IsViewable needs the window and all of its ancestors to be mapped. A failed attribute query
// counts as not viewable.
bool XProbe::viewable(unsigned long window) const
{
    XWindowAttributes a{};
    return XGetWindowAttributes(m_display, window, &a) && a.map_state == IsViewable;
}

// Returns 0 when the tree query fails. The child list that comes with the answer is not needed and
// is freed.
unsigned long XProbe::parent(unsigned long window) const
{
    Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(m_display, window, &r, &parent, &children, &n))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

unsigned long XProbe::transientFor(unsigned long window) const
{
    Window owner = 0;
    return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

// Climbs each window up to the ancestor whose parent is the root, then compares their places in
// the root's child list. For example, with root children [A, B, C], upper under C and lower under
// A give indexes 2 and 0, so the result is true. It is false when either window is not found.
bool XProbe::stackedAbove(unsigned long upper, unsigned long lower) const
{
    // The root's children come bottom to top.
    const auto topLevel = [this](unsigned long w) {
        // A failed query makes parent() return 0, which ends the climb with 0. The root itself
        // also ends as 0, because its parent is not the root. A 0 matches no child.
        while (w && parent(w) != root())
            w = parent(w);
        return w;
    };
    const unsigned long up = topLevel(upper), low = topLevel(lower);
    Window r = 0, p = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &r, &p, &children, &n))
        return false;
    int upIndex = -1, lowIndex = -1;
    for (unsigned int i = 0; i < n; ++i) {
        if (children[i] == up)
            upIndex = int(i);
        if (children[i] == low)
            lowIndex = int(i);
    }
    if (children)
        XFree(children);
    return upIndex >= 0 && lowIndex >= 0 && upIndex > lowIndex;
}

unsigned long XProbe::root() const { return DefaultRootWindow(m_display); }

// Translates the window's origin (0, 0) into root coordinates; the child window the point lands in
// is not used.
QPoint XProbe::rootPosition(unsigned long window) const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y};
}

// Uses the same climb as stackedAbove. The border is added on both sides, so a 50x50 window with a
// 1-pixel border gives 52x52 at its x, y. For a child of the root, x and y are root coordinates.
QRect XProbe::topLevelRect(unsigned long window) const
{
    while (window && parent(window) != root())
        window = parent(window);
    XWindowAttributes a{};
    if (!window || !XGetWindowAttributes(m_display, window, &a))
        return {};
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

// Joins the bounding-shape rectangles into one region in window-relative pixels. A count of zero
// gives an empty region.
QRegion XProbe::boundingShape(unsigned long window) const
{
    int count = 0, ordering = 0;
    XRectangle *rects = XShapeGetRectangles(m_display, window, ShapeBounding, &count, &ordering);
    QRegion region;
    for (int i = 0; i < count; ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    return region;
}

// Reads the root's _NET_ACTIVE_WINDOW; 0 when the property is not set or holds no window.
unsigned long XProbe::activeWindow() const
{
    Property p;
    if (!read(m_display, DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW, &p) || p.count < 1)
        return 0;
    return static_cast<unsigned long>(reinterpret_cast<const long *>(p.data)[0]);
}

// _NET_WORKAREA holds x, y, width and height for each desktop, and only the first four values are
// used. Fewer than four values give an empty rectangle.
QRect XProbe::workArea() const
{
    Property p;
    if (!read(m_display, DefaultRootWindow(m_display), "_NET_WORKAREA", XA_CARDINAL, &p) || p.count < 4)
        return {};
    const long *v = reinterpret_cast<const long *>(p.data);
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

QSize XProbe::screenSize() const
{
    return QSize(DisplayWidth(m_display, DefaultScreen(m_display)), DisplayHeight(m_display, DefaultScreen(m_display)));
}

// The instance part is always "probe". The class is copied into a local array because XClassHint
// takes non-const char pointers.
unsigned long XProbe::createWindow(const QByteArray &className, const QByteArray &wmName, const QByteArray &netWmName,
                                   unsigned long parent)
{
    const Window w = createContainer(parent);
    QByteArray instance("probe");
    QByteArray cls = className;
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(m_display, w, &hint);
    // The test is isNull and not isEmpty, so an empty but non-null title still writes a property
    // of length zero.
    if (!wmName.isNull())
        XChangeProperty(m_display, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(wmName.constData()), int(wmName.size()));
    if (!netWmName.isNull())
        XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_NAME", False),
                        XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(netWmName.constData()), int(netWmName.size()));
    // Syncs so the hint and titles are on the server before the caller looks at the window from
    // another connection.
    XSync(m_display, False);
    return w;
}

// Makes a 50x50 window at (10, 10) with no border, leaves it unmapped, and syncs so that other
// connections can see it at once.
unsigned long XProbe::createContainer(unsigned long parent)
{
    const Window w = XCreateSimpleWindow(m_display, parent ? parent : DefaultRootWindow(m_display), 10, 10, 50, 50, 0,
                                         0, 0);
    XSync(m_display, False);
    return w;
}

// The WM_STATE property has WM_STATE as its own type and two 32-bit items: the state, and an icon
// window of 0. Xlib takes 32-bit data as longs.
void XProbe::markManaged(unsigned long window)
{
    const Atom wmState = XInternAtom(m_display, "WM_STATE", False);
    const long state[2] = {NormalState, 0};
    XChangeProperty(m_display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(state), 2);
    XSync(m_display, False);
}

void XProbe::destroyWindow(unsigned long window)
{
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

// Uses CurrentTime. Asking the server for the owner afterwards makes a round trip, and it reports
// false when the request did not take effect.
bool XProbe::takeSelection(const char *selection, unsigned long window)
{
    const Atom atom = XInternAtom(m_display, selection, False);
    XSetSelectionOwner(m_display, atom, window, CurrentTime);
    return XGetSelectionOwner(m_display, atom) == window;
}

// The condition is checked before each wait, so a condition that already holds returns at once,
// without running any events. Each round runs Qt events for up to 10 ms and then sleeps 5 ms, so
// the deadline can be passed by one round plus the time the condition takes. A limit of 0 still
// allows one round.
bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// A condition that never holds makes waitUntil run events for the whole period; its false result
// is ignored.
void settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

// Waits at most 5 seconds. A program that cannot start, crashes, does not finish in time or exits
// with a nonzero code gives false.
bool xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace nimbora::test
