#include "pictures/gen/art.h"

namespace nimbora::art {

static void placeholder(Canvas &c, QColor color)
{
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(color);
    c.p.drawRoundedRect(QRectF(1, 1, c.size.width() - 2, c.size.height() - 2), 3, 3);
}

void drawAlert(Canvas &c, int index) { placeholder(c, index < 3 ? Qt::blue : Qt::red); }
void drawMoonPhase(Canvas &c, int) { placeholder(c, QColor(240, 230, 180)); }
void drawFavTile(Canvas &c, int) { placeholder(c, QColor(250, 240, 210)); }
void drawMenu(Canvas &c, int) { placeholder(c, QColor(80, 120, 200)); }
void drawWindowIcon(Canvas &c, int) { placeholder(c, QColor(250, 200, 60)); }

} // namespace nimbora::art
