#pragma once
// Edge snapping on its own, free of any window, so that it can be checked
// without a display. windowing.h declares the same function with its
// default distance.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace nimbora {

constexpr int SnapDistance = 10;

QPoint snapToWorkArea(QPoint topLeft, QSize size, const QRect &workArea, int distance);

} // namespace nimbora
