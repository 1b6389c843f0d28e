#include "x11state.h"
#include "windowing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QVarLengthArray>

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace nimbora {

namespace {

Display *qtDisplay()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Windows may vanish while they are looked at; such errors are expected
// and must not end the program (Xlib's default handler exits).
int ignoreXError(Display *, XErrorEvent *) { return 0; }

class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display *display)
        : m_display(display)
        , m_previous(XSetErrorHandler(ignoreXError))
    {
    }
    ~ErrorsIgnored()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }

private:
    Display *m_display;
    XErrorHandler m_previous;
};

// Holds the server for one consistent look at the window tree. Without it
// a window manager reparenting the window between two queries (into its
// frame when shown, back to the root when hidden) can move it from a level
// not yet walked to one already walked, and a running widget goes unseen.
// Only this connection's requests are served meanwhile, so the walk must
// not wait for any other client. Released on every way out.
class ServerGrab {
public:
    explicit ServerGrab(Display *display)
        : m_display(display)
    {
        XGrabServer(m_display);
    }
    ~ServerGrab()
    {
        XUngrabServer(m_display);
        XFlush(m_display);
    }
    ServerGrab(const ServerGrab &) = delete;
    ServerGrab &operator=(const ServerGrab &) = delete;

private:
    Display *m_display;
};

struct DisplayCloser {
    void operator()(Display *d) const { XCloseDisplay(d); }
};
using OwnDisplay = std::unique_ptr<Display, DisplayCloser>;

struct XFreer {
    void operator()(void *p) const
    {
        if (p)
            XFree(p);
    }
};

// A property's bytes (format 8) as they are stored; empty when absent.
QByteArray byteProperty(Display *d, Window w, Atom property, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data)
        != Success)
        return {};
    std::unique_ptr<unsigned char, XFreer> owned(data);
    if (actualType != type || format != 8 || !data)
        return {};
    return QByteArray(reinterpret_cast<const char *>(data), int(count));
}

bool hasProperty(Display *d, Window w, Atom property)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &actualType, &format, &count, &after, &data)
        != Success)
        return false;
    if (data)
        XFree(data);
    return actualType != 0;
}

// The title as the window manager shows it: _NET_WM_NAME (UTF-8), else
// WM_NAME in whatever encoding it is stored.
bool windowTitle(Display *d, Window w, QString *title)
{
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    if (hasProperty(d, w, netName)) {
        *title = QString::fromUtf8(byteProperty(d, w, netName, utf8));
        return true;
    }
    XTextProperty text{};
    if (!XGetWMName(d, w, &text) || !text.value)
        return false;
    std::unique_ptr<unsigned char, XFreer> owned(text.value);
    const QByteArray bytes(reinterpret_cast<const char *>(text.value), int(text.nitems));
    if (text.encoding == XA_STRING) {
        *title = QString::fromLatin1(bytes);
    } else if (text.encoding == utf8) {
        *title = QString::fromUtf8(bytes);
    } else {
        char **list = nullptr;
        int n = 0;
        if (Xutf8TextPropertyToTextList(d, &text, &list, &n) < Success || n < 1 || !list)
            return false;
        *title = QString::fromUtf8(list[0]);
        XFreeStringList(list);
    }
    return true;
}

QList<Window> childrenOf(Display *d, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return {};
    QList<Window> list(children, children + n);
    if (children)
        XFree(children);
    return list;
}

bool isIconic(Display *d, Window w)
{
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &actualType, &format, &count, &after, &data) != Success
        || !data)
        return false;
    const bool iconic = format == 32 && count >= 1 && reinterpret_cast<const long *>(data)[0] == IconicState;
    XFree(data);
    return iconic;
}

// _NET_FRAME_EXTENTS is left, right, top, bottom.
std::optional<QMargins> frameExtentsProperty(Display *d, Window w)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &actualType,
                           &format, &count, &after, &data)
        != Success)
        return std::nullopt;
    std::unique_ptr<unsigned char, XFreer> owned(data);
    if (actualType != XA_CARDINAL || format != 32 || count < 4 || !data)
        return std::nullopt;
    const long *v = reinterpret_cast<const long *>(data);
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

bool windowManagerSupports(Display *d, const char *name)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False), 0, 4096, False, XA_ATOM,
                           &actualType, &format, &count, &after, &data)
        != Success)
        return false;
    std::unique_ptr<unsigned char, XFreer> owned(data);
    if (actualType != XA_ATOM || format != 32 || !data)
        return false;
    const Atom wanted = XInternAtom(d, name, False);
    const long *atoms = reinterpret_cast<const long *>(data);
    return std::find(atoms, atoms + count, long(wanted)) != atoms + count;
}

} // namespace

