#include "pictures/pictures.h"

#include <QFile>
#include <QImageReader>

#include "pictures/catalog.h"

// The resources live in a static library; a program that never names them
// would lose them at link time, so every entry point registers them first.
static void ensurePictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace nimbora {

namespace {

const QString root = QStringLiteral(":/pictures/");

// Every picture is a PNG. Named as such and with detection off, the reader
// takes Qt's own PNG decoder at once; asking for a format by content would
// load every image-format plugin (GIF, ICO, JPEG, SVG...) to probe the file.
QPixmap readPng(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QList<PictureItem> buildItems(PictureSet set)
{
    const catalog::SetInfo &info = catalog::setInfo(set);
    QList<PictureItem> items;
    for (int i = 0; i < info.entries.size(); ++i) {
        items.append({QString::fromUtf8(info.entries[i].name),
                      root + QLatin1String(info.directory) + QLatin1Char('/')
                          + catalog::itemFileName(i, false),
                      info.entries[i].size});
    }
    return items;
}

} // namespace

const QList<PictureItem> &pictureSet(PictureSet set)
{
    ensurePictureResources();
    static const QList<PictureItem> sets[] = {
        buildItems(PictureSet::Nimbora), buildItems(PictureSet::NimboraNew),
        buildItems(PictureSet::Alert),   buildItems(PictureSet::Hold),
        buildItems(PictureSet::Fav),     buildItems(PictureSet::Menu),
    };
    return sets[static_cast<int>(set)];
}

QString backgroundPicturePath()
{
    ensurePictureResources();
    return root + QStringLiteral("background.png");
}

QString logoPicturePath()
{
    ensurePictureResources();
    return root + QStringLiteral("logo.png");
}

QString dialogBackgroundPicturePath()
{
    ensurePictureResources();
    return root + QStringLiteral("dialog.png");
}

QIcon windowIcon()
{
    ensurePictureResources();
    QIcon icon;
    for (int size : catalog::iconSizes())
        icon.addPixmap(readPng(root + QStringLiteral("icon/%1.png").arg(size)));
    return icon;
}

QPixmap loadPicture(const QString &path, qreal devicePixelRatio)
{
    ensurePictureResources();
    if (devicePixelRatio > 1.0) {
        const QString doubled = catalog::doubledPath(path);
        if (QFile::exists(doubled)) {
            QPixmap pixmap = readPng(doubled);
            if (!pixmap.isNull()) {
                pixmap.setDevicePixelRatio(2.0);
                return pixmap;
            }
        }
    }
    QPixmap pixmap = readPng(path);
    pixmap.setDevicePixelRatio(1.0);
    return pixmap;
}

QPixmap loadPicture(PictureSet set, int index, qreal devicePixelRatio)
{
    const QList<PictureItem> &items = pictureSet(set);
    if (index < 0 || index >= items.size())
        return QPixmap();
    return loadPicture(items[index].path, devicePixelRatio);
}

} // namespace nimbora
