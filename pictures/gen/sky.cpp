// The sky pictures of both themes. Every picture is composed in a 100 x 100
// design box from the same few elements (sun, moon, stars, cloud, drops,
// flakes, hail, lightning, fog); the theme decides how an element is
// rendered: theme 1 flat with a thin outline, theme 2 with gradients, glows
// and soft shadows.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "pictures/gen/art.h"
#include "pictures/gen/paint.h"

namespace nimbora::art {

namespace {

// The four cloud shades, from the lightest to the darkest, Storm; each picks one colour triple in
// cloudColours.
enum class Tone { Light, Grey, Dark, Storm };

// The per-picture state handed to every element: the canvas being drawn, the theme, and whether
// the picture is a night one, which drawSky sets for index 22 and above.
struct Sky {
    Canvas &c;
    int theme;
    bool night = false;

    QPainter &p() { return c.p; }
    // Only theme 2 gets the rich style; any other theme number draws flat.
    bool rich() const { return theme == 2; }
    // The width is in design-box units, so drawSky's fit scale widens it slightly.
    qreal line() const { return 2.0; } // outline width of theme 1
};

QPainterPath circle(QPointF centre, qreal r) { return circlePath(centre, r); }

// Oversampling by 4 keeps the heads round at design-box size; see cloudPath.
QPainterPath cloudShape(QPointF bottomLeft, qreal width) { return cloudPath(bottomLeft, width, 4); }

struct CloudColours {
    QColor top, bottom, outline;
};

// Returns the top, bottom and outline colours. Theme 1 uses one table for day and night, while
// theme 2 has separate night and day tables, with bluer, darker undersides at night.
CloudColours cloudColours(const Sky &s, Tone tone)
{
    if (!s.rich()) {
        switch (tone) {
        case Tone::Light: return {QColor(0xFFFFFF), QColor(0xE3EAF0), QColor(0x6E8194)};
        case Tone::Grey: return {QColor(0xC9D2DA), QColor(0xB1BCC7), QColor(0x5E6E7E)};
        case Tone::Dark: return {QColor(0x9DA9B5), QColor(0x8794A1), QColor(0x4B5966)};
        case Tone::Storm: return {QColor(0x7E8A97), QColor(0x6A7683), QColor(0x3A4550)};
        }
    }
    if (s.night) {
        switch (tone) {
        case Tone::Light: return {QColor(0xF4F6FB), QColor(0xAEB8CF), QColor(0x7D88A3)};
        case Tone::Grey: return {QColor(0xD3D9E6), QColor(0x8893AB), QColor(0x667089)};
        case Tone::Dark: return {QColor(0xB3BACB), QColor(0x5F6880), QColor(0x4A526A)};
        case Tone::Storm: return {QColor(0x939BB0), QColor(0x434A5E), QColor(0x343A4C)};
        }
    }
    switch (tone) {
    case Tone::Light: return {QColor(0xFFFFFF), QColor(0xC3D1DF), QColor(0x8A9BAD)};
    case Tone::Grey: return {QColor(0xE2E8EE), QColor(0x9BA9B8), QColor(0x708091)};
    case Tone::Dark: return {QColor(0xC4CCD5), QColor(0x6D7A88), QColor(0x525F6D)};
    case Tone::Storm: return {QColor(0xA1AAB5), QColor(0x495461), QColor(0x39424D)};
    }
    return {};
}

// Everything is wrapped in save/restore, so the pen, brush and clip set here do not leak into the
// next element.
void cloud(Sky &s, QPointF bottomLeft, qreal width, Tone tone)
{
    QPainter &p = s.p();
    const QPainterPath shape = cloudShape(bottomLeft, width);
    const CloudColours col = cloudColours(s, tone);
    const QRectF box = shape.boundingRect();
    p.save();
    if (!s.rich()) {
        // Flat two-tone: the lower third a shade darker, then the outline.
        p.setPen(Qt::NoPen);
        p.setBrush(col.top);
        p.drawPath(shape);
        p.setClipPath(shape);
        QPainterPath lower;
        // The ellipse is 1.2 widths wide and starts 0.2 widths above the bottom; clipped to the
        // cloud it tints only the lower band. For width 80 the band is 16 units tall.
        lower.addEllipse(QRectF(box.left() - width * 0.1, box.bottom() - width * 0.2, width * 1.2, width * 0.5));
        p.setBrush(col.bottom);
        p.drawPath(lower);
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(col.outline, s.line(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The outline comes last, so it covers the seam between the two fills.
        p.drawPath(shape);
    } else {
        // The shadow is drawn first and offset down and to the right, so the cloud body covers its
        // inner part.
        softShadow(s.c, shape, QPointF(1.5, 3.5), 4.0, QColor(16, 24, 40, 95));
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0.0, col.top);
        g.setColorAt(0.45, col.top.darker(104));
        g.setColorAt(1.0, col.bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(shape);
        // Light from the upper left: a soft sheen on the heads, a shaded
        // underside.
        p.setClipPath(shape);
        QRadialGradient sheen(QPointF(box.left() + box.width() * 0.38, box.top() + box.height() * 0.2),
                              box.width() * 0.5);
        sheen.setColorAt(0.0, QColor(255, 255, 255, 150));
        sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(sheen);
        p.drawRect(box);
        // Subtracting the cloud shifted up by 5% of the width leaves a strip along the lower edge,
        // 4 units thick for width 80. It is then filled with a darker bottom colour at alpha 120.
        QPainterPath under = shape.translated(0, -width * 0.05);
        QPainterPath rim = shape.subtracted(under);
        p.setBrush(
            QColor(col.bottom.darker(125).red(), col.bottom.darker(125).green(), col.bottom.darker(125).blue(), 120));
        p.drawPath(rim);
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        QColor edge = col.outline;
        edge.setAlpha(140);
        // In the rich style the outline is a thin, semi-transparent pen, so it only firms the
        // edge.
        p.setPen(QPen(edge, 0.9));
        p.drawPath(shape);
    }
    p.restore();
}

// The flat rays start at -90°, so the first points straight up, and they span r + 6.5 to r + 14.
// For the clear sky's r 22 at (50, 50), the top ray reaches y 14 in the design box.
void sun(Sky &s, QPointF c, qreal r, int rays = 8)
{
    QPainter &p = s.p();
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0xF5A800), 4.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < rays; ++i) {
            const qreal a = qDegreesToRadians(360.0 * i / rays - 90.0);
            const QPointF d(qCos(a), qSin(a));
            p.drawLine(c + d * (r + 6.5), c + d * (r + 14.0));
        }
        p.setPen(QPen(QColor(0xE08E00), s.line()));
        p.setBrush(QColor(0xFFC928));
        p.drawEllipse(c, r, r);
    } else {
        // The glow reaches 2.2 radii and fades to transparent; the rays and then the core are
        // painted over it.
        QRadialGradient glow(c, r * 2.2);
        glow.setColorAt(0.0, QColor(255, 214, 90, 150));
        glow.setColorAt(0.5, QColor(255, 190, 60, 60));
        glow.setColorAt(1.0, QColor(255, 170, 40, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 2.2, r * 2.2);
        // Tapered rays, alternately long and short.
        for (int i = 0; i < rays * 2; ++i) {
            const qreal a = qDegreesToRadians(360.0 * i / (rays * 2) - 90.0);
            const bool longRay = i % 2 == 0;
            // There are twice as many rays as requested, alternating long (15 beyond r) and short
            // (9.5). Each is a triangle with a base 3 units outside the disc, 14° or 10° wide.
            const qreal inner = r + 3.0, outer = r + (longRay ? 15.0 : 9.5);
            const qreal half = qDegreesToRadians(longRay ? 7.0 : 5.0);
            QPainterPath ray;
            ray.moveTo(c + QPointF(qCos(a - half), qSin(a - half)) * inner);
            ray.lineTo(c + QPointF(qCos(a), qSin(a)) * outer);
            ray.lineTo(c + QPointF(qCos(a + half), qSin(a + half)) * inner);
            ray.closeSubpath();
            QLinearGradient rg(c + QPointF(qCos(a), qSin(a)) * inner, c + QPointF(qCos(a), qSin(a)) * outer);
            rg.setColorAt(0.0, QColor(0xFFB300));
            rg.setColorAt(1.0, QColor(255, 214, 64, 120));
            p.setBrush(rg);
            p.drawPath(ray);
        }
        // Offsetting the gradient's centre up and to the left puts the highlight on the side
        // facing the light.
        QRadialGradient core(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
        core.setColorAt(0.0, QColor(0xFFF6B0));
        core.setColorAt(0.45, QColor(0xFFCF2E));
        core.setColorAt(1.0, QColor(0xF08A00));
        p.setBrush(core);
        p.setPen(QPen(QColor(230, 130, 0, 160), 0.9));
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

// Removing a circle of 0.86 r centred up and to the right leaves a sickle that opens toward the
// upper right. The shape is built 8 times larger and mapped back down.
QPainterPath crescent(QPointF c, qreal r)
{
    const qreal k = 8; // built larger so the boolean operation keeps it round
    const QPainterPath big
        = circle(QPointF(0, 0), r * k).subtracted(circle(QPointF(r * 0.52, -r * 0.38) * k, r * 0.86 * k));
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(1 / k, 1 / k);
    return t.map(big);
}

// The night variant of a luminary comes through luminary, which passes a radius 12% larger.
void moon(Sky &s, QPointF c, qreal r)
{
    QPainter &p = s.p();
    const QPainterPath shape = crescent(c, r);
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0xB9972E), s.line(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xF7E38E));
        p.drawPath(shape);
    } else {
        QRadialGradient glow(c, r * 1.9);
        glow.setColorAt(0.0, QColor(255, 246, 200, 110));
        glow.setColorAt(1.0, QColor(255, 246, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 1.9, r * 1.9);
        QRadialGradient body(c - QPointF(r * 0.5, -r * 0.1), r * 1.3);
        body.setColorAt(0.0, QColor(0xFFFBE3));
        body.setColorAt(0.6, QColor(0xF6E39A));
        body.setColorAt(1.0, QColor(0xD9B85A));
        p.setBrush(body);
        p.drawPath(shape);
        // A few shallow craters on the lit sickle.
        p.setClipPath(shape);
        p.setBrush(QColor(190, 160, 80, 70));
        p.drawEllipse(c + QPointF(-r * 0.55, r * 0.05), r * 0.16, r * 0.14);
        p.drawEllipse(c + QPointF(-r * 0.25, r * 0.55), r * 0.12, r * 0.10);
        p.drawEllipse(c + QPointF(-r * 0.72, -r * 0.35), r * 0.09, r * 0.08);
        p.setClipping(false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 160, 60, 150), 0.9));
        p.drawPath(shape);
    }
    p.restore();
}

// A four-pointed star. Each edge is a quadratic curve whose control point lies only 0.128 r from
// the centre, which pulls the sides in; for r 5 that is 0.64 units.
void star(Sky &s, QPointF c, qreal r)
{
    QPainter &p = s.p();
    QPainterPath shape;
    const qreal k = 0.32;
    shape.moveTo(c + QPointF(0, -r));
    shape.quadTo(c + QPointF(r * k * 0.4, -r * k * 0.4), c + QPointF(r, 0));
    shape.quadTo(c + QPointF(r * k * 0.4, r * k * 0.4), c + QPointF(0, r));
    shape.quadTo(c + QPointF(-r * k * 0.4, r * k * 0.4), c + QPointF(-r, 0));
    shape.quadTo(c + QPointF(-r * k * 0.4, -r * k * 0.4), c + QPointF(0, -r));
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0xB9972E), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xFFF1B0));
        p.drawPath(shape);
    } else {
        QRadialGradient glow(c, r * 1.3);
        glow.setColorAt(0.0, QColor(255, 250, 220, 170));
        glow.setColorAt(1.0, QColor(255, 250, 220, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, r * 1.3, r * 1.3);
        QRadialGradient g(c, r);
        g.setColorAt(0.0, Qt::white);
        g.setColorAt(1.0, QColor(0xFFE27A));
        p.setBrush(g);
        p.drawPath(shape);
    }
    p.restore();
}

