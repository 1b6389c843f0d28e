// A bare notification area for tests: a window the window manager leaves
// alone (as some stand-alone trays are), right on the root, whose icons are
// its own direct children, each 24 x 24. It takes the tray selection of
// screen 0, announces itself as the protocol asks, docks every icon that
// asks and runs until it is killed; the server then hands the icons back to
// the root, and their programs make them anew for the next area.
//
//   bare-notification-area [x y]
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long RequestDock = 0;
constexpr long EmbeddedNotify = 0;
constexpr int IconSize = 24;

void sendEmbeddedNotify(Display *d, Window icon, Window area)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = icon;
    e.xclient.message_type = XInternAtom(d, "_XEMBED", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = EmbeddedNotify;
    e.xclient.data.l[3] = long(area);
    e.xclient.data.l[4] = 0; // protocol version
    XSendEvent(d, icon, False, NoEventMask, &e);
}

} // namespace

int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "bare-notification-area: no display\n");
        return 1;
    }
    const int x = argc > 2 ? std::atoi(argv[1]) : 1600;
    const int y = argc > 2 ? std::atoi(argv[2]) : 1040;
    const Window root = DefaultRootWindow(d);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    attributes.event_mask = SubstructureNotifyMask;
    const Window area = XCreateWindow(d, root, x, y, 8 * IconSize, IconSize, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, area, "bare notification area");
    XMapWindow(d, area);

    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(d, selection, area, CurrentTime);
    if (XGetSelectionOwner(d, selection) != area) {
        std::fprintf(stderr, "bare-notification-area: another notification area runs\n");
        return 1;
    }
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(d, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = long(selection);
    manager.xclient.data.l[2] = long(area);
    XSendEvent(d, root, False, StructureNotifyMask, &manager);
    XFlush(d);

    const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    int docked = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != RequestDock)
            continue;
        const Window icon = Window(e.xclient.data.l[2]);
        XAddToSaveSet(d, icon);
        XReparentWindow(d, icon, area, docked * IconSize, 0);
        XResizeWindow(d, icon, IconSize, IconSize);
        XMapWindow(d, icon);
        sendEmbeddedNotify(d, icon, area);
        XFlush(d);
        docked = (docked + 1) % 8;
    }
}
