// A window manager that maps every window where it asks to be and never
// moves one that is on the screen: a request to move it is answered with
// where it stays (the synthetic ConfigureNotify that ICCCM asks for), as
// the X server of some Wayland compositors does with the widget's drag.
// Sizes and stacking are granted. It announces itself on the root window
// like any other window manager.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <set>

namespace {

bool otherManager = false;
int noteOtherManager(Display *, XErrorEvent *)
{
    otherManager = true;
    return 0;
}
int ignoreError(Display *, XErrorEvent *) { return 0; }

void announce(Display *d, Window root)
{
    const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom supporting = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {root, check})
        XChangeProperty(d, w, supporting, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&check), 1);
    const char name[] = "refusing-wm";
    XChangeProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(name), sizeof name - 1);
}

// Tells the client where its window is, as a window manager must when it
// does not do what was asked.
void answerWithWhereItIs(Display *d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.display = d;
    e.xconfigure.event = w;
    e.xconfigure.window = w;
    e.xconfigure.x = a.x;
    e.xconfigure.y = a.y;
    e.xconfigure.width = a.width;
    e.xconfigure.height = a.height;
    e.xconfigure.border_width = a.border_width;
    e.xconfigure.above = None;
    e.xconfigure.override_redirect = False;
    XSendEvent(d, w, False, StructureNotifyMask, &e);
}

} // namespace

int main()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("refusing-wm: no display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XSetErrorHandler(noteOtherManager);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (otherManager) {
        std::fputs("refusing-wm: another window manager runs\n", stderr);
        return 1;
    }
    // Windows vanish while they are looked at.
    XSetErrorHandler(ignoreError);
    announce(d, root);
    XSync(d, False);

    std::set<Window> shown;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case MapRequest:
            XMapWindow(d, e.xmaprequest.window);
            shown.insert(e.xmaprequest.window);
            break;
        case UnmapNotify: shown.erase(e.xunmap.window); break;
        case DestroyNotify: shown.erase(e.xdestroywindow.window); break;
        case ConfigureRequest: {
            const XConfigureRequestEvent &r = e.xconfigurerequest;
            XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            unsigned long mask = r.value_mask;
            const bool refused = shown.count(r.window) && (mask & (CWX | CWY));
            if (refused)
                mask &= ~static_cast<unsigned long>(CWX | CWY);
            XConfigureWindow(d, r.window, static_cast<unsigned>(mask), &changes);
            if (refused)
                answerWithWhereItIs(d, r.window);
            break;
        }
        default: break;
        }
        XFlush(d);
    }
}
