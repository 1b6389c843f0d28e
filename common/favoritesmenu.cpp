/*
 * Builds the favourites submenu view from the four favourite slots, with a caption for each filled
 * or empty slot.
 */
#include "favoritesmenu.h"

namespace nimbora {

QString favoriteItemCaptionFor(int k, const QString &name) { return QStringLiteral("%1. kedvenc:  ").arg(k) + name; }

QString emptyFavoriteItemCaption(int k) { return QStringLiteral("%1. kedvenc").arg(k); }

FavoritesMenuView favoritesMenuFor(const ProgramState &state)
{
    FavoritesMenuView view;
    for (int k = 1; k <= 4; ++k) {
        const QString &name = state.favorite(k);
        FavoriteItem &item = view.items[k - 1];
        item.visible = !name.isEmpty();
        // An empty slot still gets its "k. kedvenc" caption, even though its item is hidden.
        item.caption = item.visible ? favoriteItemCaptionFor(k, name) : emptyFavoriteItemCaption(k);
        // The submenu is enabled once any slot is filled; four empty slots leave it disabled.
        view.enabled = view.enabled || item.visible;
    }
    return view;
}

} // namespace nimbora
