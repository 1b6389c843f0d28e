// The larger flat pictures: the widget background, the about screen's logo
// and the dialogs' background.
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

#include "pictures/gen/art.h"
#include "pictures/gen/noise.h"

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

void loadFonts()
{
    for (const char *file : {"/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
                             "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
                             "/usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

// The background is drawn over the window's key colour: its corners must be
// exactly transparent (so the key colour stays and is cut away) and its alpha
// exactly 191 inside with a 181 rim, which is why it is built pixel by pixel
// without anti-aliasing.
QImage makeBackground(int scale)
{
    const int w = 160 * scale, h = 120 * scale;
    const double r = 7.0 * scale;
    QImage image(w, h, QImage::Format_ARGB32);
    auto inside = [&](int x, int y) { return insideRounded(x + 0.5, y + 0.5, w, h, r); };
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const bool rim = !inside(x - scale, y) || !inside(x + scale, y)
                             || !inside(x, y - scale) || !inside(x, y + scale);
            // Lighter at the top, with a fine grain of a few levels and a
            // faint diagonal brushing so the surface does not look flat.
            const double ly = double(y) / h;
            const double lx = double(x) / w;
            const double grain = hashNoise(x, y, 7) * 5.0 + hashNoise(x / 2, y, 11) * 2.0;
            const double brush = std::sin((x + y * 0.35) / (2.3 * scale)) * 1.2;
            const double shade = 12.0 * (0.5 - ly) + 4.0 * (0.5 - lx) + grain + brush;
            int red = qBound(0, int(std::lround(106 + shade)), 255);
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

void drawLogo(Canvas &c)
{
    QPainter &p = c.p;
    p.fillRect(QRectF(QPointF(0, 0), c.size), QColor(110, 122, 48));
    p.fillRect(QRectF(0, 84, c.size.width(), 36), QColor(222, 226, 190));
    QFont font(QStringLiteral("Carlito"));
    font.setBold(true);
    font.setPixelSize(46);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 4, c.size.width(), 56), Qt::AlignCenter, QStringLiteral("Nimbora+"));
}

void drawDialog(Canvas &c)
{
    c.p.fillRect(QRectF(QPointF(0, 0), c.size), QColor(244, 246, 242));
}

} // namespace nimbora::art
