#pragma once
// What the widget's dialogs share as windows.
class QWidget;

namespace nimbora {

// A dialog window of fixed client size: title and close button only, no
// resizing, no minimise or maximise button; closing it never ends the
// program. It is one of the program's windows (below).
void makeFixedDialogWindow(QWidget *window, int clientWidth, int clientHeight);

// Like every window of the program but the widget's own (the about screen,
// the dialogs, the message boxes): no taskbar entry, and restored at once
// should a window manager minimise (iconify) it.
void keepAsProgramWindow(QWidget *window);

// Restores the window at once whenever a window manager minimises
// (iconifies) it: no window of the program, the widget included, has a
// taskbar entry to come back from.
void refuseMinimise(QWidget *window);

// Keeps a plain window (not a dialog: a frameless one) above the owner from
// its next showing on.
void keepAbove(QWidget *window, QWidget *owner);

// Shows the window, restored if it was minimised or maximised, in front
// and active: what every window of the program does when it is chosen
// again while open.
void bringBack(QWidget *window);

// Places the window, frame included, in the middle of the primary screen.
// Before the first showing the frame is asked of the window manager, which
// adds it only when it maps the window; should it answer too late, the
// window is placed again once it is on the screen.
void centreOnScreen(QWidget *window);

// Shows the window centred, in front and active; one that is open already
// stays where it is and is brought back as by bringBack.
void showCentred(QWidget *window);

} // namespace nimbora
