#include "favoritesmenu.h"

namespace nimbora {

QString favoriteItemCaptionFor(int k, const QString &name) { return QStringLiteral("%1. kedvenc:  ").arg(k) + name; }

void showFavorite(FavoritesMenu &menu, int k, const QString &name)
{
    menu.setFavoritesMenuEnabled(true);
    menu.setFavoriteItemCaption(k, favoriteItemCaptionFor(k, name));
    menu.setFavoriteItemVisible(k, true);
}

QString emptyFavoriteItemCaption(int k) { return QStringLiteral("%1. kedvenc").arg(k); }

} // namespace nimbora
