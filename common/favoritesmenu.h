#pragma once
// The context menu's favourites: submenu OptionKedvencek and its items
// OptionKedvenc1 ... OptionKedvenc4 (k = 1 ... 4). Loading the settings and
// the place dialog both set them up.
#include <QString>

namespace nimbora {

class FavoritesMenu {
public:
    virtual ~FavoritesMenu() = default;

    virtual bool favoritesMenuEnabled() const = 0;
    virtual void setFavoritesMenuEnabled(bool enabled) = 0;
    virtual QString favoriteItemCaption(int k) const = 0;
    virtual void setFavoriteItemCaption(int k, const QString &caption) = 0;
    virtual bool favoriteItemVisible(int k) const = 0;
    virtual void setFavoriteItemVisible(int k, bool visible) = 0;
};

// "k. kedvenc:  " in front of the name, as an item shows a filled slot.
QString favoriteItemCaptionFor(int k, const QString &name);
// Shows favourite k in the menu: the submenu enabled, the item captioned
// with the name and visible.
void showFavorite(FavoritesMenu &menu, int k, const QString &name);
// "k. kedvenc", the caption of an empty slot.
QString emptyFavoriteItemCaption(int k);

} // namespace nimbora
