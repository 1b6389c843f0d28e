#pragma once
// Everything the widget does to its window (shape, opacity, position, the
// search for a running widget) needs X11. In a Wayland session with Qt's
// Wayland plugin installed the toolkit would pick Wayland and all of that
// would silently fail, so an X display (XWayland included) is preferred.

// When QT_QPA_PLATFORM is unset or empty and the X display named by DISPLAY
// accepts a connection, makes the toolkit use its xcb platform. Programs the
// widget starts later (the browser) do not inherit that choice. Call before
// the application object exists.
void preferX11Platform();
