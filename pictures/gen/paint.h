#pragma once
// Shared drawing helpers of the picture sets.
#include <QColor>
#include <QPainterPath>

#include "pictures/gen/art.h"

namespace nimbora::art {

// A soft shadow or glow of `path`: the shape blurred by `radius` logical
// pixels, drawn at `offset` in `color`.
void softShadow(Canvas &c, const QPainterPath &path, QPointF offset, qreal radius, QColor color);

QPainterPath circlePath(QPointF centre, qreal r);

// A cumulus outline: a flat-bottomed capsule with three rounded heads,
// anchored at its bottom-left corner; its height is 0.62 of the width.
// Path unions flatten curves with a tolerance fixed in path units, so the
// shape is built `oversample` times larger and scaled down: larger pictures
// need more to stay round.
QPainterPath cloudPath(QPointF bottomLeft, qreal width, qreal oversample);

} // namespace nimbora::art
