#pragma once
// What the dialogs ask of the main window. TForm1 implements it; dialog
// tests use a fake.
#include "programstate.h"
#include <QString>

namespace nimbora {

class Shell {
public:
    virtual ~Shell() = default;

    virtual ProgramState &state() = 0;

    // Enable or disable TForm1 (a dialog is open while it is disabled).
    virtual void setMainEnabled(bool enabled) = 0;
    virtual bool mainEnabled() const = 0;

    virtual void saveSettings() = 0;
    // The place dialog's choice: the change-place sequence, run when no
    // other sequence runs.
    virtual void choosePlace(const QString &place) = 0;
    // The refresh command of the context menu.
    virtual void refreshNow() = 0;
    // Whole-window opacity (1 ... 255) and a repaint, as the options
    // slider previews it.
    virtual void setMainOpacity(int opacity) = 0;
};

} // namespace nimbora
