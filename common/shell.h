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

    virtual void SaveSettings() = 0;
    // The change-place sequence; Varos already holds the new place.
    virtual void ChangePlaceAndRefresh(bool hideMoonPhase) = 0;
    // The refresh command of the context menu.
    virtual void OptionFrissitesClick() = 0;
    // Whole-window opacity (1 ... 255) and a repaint, as the options
    // slider previews it.
    virtual void setMainOpacity(int opacity) = 0;

    // The context menu's favourites: submenu OptionKedvencek and its items
    // OptionKedvenc1 ... OptionKedvenc4 (k = 1 ... 4).
    virtual bool favoritesMenuEnabled() const = 0;
    virtual void setFavoritesMenuEnabled(bool enabled) = 0;
    virtual QString favoriteItemCaption(int k) const = 0;
    virtual void setFavoriteItemCaption(int k, const QString &caption) = 0;
    virtual bool favoriteItemVisible(int k) const = 0;
    virtual void setFavoriteItemVisible(int k, bool visible) = 0;
};

} // namespace nimbora
