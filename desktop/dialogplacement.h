#pragma once
// What the widget's dialogs share as windows.
class QWidget;

namespace nimbora {

// A dialog window of fixed client size: title and close button only, no
// resizing, no minimise or maximise button; closing it never ends the
// program.
void makeFixedDialogWindow(QWidget *window, int clientWidth, int clientHeight);

// Places the window, frame included, in the middle of the primary screen.
// Before the first showing the frame is asked of the window manager, which
// adds it only when it maps the window.
void centreOnScreen(QWidget *window);

// Shows the window centred, in front and active.
void showCentred(QWidget *window);

} // namespace nimbora
