#pragma once
// What the widget's dialogs share as windows.
class QWidget;

namespace nimbora {

// A dialog window of fixed client size: title and close button only, no
// resizing, no minimise or maximise button; closing it never ends the
// program.
void makeFixedDialogWindow(QWidget *window, int clientWidth, int clientHeight);

// Places the window, frame included, in the middle of the primary screen.
void centreOnScreen(QWidget *window);

// Shows the window centred, in front and active. The frame is known only
// once the window has been shown for the first time; until then the window
// is placed by its client size and put right after showing.
void showCentred(QWidget *window);

} // namespace nimbora
