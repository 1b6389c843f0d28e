// The larger flat pictures: the widget background, the about screen's logo
// and the dialogs' background.
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include "pictures/gen/art.h"
#include "pictures/gen/noise.h"
#include "pictures/gen/paint.h"

#include <algorithm>
#include <cmath>

namespace nimbora::art {

namespace {

bool insideRounded(double px, double py, double w, double h, double r)
{
    if (px < 0 || py < 0 || px >= w || py >= h)
        return false;
    const double cx = qBound(r, px, w - r);
    const double cy = qBound(r, py, h - r);
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

// The fonts are loaded from fixed system paths. addApplicationFont's result is not checked, so a
// file that is absent is skipped silently and Qt substitutes another family.
void loadFonts()
{
    for (const char *file :
         {"/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
          "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
          "/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

// The background is drawn over the window's key colour: its corners must be
// exactly transparent (so the key colour stays and is cut away) and its alpha
// exactly 191 inside with a 181 rim, which is why it is built pixel by pixel
// without anti-aliasing.
QImage makeBackground(int scale)
{
    // The background is 160 x 120 logical pixels, with a corner radius of 7.
    const int w = 160 * scale, h = 120 * scale;
    const double r = 7.0 * scale;
    QImage image(w, h, QImage::Format_ARGB32);
    // The test uses pixel centres, so a pixel counts as inside only when its centre is.
    auto inside = [&](int x, int y) { return insideRounded(x + 0.5, y + 0.5, w, h, r); };
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // A pixel is on the rim when any neighbour one logical pixel away (scale device
            // pixels) is outside, so the rim is 1 pixel wide at 1x and 2 at 2x.
            const bool rim = !inside(x - scale, y) || !inside(x + scale, y) || !inside(x, y - scale)
                          || !inside(x, y + scale);
            // Lighter at the top, with a fine grain of a few levels and a
            // faint diagonal brushing so the surface does not look flat.
            const double ly = double(y) / h;
            const double lx = double(x) / w;
            const double grain = hashNoise(x, y, 7) * 5.0 + hashNoise(x / 2, y, 11) * 2.0;
            const double brush = std::sin((x + y * 0.35) / (2.3 * scale)) * 1.2;
            // The shade is +8 at the top-left corner (6 from height, 2 from width), 0 at the
            // centre and -8 at the bottom-right. Grain adds up to ±7 and the brushing ±1.2, so the
            // red channel ranges roughly from 91 to 121.
            const double shade = 12.0 * (0.5 - ly) + 4.0 * (0.5 - lx) + grain + brush;
            int red = qBound(0, int(std::lround(106 + shade)), 255);
            // Green and blue take the shade at 1.05 and 1.1 times, so lighter areas also turn
            // slightly bluer.
            int green = qBound(0, int(std::lround(124 + shade * 1.05)), 255);
            int blue = qBound(0, int(std::lround(146 + shade * 1.1)), 255);
            if (rim) {
                red = qBound(0, red - 26, 255);
                green = qBound(0, green - 26, 255);
                blue = qBound(0, blue - 22, 255);
            }
            line[x] = qRgba(red, green, blue, rim ? 181 : 191);
        }
    }
    return image;
}

// Converting to straight ARGB32 lets alpha be set directly. Pixels outside the rounded outline
// become fully transparent, and pixels inside become fully opaque, so partial alpha left by
// anti-aliasing is replaced and the edge is hard.
void cutRoundedCorners(QImage &image, qreal radius)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!insideRounded(x + 0.5, y + 0.5, w, h, radius))
                line[x] = qRgba(0, 0, 0, 0);
            else
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255);
        }
    }
}

