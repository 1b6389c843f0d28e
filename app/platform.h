#pragma once
// Everything the widget does to its window (shape, opacity, position, the
// search for a running widget) needs X11. In a Wayland session with Qt's
// Wayland plugin installed the toolkit would pick Wayland and all of that
// would silently fail; without the plugin and without X it would abort. So
// the widget runs on an X display (XWayland included), or on whatever
// platform QT_QPA_PLATFORM names, and on nothing else.

#include <QByteArray>

// When QT_QPA_PLATFORM is unset or empty and the X display named by DISPLAY
// accepts a connection, makes the toolkit use its xcb platform. Programs the
// widget starts later (the browser) do not inherit that choice. Call before
// the application object exists.
// False when the widget cannot run: no other platform was asked for (or xcb
// was) and no X display answers.
bool preferX11Platform();

// The one line that says why the widget did not start, and how to get an X
// display; ends with a newline.
QByteArray noXDisplayMessage();
