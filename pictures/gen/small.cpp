// The small pictures: temperature warnings, moon phases, favourite tiles,
// menu pictures and the window icon. They are drawn on the pixel grid of
// their 1x size (one-pixel outlines sit on half pixels) so they stay crisp
// at 16 and 20 pixels; the 2x versions reuse the same shapes.
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "pictures/gen/art.h"
#include "pictures/gen/paint.h"

namespace nimbora::art {

namespace {

const QColor ink(0x2B3A4A); // outline of the menu set

// Round caps and joins keep line ends and corners soft at this size. The default width of 1.0 is
// one pixel of the 1x grid, so outlines placed on half pixels cover exactly one pixel row.
QPen outline(QColor colour, qreal width = 1.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient runs straight down from y = top to y = bottom. Qt's default pad spread keeps colour
// a above top and colour b below bottom, so a shape taller than the span still fills fully.
QLinearGradient vertical(qreal top, qreal bottom, QColor a, QColor b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The menu sun-and-cloud and the window icon both get their cloud here, so they share the same
// third argument to cloudPath.
QPainterPath smallCloud(QPointF bottomLeft, qreal width) { return cloudPath(bottomLeft, width, 20); }

// Builds a five-pointed star from ten points 36 degrees apart. Even i uses the outer radius (tips)
// and odd i the inner radius (notches). Starting at -90 degrees points the first tip straight up
// in Qt's y-down space: for centre (8, 8.6) and outer 7.4, the top tip lands at (8, 1.2).
QPainterPath starPath(QPointF c, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF q = c + QPointF(qCos(a), qSin(a)) * r;
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

// ---- temperature warnings -------------------------------------------------

struct AlertStyle {
    // Selects between the sun symbol with rising mercury and the snowflake with falling mercury.
    bool hot;
    // Sets how many of the three bars are filled and how far the mercury moves from its mildest
    // position.
    int level; // 1 .. 3
    QColor colour;
};

// Indexes 0 to 2 are cold, from most severe (level 3, darkest blue) to mildest. Indexes 3 and 4
// are hot, rising in severity. Index 5 and every index outside 0..4 fall to the default, the
// level-3 hot red.
AlertStyle alertStyle(int index)
{
    switch (index) {
    case 0: return {false, 3, QColor(0x163F7A)};
    case 1: return {false, 2, QColor(0x2472C8)};
    case 2: return {false, 1, QColor(0x48A8E8)};
    case 3: return {true, 1, QColor(0xF29D12)};
    case 4: return {true, 2, QColor(0xE8601C)};
    default: return {true, 3, QColor(0xD01F1A)};
    }
}

// level is the y of the mercury top. The tube is five pixels wide on half-pixel edges, x 2.5 to
// 7.5, and runs from y 0.5 down to the bulb centre. The bulb has radius 3.9 around (5, height -
// 4.5). For height 20 the bulb centre is (5, 15.5) and its bottom reaches y 19.4.
void thermometer(QPainter &p, qreal height, qreal level, QColor colour)
{
    const QPointF bulb(5.0, height - 4.5);
    // Built ten times larger so the union keeps its curves at 2x.
    QPainterPath body;
    body.addRoundedRect(QRectF(25, 5, 50, height * 10 - 50), 25, 25);
    // The union and simplify merge tube and bulb into one outline, so the stroke does not draw the
    // seam where they overlap.
    body = body.united(circlePath(bulb * 10, 39)).simplified();
    body = QTransform::fromScale(0.1, 0.1).map(body);
    p.setPen(outline(ink));
    p.setBrush(QColor(0xF7FAFC));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(bulb, 2.7, 2.7);
    // The column runs from level down to the bulb centre, so it always joins the filled bulb drawn
    // just before.
    p.drawRoundedRect(QRectF(4.0, level, 2.0, bulb.y() - level), 1.0, 1.0);
    // A small translucent highlight sits up and left of the bulb centre.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(bulb + QPointF(-0.9, -0.9), 0.9, 0.9);
}

// For cold styles, draws three strokes through c, each 2r long and 60 degrees apart, starting
// vertical. For hot styles, draws eight short rays and a gradient disc.
void alertSymbol(QPainter &p, const AlertStyle &st, QPointF c, qreal r)
{
    if (!st.hot) {
        QPainterPath flake;
        for (int i = 0; i < 3; ++i) {
            const qreal a = qDegreesToRadians(90.0 + 60.0 * i);
            const QPointF d(qCos(a) * r, qSin(a) * r);
            flake.moveTo(c - d);
            flake.lineTo(c + d);
        }
        p.setBrush(Qt::NoBrush);
        // The wide translucent white pass draws first as a halo, and the narrow coloured pass goes
        // over it. This keeps the flake readable where it overlaps other shapes.
        p.setPen(QPen(QColor(255, 255, 255, 220), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(flake);
        p.setPen(QPen(st.colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(flake);
        // The early return keeps the sun drawing below from running for cold styles.
        return;
    }
    p.setPen(QPen(st.colour, 1.3, Qt::SolidLine, Qt::RoundCap));
    // Rays run from 0.62r to r at 45-degree steps. For r = 5.4 that is about 3.35 to 5.4, leaving
    // a gap around the disc of radius 0.42r (about 2.27).
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i);
        const QPointF d(qCos(a), qSin(a));
        p.drawLine(c + d * (r * 0.62), c + d * r);
    }
    // The gradient centre is shifted up-left by 0.2r, so the highlight falls off-centre. The alert
    // colour is reached 0.6r from that point, which leaves the lower-right rim in the plain alert
    // colour.
    QRadialGradient g(c - QPointF(r * 0.2, r * 0.2), r * 0.6);
    g.setColorAt(0, QColor(0xFFE680));
    g.setColorAt(1, st.colour);
    p.setPen(outline(st.colour.darker(130), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, r * 0.42, r * 0.42);
}

// Three bars 2 wide at x 10.5, 13.5 and 16.5 grow in height (2, 3.5, 5) and share one bottom edge.
// Bars with index below level are coloured and the rest are grey and translucent. At level 2, the
// first two bars are coloured and the tallest stays grey.
void levelBars(QPainter &p, const AlertStyle &st, qreal bottom)
{
    for (int i = 0; i < 3; ++i) {
        const qreal h = 2.0 + 1.5 * i;
        const QRectF bar(10.5 + 3.0 * i, bottom - h, 2.0, h);
        if (i < st.level) {
            p.setPen(outline(st.colour.darker(140), 1.0));
            p.setBrush(st.colour);
        } else {
            p.setPen(outline(QColor(0x8B97A3), 1.0));
            p.setBrush(QColor(255, 255, 255, 120));
        }
        p.drawRect(bar);
    }
}

// ---- menu pictures --------------------------------------------------------

void menuSunCloud(QPainter &p)
{
    // The sun is drawn before the cloud so the cloud covers its lower-left part.
    p.setPen(outline(QColor(0xC27C00)));
    p.setBrush(vertical(1, 10, QColor(0xFFE27A), QColor(0xFFB300)));
    p.drawEllipse(QPointF(10.5, 5.5), 4.0, 4.0);
    const QPainterPath c = smallCloud(QPointF(1.5, 14.5), 11.5);
    p.setPen(outline(QColor(0x5A6E84)));
    p.setBrush(vertical(6, 14.5, Qt::white, QColor(0xD4DEE8)));
    p.drawPath(c);
}

void menuMap(QPainter &p)
{
    // Points 0 to 3 zigzag along the top edge and 4 to 7 run back along the bottom. Passing the
    // whole list as one polygon therefore traces the outer border, and the pairs 1–6 and 2–5 are
    // the two folds.
    const QList<QPointF> pts{{1.5, 3.5},   {5.5, 1.5},   {10.5, 3.5}, {14.5, 1.5},
                             {14.5, 12.5}, {10.5, 14.5}, {5.5, 12.5}, {1.5, 14.5}};
    QPainterPath panels[3];
    panels[0].addPolygon(QPolygonF({pts[0], pts[1], pts[6], pts[7]}));
    panels[1].addPolygon(QPolygonF({pts[1], pts[2], pts[5], pts[6]}));
    panels[2].addPolygon(QPolygonF({pts[2], pts[3], pts[4], pts[5]}));
    const QColor fills[3] = {QColor(0xCFE3A4), QColor(0xE6F0C8), QColor(0xBCD78C)};
    // The pattern is fills without a pen first, then the river, then the border and fold lines
    // last, so the outlines sit on top of the river.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(fills[i]);
        p.drawPath(panels[i]);
    }
    // a river across the panels
    QPainterPath river;
    river.moveTo(1.5, 9.0);
    river.cubicTo(5, 6.5, 8, 11.5, 14.5, 7.0);
    p.setPen(QPen(QColor(0x4A90D9), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    p.setPen(outline(QColor(0x566B2B)));
    p.drawPolygon(QPolygonF(pts));
    p.drawLine(pts[1], pts[6]);
    p.drawLine(pts[2], pts[5]);
}

// Draws a teardrop pin. The path starts at the tip, 2.35r below the head centre, and curves up the
// left side to the circle's leftmost point. It then arcs over the top (180 down to 0 degrees) and
// curves back to the tip. With r = 3.2 at y 8, the tip reaches about y 15.5.
void pin(QPainter &p, QPointF head, qreal r)
{
    QPainterPath path;
    path.moveTo(head.x(), head.y() + r * 2.35);
    path.cubicTo(head.x() - r * 0.4, head.y() + r * 1.5, head.x() - r, head.y() + r * 0.9, head.x() - r, head.y());
    path.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    path.cubicTo(head.x() + r, head.y() + r * 0.9, head.x() + r * 0.4, head.y() + r * 1.5, head.x(),
                 head.y() + r * 2.35);
    p.setPen(outline(QColor(0x9A1B14)));
    p.setBrush(vertical(head.y() - r, head.y() + 2 * r, QColor(0xFF6F5E), QColor(0xD02A1E)));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(head, r * 0.38, r * 0.38);
}

void menuList(QPainter &p)
{
    p.setPen(outline(QColor(0x6B7785)));
    p.setBrush(vertical(1, 15, Qt::white, QColor(0xE8EDF2)));
    p.drawRect(QRectF(1.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(0x8A96A3), 1.0));
    // Four text lines sit 2.5 apart from y 4.5. Even lines end at x 9.5 and odd ones end at 7.5,
    // which gives the ragged look of a list.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(3.5, 4.5 + 2.5 * i), QPointF(i % 2 ? 7.5 : 9.5, 4.5 + 2.5 * i));
    // The pin comes last so it overlaps the sheet's right edge.
    pin(p, QPointF(11.5, 8.0), 3.2);
}

void menuGear(QPainter &p)
{
    const QPointF c(8, 8);
    QPainterPath gear;
    const int teeth = 8;
    // Uses 32 vertices, 11.25 degrees apart and shifted back half a step. Vertices with i % 4 of 0
    // or 1 sit at 7.2 (tooth tops) and those with 2 or 3 sit at 5.4 (gaps), giving eight
    // flat-topped teeth. For example, i = 0 lies at -5.625 degrees.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = qDegreesToRadians(360.0 * (i - 0.5) / (teeth * 4));
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 7.2 : 5.4;
        const QPointF q = c + QPointF(qCos(a), qSin(a)) * r;
        i == 0 ? gear.moveTo(q) : gear.lineTo(q);
    }
    gear.closeSubpath();
    // Subtracting the hub leaves a real hole, so the background shows through rather than a
    // painted disc.
    gear = gear.subtracted(circlePath(c, 2.3));
    p.setPen(outline(QColor(0x3E4A57)));
    QLinearGradient g(1, 1, 15, 15);
    g.setColorAt(0, QColor(0xC6D0DA));
    g.setColorAt(1, QColor(0x76848F));
    p.setBrush(g);
    p.drawPath(gear);
}

// Angles follow Qt's arc convention: degrees counter-clockwise from three o'clock, with screen y
// pointing down. That is why the end point uses -sin.
void arrowArc(QPainter &p, QPointF c, qreal r, qreal startDeg, qreal spanDeg, QColor colour)
{
    QPainterPath arc;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    arc.arcMoveTo(box, startDeg);
    arc.arcTo(box, startDeg, spanDeg);
    p.setBrush(Qt::NoBrush);
    // A flat cap stops the stroke exactly at the arc end, where the arrow head begins.
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    // the head points along the arc's direction at its end
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip = c + QPointF(qCos(end), -qSin(end)) * r;
    const qreal dir = spanDeg > 0 ? 1.0 : -1.0;
    // This is the derivative of (cos, -sin) with respect to the angle, flipped by the sign of the
    // span, so it points the way the arc travels. The head's tip is 3.2 ahead along it, and its
    // base is 6 wide across the radius.
    const QPointF tangent(-qSin(end) * dir, -qCos(end) * dir);
    const QPointF normal(qCos(end), -qSin(end));
    QPolygonF head({tip + tangent * 3.2, tip + normal * 3.0, tip - normal * 3.0});
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void menuRefresh(QPainter &p)
{
    // The two 140-degree arcs cover 20–160 and 200–340 degrees, leaving two 40-degree gaps with an
    // arrow head at 160 and at 340.
    arrowArc(p, QPointF(8, 8), 5.0, 20, 140, QColor(0x2E9E44));
    arrowArc(p, QPointF(8, 8), 5.0, 200, 140, QColor(0x2E9E44));
}

void roundBadge(QPainter &p, QColor light, QColor dark, QColor edge)
{
    // The highlight centre at (6, 5) lies up-left of the disc centre (8, 8). The radius of 10
    // keeps the dark colour only at the far rim.
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(outline(edge));
    p.setBrush(g);
    p.drawEllipse(QPointF(8, 8), 7.0, 7.0);
}

void glyph(QPainter &p, const QString &text, QColor colour, int pixelSize, QRectF box)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    // Full hinting snaps the bold glyph to the pixel grid, which keeps a digit or "?" sharp at 11
    // or 12 pixels.
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void menuHelp(QPainter &p)
{
    roundBadge(p, QColor(0x7DB3F0), QColor(0x2565C4), QColor(0x1A4690));
    glyph(p, QStringLiteral("?"), Qt::white, 11, QRectF(0, 0, 16, 16));
}

void menuExit(QPainter &p)
{
    roundBadge(p, QColor(0xFF8A7A), QColor(0xC8251A), QColor(0x8E1A12));
    QPainterPath arc;
    // The 7x7 box is centred on (8, 8). The arc starts at 125 degrees and sweeps 290, ending at
    // 55. That leaves a 70-degree gap at the top, where the vertical stroke from y 3.5 to 8
    // passes.
    const QRectF box(4.5, 4.5, 7, 7);
    arc.arcMoveTo(box, 125);
    arc.arcTo(box, 125, 290);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.drawLine(QPointF(8, 3.5), QPointF(8, 8));
}

// Draws a bust on a 16-unit grid, translated to at and scaled by k. save and restore keep the
// transform from leaking to later drawing. Pen widths of 1/k keep outlines the same width as at k
// = 1.
void person(QPainter &p, QPointF at, qreal k, QColor shirt, QColor hair, bool longHair)
{
    p.save();
    p.translate(at);
    p.scale(k, k);
    QPainterPath body;
    body.moveTo(1.5, 15.5);
    body.cubicTo(1.5, 11.0, 4.0, 9.5, 8.0, 9.5);
    body.cubicTo(12.0, 9.5, 14.5, 11.0, 14.5, 15.5);
    body.closeSubpath();
    p.setPen(outline(shirt.darker(160), 1.0 / k));
    p.setBrush(vertical(9.5, 15.5, shirt.lighter(130), shirt));
    p.drawPath(body);
    // Long hair goes in before the face so the face covers its front and only the sides and back
    // show.
    if (longHair) {
        p.setPen(Qt::NoPen);
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(4.0, 2.0, 8.0, 8.5), 3.5, 3.5);
    }
    p.setPen(outline(QColor(0x9C6B43), 1.0 / k));
    p.setBrush(QColor(0xF5CDA5));
    p.drawEllipse(QPointF(8.0, 5.5), 3.3, 3.6);
    // The cap is a crescent between two curves over the top of the head, drawn last so it sits
    // over the face outline.
    QPainterPath cap;
    cap.moveTo(4.6, 5.2);
    cap.cubicTo(4.6, 1.2, 11.4, 1.2, 11.4, 5.2);
    cap.cubicTo(10.0, 3.8, 6.0, 3.8, 4.6, 5.2);
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    p.drawPath(cap);
    p.restore();
}

void menuCard(QPainter &p)
{
    p.setPen(outline(QColor(0x7A6A48)));
    p.setBrush(vertical(3, 13, QColor(0xFFFBF0), QColor(0xF1E6C8)));
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
    // At scale 0.55 the 16-unit bust becomes about 8.8 wide. It sits on the card's left, clear of
    // the text lines at x 10 to 13.5.
    person(p, QPointF(1.6, 4.0), 0.55, QColor(0x3A7BD5), QColor(0x5B3A1E), false);
    p.setPen(QPen(QColor(0x8A7A5A), 1.0));
    p.drawLine(QPointF(10.0, 5.5), QPointF(13.5, 5.5));
    p.drawLine(QPointF(10.0, 8.5), QPointF(13.5, 8.5));
    p.drawLine(QPointF(10.0, 11.0), QPointF(12.5, 11.0));
}

void menuTray(QPainter &p)
{
    QPainterPath tray;
    // The tray's top edge dips to y 11.5 between x 5.5 and 10.5, forming a notch. The arrow, drawn
    // afterwards, reaches into the notch with its tip at (8, 10).
    tray.moveTo(1.5, 9.5);
    tray.lineTo(4.5, 9.5);
    tray.lineTo(5.5, 11.5);
    tray.lineTo(10.5, 11.5);
    tray.lineTo(11.5, 9.5);
    tray.lineTo(14.5, 9.5);
    tray.lineTo(14.5, 14.5);
    tray.lineTo(1.5, 14.5);
    tray.closeSubpath();
    p.setPen(outline(QColor(0x4A5663)));
    p.setBrush(vertical(9, 15, QColor(0xD5DCE3), QColor(0x9AA6B2)));
    p.drawPath(tray);
    QPainterPath arrow;
    arrow.moveTo(6.5, 0.5);
    arrow.lineTo(9.5, 0.5);
    arrow.lineTo(9.5, 5.5);
    arrow.lineTo(12.0, 5.5);
    arrow.lineTo(8.0, 10.0);
    arrow.lineTo(4.0, 5.5);
    arrow.lineTo(6.5, 5.5);
    arrow.closeSubpath();
    p.setPen(outline(QColor(0x1A4690)));
    p.setBrush(vertical(0, 10, QColor(0x7DB3F0), QColor(0x2565C4)));
    p.drawPath(arrow);
}

void menuStar(QPainter &p)
{
    p.setPen(outline(QColor(0xB07000)));
    p.setBrush(vertical(1, 15, QColor(0xFFE680), QColor(0xF5A800)));
    // The centre at 8.6 rather than 8 puts the top tip at 1.2 and the two lower tips near y 14.6.
    // The star thus spans the 16-pixel box with about even margins.
    p.drawPath(starPath(QPointF(8, 8.6), 7.4, 3.1));
}

void menuService(QPainter &p)
{
    // A meteorological emblem of our own: a blue disc with isobars and a
    // small sun, framed by a white ring.
    roundBadge(p, QColor(0x5C9BE0), QColor(0x1D4F9A), QColor(0x143A75));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
    p.drawEllipse(QPointF(8, 8), 5.6, 5.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFD24A));
    p.drawEllipse(QPointF(8, 6.0), 2.0, 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath waves;
    waves.moveTo(4.0, 9.5);
    waves.cubicTo(6.0, 8.3, 10.0, 10.7, 12.0, 9.5);
    waves.moveTo(5.0, 11.7);
    waves.cubicTo(6.5, 10.7, 9.5, 12.7, 11.0, 11.7);
    p.drawPath(waves);
}

// ---- favourite tiles ------------------------------------------------------

struct TileStyle {
    QColor top, bottom, border, digit;
    bool hover;
};

TileStyle tileStyle(int index)
{
    // filled, empty and hover share one layout and differ only in colours. Hover also sets the
    // flag that adds an inner ring.
    const TileStyle filled{QColor(0xFFF8E4), QColor(0xF5E3B6), QColor(0xC29A55), QColor(0xD3121B), false};
    const TileStyle empty{QColor(0xEBEBEB), QColor(0xCDCDCD), QColor(0x9C9C9C), QColor(0x8C8C8C), false};
    const TileStyle hover{QColor(0xFFF8E4), QColor(0xF5E3B6), QColor(0x142C78), QColor(0x8A0710), true};
    // Index 8 and above are hover tiles. Below 8, even indexes are filled and odd ones empty.
    if (index >= 8)
        return hover;
    return index % 2 ? empty : filled;
}

// Indexes 0 and 1 show 1, 2 and 3 show 2, up to 6 and 7 showing 4. From 8 the digit restarts: 8
// shows 1, 9 shows 2, and so on.
int tileDigit(int index) { return index >= 8 ? index - 7 : index / 2 + 1; }

} // namespace

void drawAlert(Canvas &c, int index)
{
    QPainter &p = c.p;
    // The picture height comes from the canvas (16 or 20 per the overview comment). Horizontal
    // positions stay fixed.
    const AlertStyle st = alertStyle(index);
    const qreal h = c.size.height();
    // Colder or hotter: the mercury sits lower or higher.
    const qreal bulbTop = h - 8.4;
    const qreal level = st.hot ? 1.5 + (3 - st.level) * 2.0 : bulbTop - 0.5 - (3 - st.level) * 1.2;
    thermometer(p, h, level, st.colour);
    // Canvases taller than 17 get a symbol radius of 5.4, and smaller ones 4.6. The centre at r +
    // 0.5 makes the symbol's top touch y 0.5.
    const qreal r = h > 17 ? 5.4 : 4.6;
    alertSymbol(p, st, QPointF(14.5, r + 0.5), r);
    levelBars(p, st, h - 0.5);
}

void drawMoonPhase(Canvas &c, int index)
{
    QPainter &p = c.p;
    // Uses a 20-unit grid with the disc centred at (10, 10) and a radius of 8.5.
    const QPointF centre(10, 10);
    const qreal r = 8.5;
    const QPainterPath disc = circlePath(centre, r);
    // Dark side first, then the lit part clipped to its half.
    QRadialGradient dark(centre - QPointF(2, 2), r * 1.3);
    dark.setColorAt(0, QColor(0x4A5870));
    dark.setColorAt(1, QColor(0x232C3B));
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawPath(disc);
    QPainterPath lit;
    // Each lit rectangle is intersected with the disc below, so a half rectangle gives a half
    // face. Any index other than 1 to 3 lights nothing.
    switch (index) {
    case 1: lit.addRect(QRectF(10, 0, 10, 20)); break; // first quarter: right half
    case 2: lit.addRect(QRectF(0, 0, 20, 20)); break;  // full moon
    case 3: lit.addRect(QRectF(0, 0, 10, 20)); break;  // last quarter: left half
    default: break;                                    // new moon
    }
    if (!lit.isEmpty()) {
        const QPainterPath face = disc.intersected(lit);
        QRadialGradient light(centre - QPointF(2.5, 3), r * 1.4);
        light.setColorAt(0, QColor(0xFFFCEB));
        light.setColorAt(0.7, QColor(0xF4E4A6));
        light.setColorAt(1, QColor(0xDCC47A));
        p.setBrush(light);
        p.drawPath(face);
        // The clip is saved and restored so it limits only the craters. Craters crossing the edge
        // of the lit face are cut there, and the rim drawn afterwards is not clipped.
        p.save();
        p.setClipPath(face);
        p.setBrush(QColor(176, 150, 82, 80));
        p.drawEllipse(QPointF(7.0, 8.0), 1.9, 1.6);
        p.drawEllipse(QPointF(12.5, 12.5), 1.5, 1.3);
        p.drawEllipse(QPointF(13.2, 6.5), 1.0, 0.9);
        p.drawEllipse(QPointF(6.5, 13.5), 1.1, 1.0);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    // Only index 0 gets the cool grey rim. Every other index, including out-of-range indexes with
    // no lit face, gets the warm rim.
    p.setPen(QPen(index == 0 ? QColor(0x9AA8BD) : QColor(0x8C7A46), 1.0));
    p.drawPath(disc);
}

void drawFavTile(Canvas &c, int index)
{
    QPainter &p = c.p;
    const TileStyle st = tileStyle(index);
    p.setPen(outline(st.border, 1.0));
    p.setBrush(vertical(0, 16, st.top, st.bottom));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);
    // The second ring, one pixel inside the first, makes a two-pixel border that marks the hover
    // tile.
    if (st.hover) {
        p.setBrush(Qt::NoBrush);
        p.setPen(outline(st.border, 1.0));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    }
    // The text box is shifted down half a pixel to balance the digit inside the tile.
    glyph(p, QString::number(tileDigit(index)), st.digit, 12, QRectF(0, 0.5, 16, 16));
}

void drawMenu(Canvas &c, int index)
{
    QPainter &p = c.p;
    switch (index) {
    case 0: menuSunCloud(p); break;
    case 1: menuMap(p); break;
    case 2: menuList(p); break;
    case 3: menuGear(p); break;
    case 4: menuRefresh(p); break;
    case 5: menuHelp(p); break;
    case 6: menuExit(p); break;
    case 7: menuCard(p); break;
    // Indexes 8 and 9 are the two busts at full scale. Indexes outside 0 to 12 draw nothing.
    case 8: person(p, QPointF(0, 0), 1.0, QColor(0x3A7BD5), QColor(0x5B3A1E), false); break;
    case 9: person(p, QPointF(0, 0), 1.0, QColor(0x43A047), QColor(0x2A2320), true); break;
    case 10: menuTray(p); break;
    case 11: menuStar(p); break;
    case 12: menuService(p); break;
    default: break;
    }
}

void drawWindowIcon(Canvas &c, int size)
{
    QPainter &p = c.p;
    p.save();
    // Scaling by size / 16 lets all shapes below use the 16-unit grid whatever the target size.
    const qreal k = size / 16.0;
    p.scale(k, k);
    // Outlines are one device pixel at 16 and thicken slowly above.
    const qreal device = size <= 16 ? 1.0 : 0.6 + size / 64.0;
    const qreal line = device / k;
    // At 16 pixels the sun sits on the pixel grid and the outlines darken so
    // the two shapes still part from each other.
    const bool tiny = size <= 16;
    const QPointF sunCentre = tiny ? QPointF(10.5, 5.5) : QPointF(9.8, 6.0);
    // Glow and rays appear only at 32 and above, where the sun also shrinks to 3.9 to leave room
    // for rays from 5 to 5.7. The ray width max(0.7, 1.6 / sqrt(k)) gives about 1.13 units at 32
    // and 0.8 at 64.
    if (size >= 32) {
        QRadialGradient glow(sunCentre, 6.2);
        glow.setColorAt(0, QColor(255, 210, 80, 140));
        glow.setColorAt(1, QColor(255, 190, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(sunCentre, 6.2, 6.2);
        p.setPen(QPen(QColor(0xF5A800), qMax(0.7, 1.6 / qSqrt(k)), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(45.0 * i);
            const QPointF d(qCos(a), qSin(a));
            p.drawLine(sunCentre + d * 5.0, sunCentre + d * 5.7);
        }
    }
    QRadialGradient core(sunCentre - QPointF(1.2, 1.4), 5.5);
    core.setColorAt(0, QColor(0xFFF3A0));
    core.setColorAt(0.5, QColor(0xFFCA28));
    core.setColorAt(1, QColor(0xF08C00));
    p.setPen(outline(tiny ? QColor(0x9A5200) : QColor(0xB86E00), line));
    p.setBrush(core);
    p.drawEllipse(sunCentre, size >= 32 ? 3.9 : 4.4, size >= 32 ? 3.9 : 4.4);
    const QPainterPath cloudShape = smallCloud(QPointF(0.5, 15.5), 13.0);
    // The inner canvas carries the combined scale and the 16-unit size, because the painter is
    // already scaled by k. The shadow is drawn before the cloud so the cloud covers it.
    if (size >= 48) {
        Canvas inner{p, c.scale * k, QSizeF(16, 16)};
        softShadow(inner, cloudShape, QPointF(0.2, 0.5), 0.6, QColor(10, 20, 40, 90));
    }
    p.setPen(outline(tiny ? QColor(0x2E3C4E) : QColor(0x4D6076), line));
    p.setBrush(vertical(7, 15.5, Qt::white, QColor(0xC9D6E4)));
    p.drawPath(cloudShape);
    // Restoring undoes the k scale and any pen or brush set here, so the caller's painter state is
    // unchanged.
    p.restore();
}

} // namespace nimbora::art
