#pragma once
// The parts of the window layer that speak Xlib, kept apart so that the X
// headers' macros (None, Bool, Status …) stay out of Qt code.
#include <QByteArrayList>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

namespace nimbora::x11 {

// True when the application runs on an X display (the xcb platform).
bool available();

// Adds atoms to the window's _NET_WM_STATE: on an unmapped window written
// as the property (what a window manager reads when it maps the window),
// on a mapped one asked of the window manager by a client message.
void addNetWmStates(unsigned long window, const QByteArrayList &states);

// Puts the window on a workspace (0xFFFFFFFF: all of them), through the
// _NET_WM_DESKTOP property on an unmapped window and a request to the
// window manager on a mapped one.
void setNetWmDesktop(unsigned long window, quint32 desktop);

// Makes the window transient for the owner (WM_TRANSIENT_FOR): window
// managers keep it above the owner. Read when the window is mapped.
void setTransientFor(unsigned long window, unsigned long owner);

// Replaces the class part of the window's WM_CLASS.
void setClassName(unsigned long window, const QByteArray &className);

// Writes a 32-bit CARDINAL property on the window.
void setCardinal(unsigned long window, const char *property, quint32 value);

// Sets the window's bounding shape (what is drawn and takes the pointer)
// to these rectangles, in the window's own device pixels.
void setBoundingShape(unsigned long window, const QList<QRect> &rects);

// True when the window's parent is a window other than the root (a frame,
// or the notification area that embedded it) and it is on the screen.
bool isEmbedded(unsigned long window);

// Where the window's top-left corner is on the screen, in device pixels,
// as the server has it now.
std::optional<QPoint> rootPosition(unsigned long window);

// The frame that the window manager puts (or will put) around the window.
// Read from the window when it has been framed before; otherwise the
// window manager is asked what it would add, and its answer awaited for at
// most timeoutMs. Empty without a window manager that tells.
std::optional<QMargins> frameExtents(unsigned long window, int timeoutMs);

} // namespace nimbora::x11