// The drop is built with its round bowl centred at the origin and the tip 2.5 r above. The
// translation puts the unrotated tip on `tip`, but the rotation pivots on the bowl's centre. At
// slant 18 the tip therefore moves about 0.77 r to the right, about 3.9 units for r 5.
QPainterPath dropShape(QPointF tip, qreal r, qreal slant)
{
    QPainterPath d;
    d.moveTo(0, -2.5 * r);
    d.cubicTo(0.35 * r, -1.7 * r, r, -1.0 * r, r, 0);
    // The arc runs clockwise on screen from (r, 0) through the bottom to (-r, 0), forming the
    // bowl.
    d.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 0, -180);
    d.cubicTo(-r, -1.0 * r, -0.35 * r, -1.7 * r, 0, -2.5 * r);
    d.closeSubpath();
    QTransform t;
    t.translate(tip.x(), tip.y() + 2.5 * r);
    t.rotate(slant);
    return t.map(d);
}

void drop(Sky &s, QPointF tip, qreal r)
{
    QPainter &p = s.p();
    // Every drop leans by the same 18°, so rain in all pictures falls at one angle.
    const QPainterPath shape = dropShape(tip, r, 18);
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0x1B5DA8), 1.4));
        p.setBrush(QColor(0x3D95F0));
        p.drawPath(shape);
    } else {
        softShadow(s.c, shape, QPointF(0.8, 1.6), 1.6, QColor(10, 30, 70, 80));
        const QRectF b = shape.boundingRect();
        QLinearGradient g(b.topLeft(), b.bottomRight());
        g.setColorAt(0.0, QColor(0xA8DCFF));
        g.setColorAt(0.5, QColor(0x4AA3F5));
        g.setColorAt(1.0, QColor(0x1A63C7));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(shape);
        p.setBrush(QColor(255, 255, 255, 190));
        // The highlight sits on the lower left of the bowl, on the side facing the light.
        p.drawEllipse(QPointF(b.center().x() - r * 0.35, b.bottom() - r * 1.2), r * 0.28, r * 0.42);
    }
    p.restore();
}

