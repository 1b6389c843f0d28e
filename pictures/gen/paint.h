#pragma once
// Shared drawing helpers of the picture sets.
#include <QColor>
#include <QPainterPath>

#include "pictures/gen/art.h"

namespace nimbora::art {

// A soft shadow or glow of `path`: the shape blurred by `radius` logical
// pixels, drawn at `offset` in `color`.
void softShadow(Canvas &c, const QPainterPath &path, QPointF offset, qreal radius, QColor color);

} // namespace nimbora::art
