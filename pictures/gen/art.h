#pragma once
// Drawing code of every picture. Each function draws in logical pixels (the
// 1x size); the caller scales the painter for the 2x version, so both come
// from the same shapes.
#include <QImage>
#include <QPainter>
#include <QSize>

namespace nimbora::art {

// Set once per picture: device pixels per logical pixel, so helpers that
// work on pixels (soft shadows, pixel-exact masks) know the resolution.
struct Canvas {
    QPainter &p;
    qreal scale; // 1 or 2
    QSizeF size; // logical size
};

void drawSky(Canvas &c, int theme, int index);
void drawAlert(Canvas &c, int index);
void drawMoonPhase(Canvas &c, int index);
void drawFavTile(Canvas &c, int index);
void drawMenu(Canvas &c, int index);
void drawWindowIcon(Canvas &c, int size);
void drawLogo(Canvas &c);

// Pictures with pixel-exact alpha are built pixel by pixel.
QImage makeBackground(int scale);
QImage makeDialog(int scale);
// Cuts a picture to a rounded rectangle with a hard edge: pixels outside are
// fully transparent, pixels inside keep their colour and become opaque.
void cutRoundedCorners(QImage &image, qreal radius);

// Loads the fonts the pictures use from the system's font files.
void loadFonts();

} // namespace nimbora::art
