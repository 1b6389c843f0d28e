#pragma once
// The context menu's favourites: submenu OptionKedvencek and its items
// OptionKedvenc1 ... OptionKedvenc4 (k = 1 ... 4), as the four slots of the
// program state decide them. The menu shows this whenever it opens, so the
// slots are the one place favourites live.
#include "programstate.h"

#include <QString>

#include <array>

namespace nimbora {

struct FavoriteItem {
    bool visible = false;
    QString caption;
};

struct FavoritesMenuView {
    // The submenu can be opened only when it has an item to offer.
    bool enabled = false;
    std::array<FavoriteItem, 4> items; // slot k at k - 1
};

// A filled slot's item shows "k. kedvenc:  " and the name; an empty slot's
// item is hidden.
FavoritesMenuView favoritesMenuFor(const ProgramState &state);

// "k. kedvenc:  " in front of the name, as an item shows a filled slot.
QString favoriteItemCaptionFor(int k, const QString &name);
// "k. kedvenc", the caption of an empty slot.
QString emptyFavoriteItemCaption(int k);

} // namespace nimbora
