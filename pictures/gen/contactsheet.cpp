/*
 * Renders one PNG contact sheet of every picture in the catalog, read from a folder of generated
 * files, plus previews of the whole widget. writeContactSheet gathers sections of cells, loading
 * the 1x and 2x files and noting any that fail, and puts the previews first. It then runs
 * layoutSection twice over the same sections: once with no painter to find the height, then again
 * to draw on a sheet of that height. It returns false when a picture was missing or the sheet
 * could not be saved.
 */
#include "pictures/gen/contactsheet.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

#include "pictures/catalog.h"

namespace nimbora {

namespace {

// The gap around the sheet; a row wraps when a cell would pass sheetWidth - margin.
constexpr int margin = 16;
constexpr int sheetWidth = 1480;

// One picture's place on the sheet: its caption, the 1x image and the 2x image, which may be null.
struct Cell {
    QString title;
    QImage one;
    QImage two;
};

void checker(QPainter &p, const QRect &r)
{
    p.save();
    p.setClipRect(r);
    // The 8-pixel squares alternate by the parity of their column plus row, counted from r's
    // corner. The clip trims the last squares to r.
    for (int y = r.top(); y < r.bottom(); y += 8) {
        for (int x = r.left(); x < r.right(); x += 8) {
            const bool dark = ((x - r.left()) / 8 + (y - r.top()) / 8) % 2;
            p.fillRect(QRect(x, y, 8, 8), dark ? QColor(204, 204, 204) : QColor(240, 240, 240));
        }
    }
    p.restore();
}

// Lays cells out in rows; each cell shows the 1x picture on the widget's
// tone and on a checkerboard, and the 2x picture beside them when asked.
int layoutSection(QPainter *p, int top, const QString &heading, const QList<Cell> &cells, bool showDouble)
{
    const QFont headFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    const QFont nameFont(QStringLiteral("DejaVu Sans"), 8);
    // A null painter only measures. Positions are computed the same way either way, so the
    // measuring pass and the drawing pass agree.
    if (p) {
        p->setFont(headFont);
        p->setPen(QColor(30, 30, 30));
        p->drawText(margin, top + 16, heading);
    }
    int y = top + 26;
    int x = margin;
    int rowHeight = 0;
    for (const Cell &cell : cells) {
        const QSize s1 = cell.one.size();
        const QSize s2 = showDouble ? cell.two.size() : QSize(0, 0);
        // Large pictures show once on the widget's tone; small ones also on
        // a checkerboard and at 2x.
        const bool small = showDouble;
        // For example, a 16 by 16 picture with a 32 by 32 double needs 2·16 + 12 + 38 = 82, which
        // is raised to the 110 minimum. A 120 by 120 sky without a double needs 132.
        const int w = qMax((small ? 2 : 1) * s1.width() + 12 + (showDouble ? s2.width() + 6 : 0), 110);
        // The 26 leaves room for the caption under the picture; the 16 by 16 example gives h = 32
        // + 8 + 26 = 66.
        const int h = qMax(s1.height(), s2.height()) + 8 + 26;
        // A cell that does not fit starts a new row at the margin, placed below the tallest cell
        // of the row so far.
        if (x + w > sheetWidth - margin) {
            x = margin;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        if (p) {
            // Each frame adds 2 pixels around the picture on the widget's tone. The next frame
            // starts 5 pixels to the right of the previous frame's right edge.
            const QRect a(x, y, s1.width() + 4, s1.height() + 4);
            p->fillRect(a, QColor(104, 122, 142));
            p->drawImage(x + 2, y + 2, cell.one);
            const QRect b(a.right() + 5, y, s1.width() + 4, s1.height() + 4);
            if (small) {
                checker(*p, b);
                p->drawImage(b.left() + 2, y + 2, cell.one);
            }
            if (showDouble) {
                const QRect c(b.right() + 5, y, s2.width() + 4, s2.height() + 4);
                p->fillRect(c, QColor(104, 122, 142));
                p->drawImage(c.left() + 2, y + 2, cell.two);
            }
            p->setFont(nameFont);
            p->setPen(QColor(20, 20, 20));
            p->drawText(QRect(x, y + qMax(s1.height(), s2.height()) + 6, w, 28), Qt::AlignLeft | Qt::TextWordWrap,
                        cell.title);
        }
        x += w + 10;
        rowHeight = qMax(rowHeight, h);
    }
    // Returns the last row's height plus a 14-pixel gap. An empty section still takes 40 pixels
    // for its heading.
    return y + rowHeight + 14;
}

// Text with a light halo, as the widget's glowing labels draw it.
void glowText(QPainter &p, const QRect &box, const QString &text, const QFont &font, QColor colour, int glow)
{
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 150));
    // Draws the text at every offset within glow pixels except the centre, in half-transparent
    // white, then once in colour on top. That is 8 copies for glow 1 and 24 for glow 2.
    for (int dx = -glow; dx <= glow; ++dx) {
        for (int dy = -glow; dy <= glow; ++dy) {
            if (dx || dy)
                p.drawText(box.translated(dx, dy), Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    p.setPen(colour);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

// The widget as the window shows it: background over the key colour (the
// key-coloured corners cut away), the sky picture centred in its box, the
// labels, a warning and a moon phase, at the idle opacity over a desktop.
QImage widgetPreview(const QString &pngDir, const QString &sky, const QString &words, const QString &temperature,
                     const QString &alert, const QString &moon, QColor desktop)
{
    QImage widget(160, 120, QImage::Format_ARGB32_Premultiplied);
    const QColor key(128, 102, 60);
    // The key colour fills whatever the pictures leave uncovered, such as the background's cut
    // corners, so those pixels can be found and cleared below.
    widget.fill(key);
    QPainter p(&widget);
    p.drawImage(0, 0, QImage(pngDir + QStringLiteral("/background.png")));
    QImage skyImage(pngDir + QLatin1Char('/') + sky);
    // The sky is centred in a 128-pixel-wide box starting at x = 18. A 120 by 120 picture lands at
    // (22, 0), and a 128 by 107 one at (18, 6).
    p.drawImage(18 + (128 - skyImage.width()) / 2, (120 - skyImage.height()) / 2, skyImage);
    QFont calibri(QStringLiteral("Carlito"));
    calibri.setBold(true);
    calibri.setPixelSize(32);
    glowText(p, QRect(3, 26, 150, 41), temperature, calibri, Qt::black, 1);
    calibri.setPixelSize(16);
    glowText(p, QRect(3, 99, 150, 21), words, calibri, Qt::black, 1);
    calibri.setPixelSize(17);
    glowText(p, QRect(3, 2, 157, 24), QStringLiteral("Budapest XI. ker"), calibri, Qt::black, 2);
    if (!alert.isEmpty())
        p.drawImage(3, 60, QImage(pngDir + QLatin1Char('/') + alert));
    QFont tahoma(QStringLiteral("DejaVu Sans"));
    tahoma.setPixelSize(10);
    tahoma.setBold(true);
    p.setFont(tahoma);
    const QList<QPair<int, QString>> times{{66, QStringLiteral("07:12")},
                                           {76, QStringLiteral("16:05")},
                                           {93, QStringLiteral("21:40")},
                                           {103, QStringLiteral("10:02")}};
    for (const auto &[y, t] : times) {
        // The two upper times (y 66 and 76) are yellow and the two lower ones are white.
        p.setPen(y < 90 ? QColor(255, 255, 0) : QColor(255, 255, 255));
        p.drawText(QRect(124, y, 32, 13), Qt::AlignRight | Qt::AlignTop, t);
    }
    tahoma.setBold(false);
    p.setFont(tahoma);
    p.setPen(Qt::black);
    p.drawText(QRect(3, 87, 60, 13), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("14:35:02"));
    p.drawImage(137, 45, QImage(pngDir + QLatin1Char('/') + moon));
    p.end();

    QImage shown(160, 120, QImage::Format_ARGB32_Premultiplied);
    shown.fill(desktop);
    // Converted to non-premultiplied ARGB so that each pixel's RGB can be compared with the key
    // directly. Only exact RGB matches become fully transparent; alpha is ignored.
    QImage cut = widget.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 120; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(cut.scanLine(y));
        for (int x = 0; x < 160; ++x) {
            if ((line[x] & 0xffffff) == (key.rgb() & 0xffffff))
                line[x] = 0;
        }
    }
    QPainter q(&shown);
    q.setOpacity(200.0 / 255.0);
    q.drawImage(0, 0, cut);
    return shown;
}

} // namespace

bool writeContactSheet(const QString &pngDir, const QString &outFile)
{
    struct Section {
        QString heading;
        QList<Cell> cells;
        bool showDouble;
    };
    QList<Section> sections;
    bool ok = true;
    // Failures are reported and remembered rather than stopping the run, so one run lists every
    // missing file.
    auto load = [&](const QString &rel) {
        QImage image(pngDir + QLatin1Char('/') + rel);
        image.setDevicePixelRatio(1.0); // show "@2x" files at their pixel size
        if (image.isNull()) {
            std::fprintf(stderr, "missing %s\n", qPrintable(rel));
            ok = false;
        }
        return image;
    };
    for (const catalog::SetInfo &info : catalog::allSets()) {
        Section section{QString::fromLatin1(info.directory), {}, true};
        // The two sky sets hold large pictures and show only 1x. The other sets also show a
        // checkerboard copy and the 2x file.
        if (info.set == PictureSet::Nimbora || info.set == PictureSet::NimboraNew)
            section.showDouble = false;
        for (int i = 0; i < info.entries.size(); ++i) {
            const QString rel = QLatin1String(info.directory) + QLatin1Char('/');
            section.cells.append({QStringLiteral("%1  %2").arg(i).arg(QString::fromUtf8(info.entries[i].name)),
                                  load(rel + catalog::itemFileName(i, false)),
                                  load(rel + catalog::itemFileName(i, true))});
        }
        sections.append(section);
    }
    Section singles{QStringLiteral("single pictures"), {}, false};
    for (const catalog::Single &single : catalog::singles()) {
        const QString stem = QString::fromLatin1(single.stem);
        // The window icons get their own section below, in iconSizes order.
        if (stem.startsWith(QLatin1String("icon/")))
            continue;
        // The 2x file is loaded even though this section does not show it, so a missing one still
        // makes the result false.
        singles.cells.append({stem, load(stem + QStringLiteral(".png")), load(stem + QStringLiteral("@2x.png"))});
    }
    sections.append(singles);
    Section icons{QStringLiteral("window icon"), {}, false};
    for (int size : catalog::iconSizes()) {
        const QString stem = QStringLiteral("icon/%1").arg(size);
        icons.cells.append({stem, load(stem + QStringLiteral(".png")), load(stem + QStringLiteral("@2x.png"))});
    }
    sections.append(icons);

    Section previews{QStringLiteral("widget preview (idle opacity over two desktops)"), {}, false};
    struct Preview {
        const char *sky, *words, *temp, *alert, *moon;
    };
    // Ten combinations of sky, caption, temperature, warning and moon, each drawn over two desktop
    // colours, give twenty cells.
    const Preview shown[] = {
        {"nimbora/04.png", "Közepesen felhős", "23°C", "", "hold/01.png"},
        {"nimboranew/04.png", "Közepesen felhős", "23°C", "", "hold/01.png"},
        {"nimbora/18.png", "Zivatar", "31°C", "alert/04.png", "hold/02.png"},
        {"nimboranew/18.png", "Zivatar", "31°C", "alert/04.png", "hold/02.png"},
        {"nimbora/12.png", "Havazás", "-7°C", "alert/01.png", "hold/03.png"},
        {"nimboranew/12.png", "Havazás", "-7°C", "alert/01.png", "hold/03.png"},
        {"nimbora/22.png", "Derült", "12°C", "", "hold/00.png"},
        {"nimboranew/22.png", "Derült", "12°C", "", "hold/00.png"},
        {"nimbora/00.png", "", "", "", "hold/02.png"},
        {"nimboranew/21.png", "Ködös", "3°C", "alert/02.png", "hold/02.png"},
    };
    for (const QColor desktop : {QColor(0x2B4C5E), QColor(0xD9DEE3)}) {
        for (const Preview &v : shown) {
            // The preview files are read inside widgetPreview, not through load, and the 2x slot
            // stays null.
            previews.cells.append({QString::fromLatin1(v.sky),
                                   widgetPreview(pngDir, QString::fromLatin1(v.sky), QString::fromUtf8(v.words),
                                                 QString::fromUtf8(v.temp), QString::fromLatin1(v.alert),
                                                 QString::fromLatin1(v.moon), desktop),
                                   QImage()});
        }
    }
    // Prepended, so the previews lead the sheet.
    sections.prepend(previews);

    int height = margin;
    for (const Section &s : sections)
        height = layoutSection(nullptr, height, s.heading, s.cells, s.showDouble);

    // A margin is added at the bottom to match the one at the top.
    QImage sheet(sheetWidth, height + margin, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    int y = margin;
    for (const Section &s : sections)
        y = layoutSection(&p, y, s.heading, s.cells, s.showDouble);
    p.end();
    if (!sheet.save(outFile, "png")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outFile));
        return false;
    }
    // The sheet is written even when pictures were missing; ok then makes the result false.
    return ok;
}

} // namespace nimbora
