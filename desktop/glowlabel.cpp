#include "glowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace nimbora {

namespace {

// How strongly the halo covers what lies below at its core (0 ... 255).
constexpr int HaloStrength = 220;
const QColor HaloColour(255, 255, 255);

// Line breaks come as CR LF, a lone CR or a lone LF; Qt's text layout only
// knows LF.
QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The halo: the letters' coverage widened by the glow radius and softened,
// so that it reaches about `radius` pixels beyond every stroke.
QImage haloFrom(const QImage &letters, int radius)
{
    const int w = letters.width(), h = letters.height();
    const auto at = [w](int x, int y) { return size_t(y) * w + x; };

    // Widen: every pixel takes the strongest coverage within a round pen of
    // the radius (diagonals included at radius 1). The pen is a stack of
    // rows, one per vertical offset, each as wide as the circle there; the
    // maximum over a row of the pen is taken once per width, then the rows
    // are stacked.
    const int reach = radius * radius + radius;
    std::vector<int> halfWidth(size_t(2 * radius + 1));
    for (int dy = -radius; dy <= radius; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= reach)
            ++dx;
        halfWidth[size_t(dy + radius)] = dx;
    }
    std::vector<std::vector<int>> rowMax(size_t(radius + 1)); // by half width, 0 ... radius
    for (const int half : halfWidth) {
        std::vector<int> &widest = rowMax[size_t(half)];
        if (!widest.empty())
            continue;
        widest.assign(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(letters.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                int best = 0;
                for (int xx = std::max(0, x - half), last = std::min(w - 1, x + half); xx <= last; ++xx)
                    best = std::max(best, qAlpha(line[xx]));
                widest[at(x, y)] = best;
            }
        }
    }
    std::vector<int> wide(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int dy = -radius; dy <= radius; ++dy) {
            const int yy = y + dy;
            if (yy < 0 || yy >= h)
                continue;
            const int *from = &rowMax[size_t(halfWidth[size_t(dy + radius)])][at(0, yy)];
            int *to = &wide[at(0, y)];
            for (int x = 0; x < w; ++x)
                to[x] = std::max(to[x], from[x]);
        }
    }

    // Soften the edge with a 3 x 3 box, averaged over the pixels of the box
    // that lie inside the picture.
    std::vector<int> across(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const int *line = &wide[at(0, y)];
        for (int x = 0; x < w; ++x)
            across[at(x, y)] = line[x] + (x > 0 ? line[x - 1] : 0) + (x + 1 < w ? line[x + 1] : 0);
    }
    QRgb shade[256];
    for (int a = 0; a < 256; ++a)
        shade[a] = qPremultiply(qRgba(HaloColour.red(), HaloColour.green(), HaloColour.blue(), a));
    QImage halo(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(halo.scanLine(y));
        const int rows = 1 + (y > 0) + (y + 1 < h);
        for (int x = 0; x < w; ++x) {
            const int sum = across[at(x, y)] + (y > 0 ? across[at(x, y - 1)] : 0)
                          + (y + 1 < h ? across[at(x, y + 1)] : 0);
            const int n = rows * (1 + (x > 0) + (x + 1 < w));
            out[x] = shade[(sum / n) * HaloStrength / 255];
        }
    }
    return halo;
}

} // namespace

GlowLabel::GlowLabel(QWidget *parent)
    : QLabel(parent)
{
    // Like a desktop label: plain text from the top-left, one line per
    // line break, nothing painted behind it.
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAutoFillBackground(false);
}

void GlowLabel::setGlowSize(int pixels)
{
    pixels = std::max(0, pixels);
    if (pixels == m_glow)
        return;
    m_glow = pixels;
    adjustToText();
    update();
}

void GlowLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustToText();
}

void GlowLabel::setText(const QString &text)
{
    // Measuring shapes the text again; a refresh mostly sets the same one.
    if (text == this->text())
        return;
    QLabel::setText(text);
    adjustToText();
}

QSize GlowLabel::textBoxSize() const
{
    const QFontMetrics fm(font());
    // An empty text still takes the room of one space, one line high.
    QString shown = withLineFeeds(text());
    if (shown.isEmpty())
        shown = QStringLiteral(" ");
    const QStringList lines = shown.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    const int height = fm.height() + (int(lines.size()) - 1) * fm.lineSpacing();
    return QSize(width + 2 * m_glow, height + 2 * m_glow);
}

void GlowLabel::adjustToText()
{
    if (!m_autoSize)
        return;
    const QSize wanted = textBoxSize();
    if (wanted != size())
        resize(wanted); // resize keeps the top-left corner
}

void GlowLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustToText();
}

void GlowLabel::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    // Hidden (the about screen after the start, the widget in the tray) it
    // may stay so all day: the halo is drawn again when next painted.
    m_halo = QImage();
    m_haloKey.clear();
}

void GlowLabel::paintEvent(QPaintEvent *)
{
    const QString shown = withLineFeeds(text());
    if (shown.isEmpty())
        return;
    // The colour does not fade when the window is disabled (while a dialog
    // is open): only the window's input is off, not its display.
    const QColor colour = palette().color(QPalette::Active, foregroundRole());
    const QRect box = rect().adjusted(m_glow, m_glow, -m_glow, -m_glow);
    // Too long a text runs past the box and is cut at the label's edge:
    // no eliding, no wrapping.
    const int flags = int(alignment()) | Qt::TextDontClip;

    QPainter painter(this);
    if (m_glow > 0) {
        const qreal dpr = devicePixelRatioF();
        const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6|%7")
                                .arg(shown, font().key())
                                .arg(width())
                                .arg(height())
                                .arg(int(alignment()))
                                .arg(m_glow)
                                .arg(dpr);
        if (key != m_haloKey) {
            // Letters just outside the box still glow into it: draw them
            // on a margin wide enough for the halo, then keep the box.
            const int radius = std::max(1, qRound(m_glow * dpr));
            const int margin = radius + 1;
            const QSize pixels = (QSizeF(size()) * dpr).toSize();
            QImage letters(pixels + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
            letters.fill(Qt::transparent);
            {
                QPainter lp(&letters);
                lp.translate(margin, margin);
                lp.scale(dpr, dpr);
                lp.setFont(font());
                lp.setPen(Qt::white);
                lp.drawText(box, flags, shown);
            }
            m_halo = haloFrom(letters, radius).copy(QRect(QPoint(margin, margin), pixels));
            m_halo.setDevicePixelRatio(dpr);
            m_haloKey = key;
        }
        painter.drawImage(QPoint(0, 0), m_halo);
    }
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(box, flags, shown);
}

} // namespace nimbora
