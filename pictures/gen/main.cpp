// Draws every picture of the widget at 1x and 2x into pictures/png and
// rewrites pictures/pictures.qrc; with --contact-sheet it composes one
// overview picture of everything that pictures/png holds.
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>
#include <functional>

#include "pictures/catalog.h"
#include "pictures/gen/art.h"
#include "pictures/gen/contactsheet.h"

using namespace nimbora;

namespace {

// Creates the file's folder first, because the set subfolders under png need not exist yet. On a
// failed write it reports to stderr and returns false, and callers fold that into the exit status.
bool savePng(const QImage &image, const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Always 8-bit RGBA, whatever the content, so every file has one format.
    const QImage out = image.convertToFormat(QImage::Format_ARGB32);
    QImageWriter writer(file, "png");
    writer.setCompression(100); // 0..100, mapped to zlib 0..9
    if (!writer.write(out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

using DrawFn = std::function<void(art::Canvas &)>;

QImage render(QSize size, int scale, const DrawFn &draw)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    art::Canvas canvas{p, qreal(scale), QSizeF(size)};
    draw(canvas);
    p.end();
    return image;
}

// Both sky sets go through drawSky and differ only in the theme number, 1 or 2. A set outside the
// switch yields an empty function, which throws std::bad_function_call when render calls it.
DrawFn drawerFor(PictureSet set, int index)
{
    switch (set) {
    case PictureSet::Nimbora: return [index](art::Canvas &c) { art::drawSky(c, 1, index); };
    case PictureSet::NimboraNew: return [index](art::Canvas &c) { art::drawSky(c, 2, index); };
    case PictureSet::Alert: return [index](art::Canvas &c) { art::drawAlert(c, index); };
    case PictureSet::Hold: return [index](art::Canvas &c) { art::drawMoonPhase(c, index); };
    case PictureSet::Fav: return [index](art::Canvas &c) { art::drawFavTile(c, index); };
    case PictureSet::Menu: return [index](art::Canvas &c) { art::drawMenu(c, index); };
    }
    return {};
}

// Three stems have their own builders, and any other stem is drawn as a window icon whose design
// size is the entry's width. makeBackground and makeDialog take only the scale, so the entry's
// size does not reach them.
QImage renderSingle(const catalog::Single &single, int scale)
{
    const QString stem = QString::fromLatin1(single.stem);
    if (stem == QLatin1String("background"))
        return art::makeBackground(scale);
    if (stem == QLatin1String("logo")) {
        QImage image = render(single.size, scale, art::drawLogo);
        art::cutRoundedCorners(image, 11.0 * scale);
        return image;
    }
    if (stem == QLatin1String("dialog"))
        return art::makeDialog(scale);
    const int iconSize = single.size.width();
    return render(single.size, scale, [iconSize](art::Canvas &c) { art::drawWindowIcon(c, iconSize); });
}

// Each alias equals the path under png, so the application addresses a file as :/pictures/
// followed by that path.
bool writeQrc(const QString &picturesDir, const QStringList &files)
{
    QFile qrc(picturesDir + QStringLiteral("/pictures.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<!-- written by picturegen -->\n<RCC version=\"1.0\">\n"
        << "<qresource prefix=\"/pictures\">\n";
    for (const QString &f : files)
        out << "    <file alias=\"" << f << "\">png/" << f << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

// Files are written in catalog order, each entry at 1x then 2x, then the singles, and the qrc
// lists them in the same order. Because ok accumulates with &=, every picture is still attempted
// after a failure, and any failure makes the exit status 1.
int generate(const QString &picturesDir)
{
    const QString pngDir = picturesDir + QStringLiteral("/png");
    QStringList files;
    bool ok = true;
    for (const catalog::SetInfo &info : catalog::allSets()) {
        for (int i = 0; i < info.entries.size(); ++i) {
            const DrawFn draw = drawerFor(info.set, i);
            for (int scale : {1, 2}) {
                const QString rel = QLatin1String(info.directory) + QLatin1Char('/')
                                  + catalog::itemFileName(i, scale == 2);
                ok &= savePng(render(info.entries[i].size, scale, draw), pngDir + '/' + rel);
                files << rel;
            }
        }
    }
    for (const catalog::Single &single : catalog::singles()) {
        for (int scale : {1, 2}) {
            const QString rel = QString::fromLatin1(single.stem)
                              + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            ok &= savePng(renderSingle(single, scale), pngDir + '/' + rel);
            files << rel;
        }
    }
    ok &= writeQrc(picturesDir, files);
    std::printf("%lld pictures written to %s\n", qint64(files.size()), qPrintable(pngDir));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication has to exist before fonts are registered or text is painted, even though
    // no window opens.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the widget's pictures."));
    parser.addHelpOption();
    QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("pictures folder of the source tree"),
                                 QStringLiteral("path"), QStringLiteral(NIMBORA_PICTURES_DIR));
    QCommandLineOption sheetOption(QStringLiteral("contact-sheet"),
                                   QStringLiteral("write an overview of pictures/png instead"), QStringLiteral("file"));
    parser.addOption(dirOption);
    parser.addOption(sheetOption);
    parser.process(app);

    // Fonts are registered before either path runs, because the logo and the contact sheet's item
    // names both draw text.
    art::loadFonts();
    const QString dir = parser.value(dirOption);
    // With --contact-sheet, only the existing files in <dir>/png are read and nothing is
    // regenerated.
    if (parser.isSet(sheetOption))
        return writeContactSheet(dir + QStringLiteral("/png"), parser.value(sheetOption)) ? 0 : 1;
    return generate(dir);
}