// Draws in logical units; the olive panel always spans the top 86 units and the band fills the
// rest of the height.
void drawLogo(Canvas &c)
{
    QPainter &p = c.p;
    const qreal w = c.size.width(), h = c.size.height();
    // Olive panel, lit from above, with faint isobars for texture.
    QLinearGradient panel(0, 0, 0, 86);
    panel.setColorAt(0.0, QColor(0x8D9C3E));
    panel.setColorAt(1.0, QColor(0x5C6A1F));
    p.fillRect(QRectF(0, 0, w, 86), panel);
    p.save();
    p.setClipRect(QRectF(0, 0, w, 86));
    p.setBrush(Qt::NoBrush);
    // Seven concentric ellipses around (200, 10) alternate alpha 20 and 28; the clip keeps them
    // inside the panel.
    for (int i = 0; i < 7; ++i) {
        p.setPen(QPen(QColor(255, 255, 230, 20 + (i % 2) * 8), 1.0));
        p.drawEllipse(QPointF(200, 10), 18.0 + i * 16.0, 12.0 + i * 11.0);
    }
    p.restore();

    // The lower band carries the version and the start count in black, so
    // it stays light and quiet.
    QLinearGradient band(0, 86, 0, h);
    band.setColorAt(0.0, QColor(0xEEF0D6));
    band.setColorAt(1.0, QColor(0xE0E5BF));
    p.fillRect(QRectF(0, 86, w, h - 86), band);
    // The seam is a dark line at y 85 over the panel and a light line at y 86 over the band's top
    // row.
    p.fillRect(QRectF(0, 85, w, 1), QColor(0x4A5518));
    p.fillRect(QRectF(0, 86, w, 1), QColor(0xC8CF98));

    // Small emblem: sun behind a cloud.
    p.save();
    // The emblem has its own origin at (14, 10), and save/restore confines that shift to the
    // emblem.
    p.translate(14, 10);
    QRadialGradient sunCore(QPointF(24, 12), 14);
    sunCore.setColorAt(0, QColor(0xFFF3A0));
    sunCore.setColorAt(0.6, QColor(0xFFC928));
    sunCore.setColorAt(1, QColor(0xF08C00));
    p.setPen(QPen(QColor(0xFFD54A), 2.0, Qt::SolidLine, Qt::RoundCap));
    // Eight rays at 45° steps run from radius 12.5 to 16.5 around (24, 14), clear of the radius-10
    // core.
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i);
        p.drawLine(QPointF(24, 14) + QPointF(qCos(a), qSin(a)) * 12.5,
                   QPointF(24, 14) + QPointF(qCos(a), qSin(a)) * 16.5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(sunCore);
    p.drawEllipse(QPointF(24, 14), 10, 10);
    QPainterPath cloud;
    cloud.addRoundedRect(QRectF(0, 20, 34, 14), 7, 7);
    QPainterPath bump;
    bump.addEllipse(QPointF(10, 21), 7, 7);
    cloud = cloud.united(bump);
    bump = QPainterPath();
    bump.addEllipse(QPointF(20, 18), 9.5, 9.5);
    // After the union, simplified merges the overlapping outlines into one, so the shadow and the
    // fill each cover the cloud once.
    cloud = cloud.united(bump).simplified();
    // inner shares the painter, so softShadow picks up whatever transform is active when it is
    // called: the emblem's offset here, and the plain logo space for the name after restore.
    Canvas inner{p, c.scale, c.size};
    softShadow(inner, cloud, QPointF(1, 2), 2.5, QColor(20, 30, 0, 110));
    QLinearGradient cg(0, 8, 0, 34);
    cg.setColorAt(0, Qt::white);
    cg.setColorAt(1, QColor(0xD8E0E8));
    p.setBrush(cg);
    p.drawPath(cloud);
    p.restore();

    // The name.
    QFont font(QStringLiteral("Carlito"));
    font.setBold(true);
    font.setPixelSize(42);
    QPainterPath name;
    name.addText(0, 0, font, QStringLiteral("Nimbora"));
    QFont plusFont = font;
    plusFont.setPixelSize(44);
    QPainterPath plus;
    plus.addText(0, 0, plusFont, QStringLiteral("+"));
    // The name and the plus sign, with a 3-unit gap, are centred between x 60 and w - 10. For
    // example, text 170 wide with w 300 gives left = 60 + (230 - 170) / 2 = 90.
    const qreal textWidth = name.boundingRect().width() + 3 + plus.boundingRect().width();
    const qreal left = 60 + (w - 60 - 10 - textWidth) / 2;
    const qreal baseline = 48;
    // addText puts the baseline at y 0 and its bounding box need not start at x 0, so the box's
    // left edge is moved onto `left` and the baseline to y 48.
    name.translate(left - name.boundingRect().left(), baseline);
    // The plus, set 2 pixels larger, follows the name 3 units to the right and sits 2 units
    // higher.
    plus.translate(name.boundingRect().right() + 3 - plus.boundingRect().left(), baseline - 2);
    // One shadow of the union, so the shadows of the name and the plus are not drawn twice where
    // they meet.
    softShadow(inner, name.united(plus), QPointF(1.5, 2.5), 2.5, QColor(30, 40, 0, 150));
    QLinearGradient tg(0, baseline - 36, 0, baseline);
    tg.setColorAt(0, Qt::white);
    tg.setColorAt(1, QColor(0xF1F3DA));
    p.setPen(Qt::NoPen);
    p.setBrush(tg);
    p.drawPath(name);
    QLinearGradient pg(0, baseline - 36, 0, baseline);
    pg.setColorAt(0, QColor(0xFFE066));
    pg.setColorAt(1, QColor(0xF5A000));
    p.setBrush(pg);
    p.drawPath(plus);

    // The slogan.
    QFont sloganFont(QStringLiteral("Carlito"));
    sloganFont.setItalic(true);
    sloganFont.setBold(true);
    sloganFont.setPixelSize(15);
    p.setFont(sloganFont);
    p.setPen(QColor(0xF4F1C8));
    // The slogan is centred in the strip from y 58 to 80, still inside the olive panel.
    p.drawText(QRectF(0, 58, w, 22), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Az időjárás egy pillantásra"));
}

// Contour lines of a smooth pressure-like field, evaluated per pixel in
// logical coordinates so 1x and 2x show the same lines. A line's coverage
// comes from the distance to the nearest level divided by the field's slope.
QImage makeDialog(int scale)
{
    // The picture is 338 x 136 logical pixels.
    const int w = 338 * scale, h = 136 * scale;
    struct Centre {
        double x, y, sx, sy, amp;
    };
    // Each centre is a Gaussian bump given as position, spread in x and y, and amplitude; negative
    // amplitudes make lows. Some centres lie outside the picture, so only their flanks appear.
    const Centre centres[] = {{70, 40, 90, 70, 1.0},
                              {250, 100, 110, 60, -0.9},
                              {330, 10, 60, 50, 0.6},
                              {150, 140, 70, 50, 0.5},
                              {-10, 130, 60, 60, -0.4}};
    auto field = [&](double x, double y) {
        double v = 0.004 * x; // a gentle overall slope keeps lines everywhere
        for (const Centre &cn : centres) {
            const double dx = (x - cn.x) / cn.sx, dy = (y - cn.y) / cn.sy;
            v += cn.amp * std::exp(-(dx * dx + dy * dy));
        }
        return v * 9.0; // levels per unit
    };
    QImage image(w, h, QImage::Format_ARGB32);
    const QColor paper(0xF5F7F3), paperLow(0xEEF2EE);
    for (int py = 0; py < h; ++py) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < w; ++px) {
            // The field is sampled at each pixel's centre in logical coordinates, so both scales
            // trace the same contour lines.
            const double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
            const double v = field(x, y);
            // Central differences 0.25 logical units either side give the slope in levels per
            // logical unit.
            const double gx = (field(x + 0.25, y) - field(x - 0.25, y)) / 0.5;
            const double gy = (field(x, y + 0.25) - field(x, y - 0.25)) / 0.5;
            // The floor of 1e-6 avoids dividing by zero on flat spots; there the distance becomes
            // huge, so no line is drawn.
            const double slope = std::max(std::hypot(gx, gy), 1e-6);
            const double nearest = std::round(v);
            // For example, v 12.3 with slope 0.5 at scale 2 lies 0.3 / 0.5 * 2 = 1.2 device pixels
            // from level 12.
            const double dist = std::abs(v - nearest) / slope * scale; // device pixels
            // Every fifth level is a major line, thicker and darker. C++ % gives 0 for -5 and -10
            // as well, so levels below zero follow the same pattern.
            const bool major = (long long)nearest % 5 == 0;
            const double half = (major ? 0.75 : 0.5) * scale;
            // Coverage is full within the half-width and falls off linearly over one device pixel.
            // In the example above, level 12 is minor, so half is 1 and the cover is 1 + 0.5 - 1.2
            // = 0.3.
            const double cover = std::clamp(half + 0.5 - dist, 0.0, 1.0);
            const double t = double(py) / h;
            double r = paper.red() + (paperLow.red() - paper.red()) * t;
            double g = paper.green() + (paperLow.green() - paper.green()) * t;
            double b = paper.blue() + (paperLow.blue() - paper.blue()) * t;
            const double ink = cover * (major ? 0.55 : 0.38);
            // Mixes each channel toward the ink colour 0x8FA6B8: channel * (1 - ink) + ink colour
            // * ink.
            r += (0x8FA6B8 >> 16 & 0xff) * ink - r * ink;
            g += (0x8FA6B8 >> 8 & 0xff) * ink - g * ink;
            b += (0x8FA6B8 & 0xff) * ink - b * ink;
            // The same grain of ±1.2 levels goes on all three channels, so it changes brightness
            // and not hue; the result is fully opaque.
            const double grain = hashNoise(px, py, 3) * 1.2;
            line[px] = qRgba(qBound(0, int(std::lround(r + grain)), 255), qBound(0, int(std::lround(g + grain)), 255),
                             qBound(0, int(std::lround(b + grain)), 255), 255);
        }
    }
    return image;
}

} // namespace nimbora::art
