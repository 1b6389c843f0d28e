#include "snap.h"

#include <cstdlib>

namespace nimbora {

QPoint snapToWorkArea(QPoint topLeft, QSize size, const QRect &workArea, int distance)
{
    int left = topLeft.x();
    int top = topLeft.y();
    // A move to the very origin is left alone.
    if (left == 0 && top == 0)
        return topLeft;

    // Right and bottom are the first column and row outside the area
    // (QRect::right() is the last one inside).
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();

    // Each step works on the result of the one before, so on a window about
    // as wide as the area the right edge has the last word.
    if (std::abs(left - workArea.x()) < distance)
        left = workArea.x();
    if (std::abs(top - workArea.y()) < distance)
        top = workArea.y();
    if (std::abs(left + size.width() - areaRight) < distance)
        left = areaRight - size.width();
    if (std::abs(top + size.height() - areaBottom) < distance)
        top = areaBottom - size.height();
    return QPoint(left, top);
}

} // namespace nimbora
