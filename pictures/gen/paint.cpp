/*
 * Supplies the shared drawing helpers: a soft shadow made from a blurred alpha mask, and circle
 * and cloud outlines built from path unions. softShadow reads the painter's current world
 * transform, rasterises the shifted path into a device-pixel mask and blurs its alpha with the
 * private three-pass box blur. It then tints the mask and draws it back with the transform reset,
 * so the shadow falls under the shape whatever scale or translation the caller has set. cloudPath
 * builds its outline enlarged and maps it back down to size.
 */
#include "pictures/gen/paint.h"

#include <QTransform>

#include <QImage>
#include <cmath>
#include <vector>

namespace nimbora::art {

namespace {

// Three box blurs of the alpha channel approximate a Gaussian.
void blurAlpha(QImage &img, int radius)
{
    // A radius below 1 leaves the image untouched; otherwise every pixel comes out black, with
    // only its blurred alpha kept.
    if (radius < 1)
        return;
    const int w = img.width(), h = img.height();
    std::vector<int> a(size_t(w) * h), t(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = qAlpha(line[x]);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            // Sliding-window sum: the first window is filled with edge clamping, then each step
            // adds the sample entering on the right and drops the one leaving on the left. Integer
            // division by 2 * radius + 1 truncates, so radius 2 averages five samples.
            for (int x = -radius; x <= radius; ++x)
                sum += a[size_t(y) * w + qBound(0, x, w - 1)];
            for (int x = 0; x < w; ++x) {
                t[size_t(y) * w + x] = sum / (2 * radius + 1);
                sum += a[size_t(y) * w + qMin(x + radius + 1, w - 1)] - a[size_t(y) * w + qMax(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += t[size_t(qBound(0, y, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                a[size_t(y) * w + x] = sum / (2 * radius + 1);
                sum += t[size_t(qMin(y + radius + 1, h - 1)) * w + x] - t[size_t(qMax(y - radius, 0)) * w + x];
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgba(0, 0, 0, a[size_t(y) * w + x]);
    }
}

} // namespace

void softShadow(Canvas &c, const QPainterPath &path, QPointF offset, qreal radius, QColor color)
{
    const QTransform world = c.p.worldTransform();
    const QRectF bounds = world.map(path.translated(offset)).boundingRect();
    // The padding leaves room for the blur to spread outside the shape, e.g. radius 4 at scale 2
    // gives ceil(16) + 2 = 18 device pixels on each side.
    const int pad = int(std::ceil(radius * c.scale * 2)) + 2;
    const QRect area = bounds.toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QImage mask(area.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        // Shifting by -area.topLeft before applying the world transform maps device point
        // area.topLeft to mask pixel (0, 0).
        mp.translate(-area.topLeft());
        mp.setTransform(world, true);
        mp.translate(offset);
        mp.fillPath(path, Qt::black);
    }
    // Three box passes of about radius * scale / 1.7 approximate a Gaussian of the requested
    // width, e.g. radius 4 at scale 2 gives lround(4.7) = 5, and the result is never below 1.
    blurAlpha(mask, qMax(1, int(std::lround(radius * c.scale / 1.7))));
    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tp(&tinted);
        tp.drawImage(0, 0, mask);
        // SourceIn keeps the mask's alpha and takes the colour's RGB, so the colour's own alpha
        // scales the whole shadow.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), color);
    }
    c.p.save();
    // The tinted image is already in device pixels, so it is drawn with no transform; save and
    // restore give the caller back its transform.
    c.p.resetTransform();
    c.p.drawImage(area.topLeft(), tinted);
    c.p.restore();
}

QPainterPath circlePath(QPointF centre, qreal r)
{
    QPainterPath path;
    path.addEllipse(centre, r, r);
    return path;
}

QPainterPath cloudPath(QPointF bottomLeft, qreal width, qreal oversample)
{
    const qreal w = width * oversample;
    const qreal y = -0.62 * w;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, y + 0.30 * w, w, 0.32 * w), 0.16 * w, 0.16 * w);
    shape = shape.united(circlePath(QPointF(0.29 * w, y + 0.37 * w), 0.19 * w));
    shape = shape.united(circlePath(QPointF(0.57 * w, y + 0.30 * w), 0.27 * w));
    shape = shape.united(circlePath(QPointF(0.82 * w, y + 0.43 * w), 0.16 * w));
    QTransform t;
    t.translate(bottomLeft.x(), bottomLeft.y());
    t.scale(1.0 / oversample, 1.0 / oversample);
    return t.map(shape.simplified());
}

} // namespace nimbora::art
