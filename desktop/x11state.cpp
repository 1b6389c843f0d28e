#include "x11state.h"
#include "windowing.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QVarLengthArray>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

// A group of windows looked at together, every window's questions sent
// before the first answer is read: a round trip per group instead of two
// or three per window, which on a busy desktop is most of what a start
// waits for here.
struct Level {
    QList<xcb_window_t> windows;
    QList<bool> classMatches;
    // Filled when the tree is walked: whether the window is a client's
    // top-level window (it carries WM_STATE, which the window manager puts
    // on what it manages), and its children.
    QList<bool> isClient;
    QList<QList<xcb_window_t>> children;
};

Level lookAt(xcb_connection_t *c, QList<xcb_window_t> windows, const QByteArray &wantedClass, xcb_atom_t wmState,
             bool walking)
{
    Level level;
    level.windows = std::move(windows);
    std::vector<xcb_get_property_cookie_t> classes, states;
    std::vector<xcb_query_tree_cookie_t> trees;
    classes.reserve(size_t(level.windows.size()));
    for (xcb_window_t w : std::as_const(level.windows)) {
        classes.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 2048));
        if (walking) {
            states.push_back(xcb_get_property(c, 0, w, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
            trees.push_back(xcb_query_tree(c, w));
        }
    }
    for (size_t i = 0; i < classes.size(); ++i) {
        // A window gone meanwhile answers with an error: no match, no children.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(c, classes[i], nullptr);
        level.classMatches.append(classIs(reply, wantedClass));
        std::free(reply);
        if (!walking)
            continue;
        xcb_get_property_reply_t *state = xcb_get_property_reply(c, states[i], nullptr);
        level.isClient.append(state && state->type != XCB_NONE);
        std::free(state);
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

// The windows the window manager manages, as it publishes them
// (_NET_CLIENT_LIST); empty without a window manager that does.
QList<xcb_window_t> managedWindows(xcb_connection_t *c, xcb_window_t root, xcb_atom_t clientList)
{
    QList<xcb_window_t> windows;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr);
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
        const auto *first = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        windows = QList<xcb_window_t>(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return windows;
}

xcb_atom_t atomOf(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name),
                                                           nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// What a start of the program sends a running widget that it finds hidden:
// only the widget itself can show its window again.
constexpr char ComeBackMessage[] = "_NIMBORA_COME_BACK";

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
    const auto root = xcb_window_t(DefaultRootWindow(d));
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

    // A shown widget, and a minimised one, is among the windows the window
    // manager says it manages, however many frames it put around it
    // (openbox, fluxbox and xfwm4 one, IceWM two).
    const QList<xcb_window_t> managed = managedWindows(c, root, atomOf(c, "_NET_CLIENT_LIST"));
    if (!managed.isEmpty()) {
        const Level listed = lookAt(c, managed, wantedClass, XCB_NONE, false);
        for (qsizetype i = 0; i < listed.windows.size(); ++i)
            if (listed.classMatches[i] && isMainWindow(listed.windows[i]))
                return listed.windows[i];
    }

    // A hidden one is not: a window manager hands a window the program
    // hides back to the root and drops it from its list. Nor is any window
    // where no window manager keeps the list. So the tree is walked, level
    // by level to any depth, down through the frames; a client's top-level
    // window holds no other, so the walk goes no deeper there.
    const xcb_atom_t wmState = atomOf(c, "WM_STATE");
    const ServerGrab grab(d);
    QList<xcb_window_t> windows{root};
    while (!windows.isEmpty()) {
        const Level level = lookAt(c, windows, wantedClass, wmState, true);
        windows.clear();
        for (qsizetype i = 0; i < level.windows.size(); ++i) {
            if (level.classMatches[i] && isMainWindow(level.windows[i]))
                return level.windows[i];
            if (!level.isClient[i])
                windows += level.children[i];
        }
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

    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes))
        return;
    // A hidden (withdrawn) window: the program that owns it is asked to show
    // it again. An iconified one is unmapped too, but still shown as far as
    // the window manager is concerned, which brings it back below.
    if (attributes.map_state == IsUnmapped && !isIconic(d, window)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(d, ComeBackMessage, False);
        e.xclient.format = 32;
        XSendEvent(d, window, False, NoEventMask, &e);
        XFlush(d);
        return;
    }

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

namespace {

// The toolkit's connection, under its Xlib display.
xcb_connection_t *qtConnection()
{
    Display *d = qtDisplay();
    return d ? XGetXCBConnection(d) : nullptr;
}

// The X events the toolkit reads on its own connection pass here first;
// what is watched for arrives there because it was asked for on that
// connection. The handlers run from the event loop, once the toolkit has
// finished with the event.
class XEventWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // Looks at the events of one type (the code without the bit that marks
    // an event sent by another client).
    XEventWatch(QObject *context, uint8_t eventType)
        : QObject(context)
        , m_eventType(eventType)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        return (event->response_type & 0x7f) == m_eventType && take(event);
    }

protected:
    // True when the event is for this watch alone.
    virtual bool take(const xcb_generic_event_t *event) = 0;
    void later(std::function<void()> step) { QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection); }

private:
    uint8_t m_eventType;
};

class ComeBackRequests final : public XEventWatch {
public:
    ComeBackRequests(QWidget *window, xcb_atom_t message, std::function<void()> handler)
        : XEventWatch(window, XCB_CLIENT_MESSAGE)
        , m_window(window)
        , m_message(message)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool take(const xcb_generic_event_t *event) override
    {
        const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (request->type != m_message || request->window != m_window->internalWinId())
            return false;
        later(m_handler);
        // The toolkit would only report a message it does not know.
        return true;
    }

private:
    QWidget *m_window;
    xcb_atom_t m_message;
    std::function<void()> m_handler;
};

// The notification area is whoever owns the screen's tray selection; the
// X server tells (XFixes) when the owner changes, its window goes or its
// client ends, the three ways an area comes and goes. The toolkit's own
// tray icon follows the same owner (it docks again in a new area).
class NotificationAreaWatch final : public XEventWatch {
public:
    NotificationAreaWatch(QObject *context, xcb_atom_t selection, uint8_t firstEvent, std::function<void(bool)> handler)
        : XEventWatch(context, uint8_t(firstEvent + XCB_XFIXES_SELECTION_NOTIFY))
        , m_selection(selection)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool take(const xcb_generic_event_t *event) override
    {
        const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection == m_selection) {
            const bool running = notify->owner != XCB_NONE;
            later([this, running] { m_handler(running); });
        }
        // Other watches of the same selection see it too.
        return false;
    }

private:
    xcb_atom_t m_selection;
    std::function<void(bool)> m_handler;
};

} // namespace

void onComeBackRequest(QWidget *window, std::function<void()> handler)
{
    xcb_connection_t *c = qtConnection();
    if (!c || !window)
        return;
    new ComeBackRequests(window, atomOf(c, ComeBackMessage), std::move(handler));
}

void onNotificationAreaChange(QObject *context, std::function<void(bool running)> handler)
{
    xcb_connection_t *c = qtConnection();
    Display *d = qtDisplay();
    if (!c || !d)
        return;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    // The version is said before any other request of the extension (the
    // toolkit has said it on this connection already; saying it again is
    // allowed).
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(d));
    const xcb_atom_t selection = atomOf(c, name.constData());
    new NotificationAreaWatch(context, selection, xfixes->first_event, std::move(handler));
    xcb_xfixes_select_selection_input(c, xcb_window_t(DefaultRootWindow(d)), selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
}

} // namespace nimbora
