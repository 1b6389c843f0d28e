#include "favoritesmenu.h"

namespace nimbora {

QString favoriteItemCaptionFor(int k, const QString &name) { return QStringLiteral("%1. kedvenc:  ").arg(k) + name; }

QString emptyFavoriteItemCaption(int k) { return QStringLiteral("%1. kedvenc").arg(k); }

} // namespace nimbora
