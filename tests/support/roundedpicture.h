#pragma once
// A 160 x 120 picture in the widget background's manner: transparent
// outside rounded corners, translucent inside, with a faint edge; at a
// device pixel ratio, drawn at that many pixels per point.
#include <QImage>
#include <QPainter>

namespace nimbora::testing {

inline QImage roundedPicture(qreal dpr = 1.0)
{
    QImage image((QSizeF(160, 120) * dpr).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 110, 130, 191));
    p.drawRoundedRect(QRectF(0, 0, 160, 120), 7, 7);
    return image;
}

} // namespace nimbora::testing