// Six arms, each with a pair of short side branches.
QPainterPath flakeLines(QPointF c, qreal r, bool branches)
{
    // Arms are spaced 60° apart from 90°, so the first points straight down. Branches start 0.55 r
    // out and leave at ±50° with length 0.38 r.
    QPainterPath path;
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(60.0 * i + 90.0);
        const QPointF d(qCos(a), qSin(a));
        path.moveTo(c);
        path.lineTo(c + d * r);
        if (branches) {
            const QPointF m = c + d * (r * 0.55);
            for (qreal side : {-1.0, 1.0}) {
                const qreal b = a + side * qDegreesToRadians(50.0);
                path.moveTo(m);
                path.lineTo(m + QPointF(qCos(b), qSin(b)) * (r * 0.38));
            }
        }
    }
    return path;
}

void flake(Sky &s, QPointF c, qreal r)
{
    QPainter &p = s.p();
    p.save();
    // Branches appear only from r 5 up, and the stroke is 2.4 from r 8 up, else 2.1. For example,
    // flake radius 8.5 gets branches and 2.4, and 5.5 gets branches and 2.1.
    const QPainterPath lines = flakeLines(c, r, r >= 5.0);
    const qreal w = r >= 8.0 ? 2.4 : 2.1;
    if (!s.rich()) {
        p.setBrush(Qt::NoBrush);
        // The dark stroke is 2.2 wider and is drawn first, so the white stroke on top keeps an
        // outline of 1.1 on each side.
        p.setPen(QPen(QColor(0x4F6E8C), w + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(lines);
        p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(lines);
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(w + 0.4);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // Turning the stroke into a filled outline lets it cast a soft shadow and take a gradient.
        // simplified merges the overlapping arm strokes, so the thin pen traces only the outer
        // edge.
        const QPainterPath body = stroker.createStroke(lines).simplified();
        softShadow(s.c, body, QPointF(0.6, 1.2), 1.5, QColor(10, 40, 90, 110));
        QRadialGradient g(c, r);
        g.setColorAt(0.0, Qt::white);
        g.setColorAt(1.0, QColor(0xC9E6FF));
        p.setPen(QPen(QColor(90, 140, 200, 170), 0.8));
        p.setBrush(g);
        p.drawPath(body);
    }
    p.restore();
}

void hailstone(Sky &s, QPointF c, qreal r)
{
    QPainter &p = s.p();
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0x3F6F9C), 1.6));
        p.setBrush(QColor(0xEAF5FF));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xBFDCF5));
        // A smaller, paler ellipse toward the lower right shades the flat hailstone.
        p.drawEllipse(c + QPointF(r * 0.25, r * 0.3), r * 0.45, r * 0.4);
    } else {
        softShadow(s.c, circle(c, r), QPointF(0.8, 1.6), 1.6, QColor(10, 30, 70, 90));
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
        g.setColorAt(0.0, Qt::white);
        g.setColorAt(0.5, QColor(0xDDEFFF));
        g.setColorAt(1.0, QColor(0x86B7E3));
        p.setPen(QPen(QColor(70, 120, 170, 170), 0.8));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

// Seven points in a unit box, shifted so x 0.45 is on top.x and scaled to 0.62 h wide and h tall.
// For h 40, x runs from about -8.2 to +10.2 around top.x.
QPainterPath boltShape(QPointF top, qreal h)
{
    const QList<QPointF> pts{{0.30, 0.00}, {0.78, 0.00}, {0.56, 0.36}, {0.86, 0.36},
                             {0.26, 1.00}, {0.40, 0.53}, {0.12, 0.53}};
    QPainterPath path;
    for (int i = 0; i < pts.size(); ++i) {
        const QPointF q = top + QPointF((pts[i].x() - 0.45) * h * 0.62, pts[i].y() * h);
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    path.closeSubpath();
    return path;
}

void bolt(Sky &s, QPointF top, qreal h)
{
    QPainter &p = s.p();
    const QPainterPath shape = boltShape(top, h);
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0xC07A00), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xFFD21F));
        p.drawPath(shape);
    } else {
        // A shadow with zero offset in pale yellow works as a glow all around the bolt.
        softShadow(s.c, shape, QPointF(0, 0), 3.5, QColor(255, 230, 120, 200));
        const QRectF b = shape.boundingRect();
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        g.setColorAt(0.0, QColor(0xFFF6A8));
        g.setColorAt(0.5, QColor(0xFFD21F));
        g.setColorAt(1.0, QColor(0xF39200));
        p.setPen(QPen(QColor(200, 110, 0, 200), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(shape);
    }
    p.restore();
}

// Horizontal bands of mist; `warm` tints them for haze in sunshine.
void mistBands(Sky &s, const QList<QLineF> &bands, qreal width, bool warm)
{
    QPainter &p = s.p();
    p.save();
    const QColor fill = warm ? QColor(0xF1E6CC) : QColor(0xE9EEF3);
    const QColor edge = warm ? QColor(0x9C8A63) : QColor(0x687A8C);
    for (const QLineF &l : bands) {
        if (!s.rich()) {
            p.setPen(QPen(edge, width + 2.0 * 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(l);
            p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(l);
        } else {
            QPainterPathStroker stroker;
            stroker.setWidth(width);
            stroker.setCapStyle(Qt::RoundCap);
            QPainterPath line;
            line.moveTo(l.p1());
            line.lineTo(l.p2());
            const QPainterPath band = stroker.createStroke(line);
            softShadow(s.c, band, QPointF(0.5, 1.5), 2.0, QColor(20, 30, 50, 70));
            QLinearGradient g(l.p1(), l.p2());
            QColor a = fill, b = fill;
            // The fill fades to alpha 70 at both ends and stays at 245 between 30% and 75% of the
            // length, so the bands trail off.
            a.setAlpha(70);
            b.setAlpha(245);
            g.setColorAt(0.0, a);
            g.setColorAt(0.3, b);
            g.setColorAt(0.75, b);
            g.setColorAt(1.0, a);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(band);
        }
    }
    p.restore();
}

// Ice glaze with icicles, the mark of freezing rain.
void iceGlaze(Sky &s, qreal left, qreal right, qreal y)
{
    QPainter &p = s.p();
    QPainterPath ice;
    // A bar 5.5 units tall; the icicles start 4.5 below its top, so they overlap it and the union
    // joins them.
    ice.addRoundedRect(QRectF(left, y, right - left, 5.5), 2.7, 2.7);
    // Icicles sit in the middle of five equal slots and alternate between 10 and 6.5 long. For
    // 16..86 the step is 14 and the tips hang at x 23, 37, 51, 65, 79.
    const qreal step = (right - left) / 5.0;
    for (int i = 0; i < 5; ++i) {
        const qreal x = left + step * (i + 0.5);
        const qreal len = (i % 2 == 0) ? 10.0 : 6.5;
        QPainterPath icicle;
        icicle.moveTo(x - 3.0, y + 4.5);
        icicle.lineTo(x + 3.0, y + 4.5);
        icicle.lineTo(x, y + 4.5 + len);
        icicle.closeSubpath();
        ice = ice.united(icicle);
    }
    ice = ice.simplified();
    p.save();
    if (!s.rich()) {
        p.setPen(QPen(QColor(0x3F6F9C), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xD4ECFF));
        p.drawPath(ice);
    } else {
        softShadow(s.c, ice, QPointF(0.6, 1.2), 1.5, QColor(10, 30, 70, 90));
        QLinearGradient g(QPointF(left, y), QPointF(left, y + 11));
        g.setColorAt(0.0, QColor(0xF4FBFF));
        g.setColorAt(1.0, QColor(0x8EC3EE));
        p.setPen(QPen(QColor(70, 120, 170, 180), 0.8));
        p.setBrush(g);
        p.drawPath(ice);
    }
    p.restore();
}

// Curling wind streaks for blowing snow.
void windStreaks(Sky &s)
{
    // The streaks use fixed design-box coordinates; the first and third end in a curl.
    QPainter &p = s.p();
    QList<QPainterPath> streaks;
    QPainterPath a;
    a.moveTo(14, 70);
    a.cubicTo(34, 66, 58, 72, 74, 68);
    a.cubicTo(86, 65, 88, 54, 80, 53);
    a.cubicTo(74, 52, 72, 58, 76, 60);
    streaks << a;
    QPainterPath b;
    b.moveTo(22, 82);
    b.cubicTo(44, 79, 66, 84, 84, 80);
    streaks << b;
    QPainterPath c;
    c.moveTo(10, 93);
    c.cubicTo(28, 90, 44, 95, 60, 92);
    c.cubicTo(70, 90, 72, 84, 66, 84);
    streaks << c;
    p.save();
    p.setBrush(Qt::NoBrush);
    for (const QPainterPath &path : streaks) {
        if (!s.rich()) {
            p.setPen(QPen(QColor(0x4F6E8C), 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            p.setPen(QPen(QColor(0xF2F7FB), 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
        } else {
            QPainterPathStroker stroker;
            stroker.setWidth(3.0);
            stroker.setCapStyle(Qt::RoundCap);
            const QPainterPath body = stroker.createStroke(path);
            softShadow(s.c, body, QPointF(0.5, 1.3), 1.6, QColor(10, 30, 60, 90));
            // Along each streak the colour goes from faint on the left to opaque in the middle and
            // pale blue at the right.
            QLinearGradient g(path.boundingRect().topLeft(), path.boundingRect().topRight());
            g.setColorAt(0.0, QColor(255, 255, 255, 60));
            g.setColorAt(0.4, QColor(255, 255, 255, 240));
            g.setColorAt(1.0, QColor(0xD6EBFF));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(body);
        }
    }
    p.restore();
}

// Light source behind a cloud for the partly cloudy and shower pictures.
void luminary(Sky &s, QPointF c, qreal r)
{
    // At night the moon takes the sun's place, 12% larger, e.g. r 19 becomes 21.28.
    if (s.night)
        moon(s, c, r * 1.12);
    else
        sun(s, c, r);
}

// Runs before drawSky applies the design-box transform, so these coordinates are in the picture's
// own logical units.
void placeholder(Canvas &c)
{
    // No data yet: a pale, dashed cloud with an ellipsis; nothing in it
    // suggests any weather.
    QPainter &p = c.p;
    const QPainterPath shape = cloudShape(QPointF(18, 84), 84);
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(QPen(QColor(255, 255, 255, 190), 2.2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(46 + i * 14, 68), 3.4, 3.4);
}

void compose(Sky &s, int index)
{
    // Each element paints over the ones before it, so the sun or moon comes before its cloud and
    // precipitation after it. Night indices share cases with their day counterparts: 23 with 3, 24
    // with 4, 25 with 5, 26 with 16 and 27 with 15. luminary and the extra stars in cases 3 and 4
    // read s.night, and any other index draws nothing.
    switch (index) {
    case 1: // clear
        sun(s, {50, 50}, 22);
        break;
    case 2: // haze
        sun(s, {50, 40}, 19);
        mistBands(s, {{{20, 66}, {80, 66}}, {{28, 77}, {86, 77}}, {{14, 88}, {70, 88}}}, 5.5, true);
        break;
    case 3: // a few clouds
    case 23:
        luminary(s, {60, 38}, 19);
        if (s.night)
            star(s, {20, 26}, 5);
        cloud(s, {12, 88}, 58, Tone::Light);
        break;
    case 4: // partly cloudy
    case 24:
        luminary(s, {64, 33}, 17);
        if (s.night)
            star(s, {22, 22}, 4.5);
        cloud(s, {8, 86}, 76, Tone::Light);
        break;
    case 5: // mostly cloudy
    case 25:
        luminary(s, {72, 27}, 14);
        cloud(s, {40, 62}, 52, Tone::Grey);
        cloud(s, {6, 88}, 78, Tone::Light);
        break;
    case 6: // overcast
        cloud(s, {38, 60}, 56, Tone::Dark);
        cloud(s, {6, 86}, 80, Tone::Grey);
        break;
    case 7: // drizzle
        cloud(s, {10, 64}, 80, Tone::Grey);
        for (QPointF d :
             {QPointF(30, 70), QPointF(50, 70), QPointF(70, 70), QPointF(24, 84), QPointF(44, 84), QPointF(64, 84)})
            drop(s, d, 2.6);
        break;
    case 8: // rain
        cloud(s, {10, 62}, 80, Tone::Dark);
        for (QPointF d : {QPointF(30, 66), QPointF(52, 66), QPointF(74, 66), QPointF(40, 82), QPointF(62, 82)})
            drop(s, d, 5.0);
        break;
    case 9: // sleet
        cloud(s, {10, 62}, 80, Tone::Grey);
        drop(s, {28, 67}, 4.8);
        flake(s, {52, 77}, 8.5);
        drop(s, {74, 67}, 4.8);
        flake(s, {30, 92}, 7.5);
        drop(s, {68, 84}, 4.4);
        break;
    case 10: // freezing rain
        cloud(s, {10, 60}, 80, Tone::Grey);
        for (QPointF d : {QPointF(30, 63), QPointF(50, 63), QPointF(70, 63)})
            drop(s, d, 4.6);
        iceGlaze(s, 16, 86, 83);
        break;
    case 11: // snow flurries
        cloud(s, {10, 64}, 80, Tone::Light);
        flake(s, {38, 78}, 8.5);
        flake(s, {63, 89}, 8.5);
        break;
    case 12: // snow
        cloud(s, {10, 62}, 80, Tone::Grey);
        for (QPointF f : {QPointF(28, 74), QPointF(52, 73), QPointF(76, 75), QPointF(40, 91), QPointF(64, 91)})
            flake(s, f, 9);
        break;
    case 13: // heavy snow
        cloud(s, {8, 58}, 84, Tone::Dark);
        for (QPointF f : {QPointF(20, 70), QPointF(42, 69), QPointF(64, 70), QPointF(86, 70), QPointF(31, 89),
                          QPointF(53, 89), QPointF(75, 89)})
            flake(s, f, 9.5);
        break;
    case 14: // blowing snow
        cloud(s, {14, 52}, 70, Tone::Grey);
        windStreaks(s);
        flake(s, {36, 76}, 6.5);
        flake(s, {93, 74}, 5.5);
        flake(s, {82, 95}, 6.0);
        break;
    case 15: // rain showers
    case 27:
        luminary(s, {70, 28}, 14);
        cloud(s, {8, 66}, 74, Tone::Grey);
        for (QPointF d : {QPointF(27, 70), QPointF(50, 70), QPointF(38, 85)})
            drop(s, d, 4.8);
        break;
    case 16: // snow showers
    case 26:
        luminary(s, {70, 28}, 14);
        cloud(s, {8, 66}, 74, Tone::Light);
        flake(s, {27, 78}, 8.5);
        flake(s, {53, 80}, 8.5);
        flake(s, {38, 95}, 7.0);
        break;
    case 17: // hail
        cloud(s, {10, 62}, 80, Tone::Dark);
        for (QPointF h : {QPointF(29, 73), QPointF(52, 75), QPointF(74, 72), QPointF(40, 91), QPointF(63, 91)})
            hailstone(s, h, 6.2);
        break;
    case 18: // thunderstorm
        cloud(s, {10, 62}, 80, Tone::Storm);
        bolt(s, {52, 56}, 40);
        drop(s, {26, 67}, 4.6);
        drop(s, {78, 67}, 4.6);
        drop(s, {30, 84}, 4.4);
        drop(s, {74, 84}, 4.4);
        break;
    case 19: // dry thunderstorm: lightning only
        cloud(s, {10, 62}, 80, Tone::Storm);
        bolt(s, {38, 54}, 40);
        bolt(s, {68, 56}, 30);
        break;
    case 20: // thunderstorm with hail
        cloud(s, {10, 62}, 80, Tone::Storm);
        bolt(s, {52, 56}, 40);
        hailstone(s, {27, 74}, 5.6);
        hailstone(s, {78, 73}, 5.6);
        hailstone(s, {33, 91}, 5.2);
        hailstone(s, {73, 91}, 5.2);
        break;
    case 21: // fog
        cloud(s, {18, 52}, 64, Tone::Light);
        mistBands(s, {{{16, 58}, {84, 58}}, {{10, 70}, {74, 70}}, {{24, 82}, {90, 82}}, {{14, 94}, {70, 94}}}, 6.0,
                  false);
        break;
    case 22: // clear night
        moon(s, {46, 52}, 26);
        star(s, {78, 28}, 6.5);
        star(s, {84, 62}, 4.5);
        star(s, {22, 18}, 4);
        break;
    default: break;
    }
}

} // namespace

void drawSky(Canvas &c, int theme, int index)
{
    if (index == 0) {
        if (theme == 1)
            placeholder(c);
        return; // theme 2 keeps a blank placeholder that no code shows
    }
    QPainter &p = c.p;
    p.save();
    // Fit the 100 x 100 design box into the picture, centred.
    const qreal k = theme == 1 ? 1.08 : 1.03;
    // The box is always 100 * k units, whatever the canvas size, and centring only shifts it. For
    // a 100 x 100 canvas in theme 1 the shift is (100 - 108) / 2 = -4, so the box overhangs each
    // edge by 4 units.
    p.translate((c.size.width() - 100 * k) / 2, (c.size.height() - 100 * k) / 2);
    p.scale(k, k);
    // Indices 22 and up are the night pictures; this flag switches cloud colours, the luminary and
    // the extra stars.
    Sky s{c, theme, index >= 22};
    compose(s, index);
    p.restore();
}

} // namespace nimbora::art