namespace x11 {

bool available() { return qtDisplay() != nullptr; }

void addNetWmStates(unsigned long window, const QByteArrayList &states)
{
    Display *d = qtDisplay();
    if (!d || !window || states.isEmpty())
        return;
    const Atom netState = XInternAtom(d, "_NET_WM_STATE", False);
    QVarLengthArray<Atom, 8> wanted;
    for (const QByteArray &s : states)
        wanted.append(XInternAtom(d, s.constData(), False));

    // A managed window's state belongs to the window manager: ask it.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state != IsUnmapped) {
        for (int i = 0; i < wanted.size(); i += 2) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = window;
            e.xclient.message_type = netState;
            e.xclient.format = 32;
            e.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
            e.xclient.data.l[1] = long(wanted[i]);
            e.xclient.data.l[2] = i + 1 < wanted.size() ? long(wanted[i + 1]) : 0;
            e.xclient.data.l[3] = 1; // a normal application
            XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        }
        XFlush(d);
        return;
    }

    // An unmapped window carries the property itself, read by the window
    // manager when it maps the window. Keep what is there: the toolkit
    // merges its own states into the same property before it maps.
    QVarLengthArray<Atom, 16> atoms;
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, window, netState, 0, 1024, False, XA_ATOM, &actualType, &format, &count, &after,
                               &data)
                == Success
            && data) {
            if (actualType == XA_ATOM && format == 32) {
                const long *values = reinterpret_cast<const long *>(data);
                for (unsigned long i = 0; i < count; ++i)
                    atoms.append(Atom(values[i]));
            }
            XFree(data);
        }
    }
    for (Atom a : wanted)
        if (!atoms.contains(a))
            atoms.append(a);
    QVarLengthArray<long, 16> values;
    for (Atom a : atoms)
        values.append(long(a));
    XChangeProperty(d, window, netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values.constData()), int(values.size()));
    // The toolkit's own requests follow on the same connection; ours must
    // be in front of them.
    XFlush(d);
}

void setNetWmDesktop(unsigned long window, quint32 desktop)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return;
    const Atom netDesktop = XInternAtom(d, "_NET_WM_DESKTOP", False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state != IsUnmapped) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = netDesktop;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(desktop);
        e.xclient.data.l[1] = 1; // a normal application
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        const long value = long(desktop);
        XChangeProperty(d, window, netDesktop, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&value), 1);
    }
    XFlush(d);
}

void setTransientFor(unsigned long window, unsigned long owner)
{
    Display *d = qtDisplay();
    if (!d || !window || !owner)
        return;
    XSetTransientForHint(d, window, owner);
    XFlush(d);
}

void setClassName(unsigned long window, const QByteArray &className)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return;
    XClassHint old{};
    QByteArray instance;
    if (XGetClassHint(d, window, &old)) {
        instance = old.res_name ? QByteArray(old.res_name) : QByteArray();
        if (old.res_name)
            XFree(old.res_name);
        if (old.res_class)
            XFree(old.res_class);
    }
    QByteArray cls = className;
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(d, window, &hint);
    XFlush(d);
}

void setCardinal(unsigned long window, const char *property, quint32 value)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return;
    const long item = long(value); // Xlib passes 32-bit items as longs
    XChangeProperty(d, window, XInternAtom(d, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&item), 1);
    XFlush(d);
}

bool isEmbedded(unsigned long window)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return false;
    ErrorsIgnored guard(d);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, window, &root, &parent, &children, &n))
        return false;
    if (children)
        XFree(children);
    if (parent == 0 || parent == root)
        return false;
    // Taken in, and shown where it was put: the window it was put into is
    // only mapped once the panel has placed it.
    XWindowAttributes a;
    return XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
}

std::optional<QPoint> rootPosition(unsigned long window)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return std::nullopt;
    ErrorsIgnored guard(d);
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return std::nullopt;
    return QPoint(x, y);
}

void setBoundingShape(unsigned long window, const QList<QRect> &rects)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return;
    std::vector<XRectangle> xrects;
    xrects.reserve(size_t(rects.size()));
    for (const QRect &r : rects)
        xrects.push_back({short(r.x()), short(r.y()), (unsigned short)(r.width()), (unsigned short)(r.height())});
    ErrorsIgnored guard(d);
    XShapeCombineRectangles(d, window, ShapeBounding, 0, 0, xrects.data(), int(xrects.size()), ShapeSet, Unsorted);
}

std::optional<QMargins> frameExtents(unsigned long window, int timeoutMs)
{
    Display *d = qtDisplay();
    if (!d || !window)
        return std::nullopt;
    ErrorsIgnored guard(d);
    if (auto known = frameExtentsProperty(d, window))
        return known;
    if (!windowManagerSupports(d, "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    // The answer is a property on the window; the toolkit's event queue is
    // not ours to wait on, so the property is read until it appears.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (auto told = frameExtentsProperty(d, window))
            return told;
        if (waited.elapsed() >= timeoutMs)
            return std::nullopt;
        QThread::msleep(2);
    }
}

} // namespace x11

namespace {

// WM_CLASS holds two NUL-ended strings, the instance and then the class.
bool classIs(xcb_get_property_reply_t *reply, const QByteArray &wanted)
{
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8)
        return false;
    const char *value = static_cast<const char *>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    const auto *instanceEnd = static_cast<const char *>(std::memchr(value, 0, size_t(length)));
    if (!instanceEnd)
        return false;
    const char *cls = instanceEnd + 1;
    const auto rest = size_t(length - (cls - value));
    const auto *classEnd = static_cast<const char *>(std::memchr(cls, 0, rest));
    return QByteArrayView(cls, classEnd ? classEnd - cls : qsizetype(rest)) == wanted;
}

// One level of the tree at a time, every window's question sent before the
// first answer is read: a round trip per level instead of two per window,
// which on a busy desktop is most of what a start waits for here.
struct Level {
    QList<xcb_window_t> windows;
    QList<bool> classMatches;
    QList<QList<xcb_window_t>> children; // filled when asked for
};

Level lookAt(xcb_connection_t *c, QList<xcb_window_t> windows, const QByteArray &wantedClass, bool withChildren)
{
    Level level;
    level.windows = std::move(windows);
    std::vector<xcb_get_property_cookie_t> classes;
    std::vector<xcb_query_tree_cookie_t> trees;
    classes.reserve(size_t(level.windows.size()));
    for (xcb_window_t w : std::as_const(level.windows)) {
        classes.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 2048));
        if (withChildren)
            trees.push_back(xcb_query_tree(c, w));
    }
    for (size_t i = 0; i < classes.size(); ++i) {
        // A window gone meanwhile answers with an error: no match, no children.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, classes[i], nullptr);
        level.classMatches.append(classIs(reply, wantedClass));
        std::free(reply);
        if (!withChildren)
            continue;
        QList<xcb_window_t> children;
        if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, trees[i], nullptr)) {
            const xcb_window_t *first = xcb_query_tree_children(tree);
            children = QList<xcb_window_t>(first, first + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        level.children.append(children);
    }
    return level;
}

} // namespace

unsigned long findTopLevelWindow(const QString &className, const QString &title)
{
    OwnDisplay display(XOpenDisplay(nullptr));
    if (!display)
        return 0;
    Display *d = display.get();
    ErrorsIgnored guard(d);
    const QByteArray wantedClass = className.toLocal8Bit();
    xcb_connection_t *c = XGetXCBConnection(d);
    const ServerGrab grab(d);
    // A managed window sits inside its frame, one level below the root's
    // children; a withdrawn (hidden) one is a child of the root again.
    QList<xcb_window_t> top;
    for (Window w : childrenOf(d, DefaultRootWindow(d)))
        top.append(xcb_window_t(w));
    const Level tops = lookAt(c, top, wantedClass, true);
    QList<xcb_window_t> inner;
    for (const QList<xcb_window_t> &children : tops.children)
        inner += children;
    const Level inners = lookAt(c, inner, wantedClass, false);
    // Every window of the program carries the class, and some take the
    // application's name as their title, the notification-area icon's
    // among them (it is made anew whenever a notification area starts).
    // Those are override-redirect: a window the window manager never
    // manages, which a main window never is.
    const auto isMainWindow = [&](xcb_window_t w) {
        QString actual;
        if (!windowTitle(d, w, &actual) || actual != title)
            return false;
        XWindowAttributes attributes{};
        return XGetWindowAttributes(d, w, &attributes) && !attributes.override_redirect;
    };
    // Looked at in tree order: each root child, then its own children.
    qsizetype next = 0;
    for (qsizetype i = 0; i < tops.windows.size(); ++i) {
        if (tops.classMatches[i] && isMainWindow(tops.windows[i]))
            return tops.windows[i];
        for (qsizetype j = 0; j < tops.children[i].size(); ++j, ++next)
            if (inners.classMatches[next] && isMainWindow(inners.windows[next]))
                return inners.windows[next];
    }
    return 0;
}

void bringToForeground(unsigned long window)
{
    if (!window)
        return;
    OwnDisplay display(XOpenDisplay(nullptr));
    if (!display)
        return;
    Display *d = display.get();
    ErrorsIgnored guard(d);

    // Only a shown window comes forward; a hidden (withdrawn) one stays so.
    // An iconified one is unmapped too, but still shown as far as the
    // window manager is concerned.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes))
        return;
    if (attributes.map_state == IsUnmapped && !isIconic(d, window))
        return;

    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // asked for by the user, through a tool: no focus-stealing check
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = 0;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Without a window manager nobody answers the message.
    XRaiseWindow(d, window);
    XFlush(d);
}

} // namespace nimbora
