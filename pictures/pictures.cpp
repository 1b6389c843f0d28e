#include "pictures/pictures.h"

#include <QDirIterator>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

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

// The pictures are built into the program, 2.7 MB in all, and read from
// where the program is mapped. Every read page brings the 64 KB around it
// into the program's resident memory (the kernel maps neighbouring pages of
// a file along), so the start's twenty-odd pictures alone would keep most
// of them resident all day. A picture's bytes are needed only while it is
// decoded: afterwards the mapping lets go of them again. They stay in the
// system's file cache and come back on the next read.
struct PictureBytes {
    quintptr first = 0, end = 0; // whole pages holding nothing but pictures
};

const PictureBytes &pictureBytes()
{
    static const PictureBytes bytes = [] {
        quintptr low = ~quintptr(0), high = 0;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QResource resource(it.next());
            if (!resource.isValid() || !resource.data() || resource.size() <= 0)
                continue;
            const auto at = reinterpret_cast<quintptr>(resource.data());
            low = std::min(low, at);
            high = std::max(high, at + quintptr(resource.size()));
        }
        const auto page = quintptr(sysconf(_SC_PAGESIZE));
        PictureBytes b;
        if (high > low) {
            b.first = (low + page - 1) / page * page;
            b.end = high / page * page;
        }
        return b;
    }();
    return bytes;
}

// Finding where the pictures lie walks all two hundred of them: not while
// the widget is starting, so until the program first asks for the release
// the bytes read stay where they are.
bool releasing = false;

void letPictureBytesGo()
{
    const PictureBytes &b = pictureBytes();
    if (b.end > b.first)
        madvise(reinterpret_cast<void *>(b.first), b.end - b.first, MADV_DONTNEED);
}

// Every picture is a PNG. Named as such and with detection off, the reader
// takes Qt's own PNG decoder at once; asking for a format by content would
// load every image-format plugin (GIF, ICO, JPEG, SVG...) to probe the file.
QPixmap readPng(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    if (releasing)
        letPictureBytesGo();
    return pixmap;
}

QString itemPath(const catalog::SetInfo &info, int index)
{
    return root + QLatin1String(info.directory) + QLatin1Char('/') + catalog::itemFileName(index, false);
}

QList<PictureItem> buildItems(PictureSet set)
{
    const catalog::SetInfo &info = catalog::setInfo(set);
    QList<PictureItem> items;
    for (int i = 0; i < info.entries.size(); ++i)
        items.append({QString::fromUtf8(info.entries[i].name), itemPath(info, i), info.entries[i].size});
    return items;
}

} // namespace

const QList<PictureItem> &pictureSet(PictureSet set)
{
    ensurePictureResources();
    static const QList<PictureItem> sets[] = {
        buildItems(PictureSet::Nimbora), buildItems(PictureSet::NimboraNew), buildItems(PictureSet::Alert),
        buildItems(PictureSet::Hold),    buildItems(PictureSet::Fav),        buildItems(PictureSet::Menu),
    };
    return sets[static_cast<int>(set)];
}

int pictureCount(PictureSet set) { return int(catalog::setInfo(set).entries.size()); }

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

namespace {

// The window icon comes in sizes up to 256 px, 360 KB decoded, of which the
// window manager takes a copy once and the tray one small size per paint.
// Held decoded in a plain QIcon they would stay in the heap all day; this
// engine reads the size asked for when asked and keeps nothing. It picks
// and scales as a QIcon of the same pixmaps would: the smallest size at
// least as large as the request, else the largest, shrunk smoothly to fit.
class PngSizesIconEngine final : public QIconEngine {
public:
    explicit PngSizesIconEngine(QString pattern, QList<int> sizes)
        : m_pattern(std::move(pattern))
        , m_sizes(std::move(sizes))
    {
    }

    QIconEngine *clone() const override { return new PngSizesIconEngine(m_pattern, m_sizes); }
    QString key() const override { return QStringLiteral("PngSizesIconEngine"); }
    bool isNull() override { return m_sizes.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (int s : std::as_const(m_sizes))
                sizes.append(QSize(s, s));
        }
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QSize found = bestSize(size);
        if (found.isEmpty())
            return QSize();
        if (found.width() <= size.width() && found.height() <= size.height())
            return found;
        return found.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize found = bestSize(size);
        if (found.isEmpty())
            return QPixmap();
        QPixmap pm = readPng(m_pattern.arg(found.width()));
        const QSize fit = actualSize(size, mode, state);
        if (!pm.isNull() && pm.size() != fit)
            pm = pm.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && !pm.isNull())
            return QIcon(pm).pixmap(fit, 1.0, mode, state);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // QIcon::paint has already fitted and aligned the rectangle.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        if (!pm.isNull())
            painter->drawPixmap(rect, pm);
    }

private:
    // Same rule as QIcon's own pixmap engine: by area, the smallest that
    // covers the request, otherwise the largest there is.
    QSize bestSize(const QSize &size) const
    {
        const qint64 want = qint64(size.width()) * size.height();
        int best = -1;
        for (int s : m_sizes) {
            if (best < 0) {
                best = s;
                continue;
            }
            const qint64 a = qint64(best) * best, b = qint64(s) * s;
            best = (qMin(a, b) >= want) ? (a <= b ? best : s) : (a >= b ? best : s);
        }
        return best < 0 ? QSize() : QSize(best, best);
    }

    QString m_pattern;
    QList<int> m_sizes;
};

// A picture as an icon, read when first drawn: the menu's icons are built
// with the widget, but most runs never open the menu. Once read it is the
// icon it always was, a QIcon of the picture.
class PictureIconEngine final : public QIconEngine {
public:
    PictureIconEngine(PictureSet set, int index, qreal devicePixelRatio)
        : m_set(set)
        , m_index(index)
        , m_devicePixelRatio(devicePixelRatio)
    {
    }

    QIconEngine *clone() const override { return new PictureIconEngine(m_set, m_index, m_devicePixelRatio); }
    QString key() const override { return QStringLiteral("PictureIconEngine"); }
    bool isNull() override { return icon().isNull(); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = QIcon(loadPicture(m_set, m_index, m_devicePixelRatio));
        return *m_icon;
    }

    PictureSet m_set;
    int m_index;
    qreal m_devicePixelRatio;
    std::optional<QIcon> m_icon;
};

} // namespace

void releasePictureBytes()
{
    ensurePictureResources();
    releasing = true;
    letPictureBytesGo();
}

QIcon pictureIcon(PictureSet set, int index, qreal devicePixelRatio)
{
    return QIcon(new PictureIconEngine(set, index, devicePixelRatio));
}

QIcon windowIcon()
{
    ensurePictureResources();
    return QIcon(new PngSizesIconEngine(root + QStringLiteral("icon/%1.png"), catalog::iconSizes()));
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
    // The path alone, not pictureSet(): that builds the items of all six
    // collections, names and all, which the widget itself never asks for.
    const catalog::SetInfo &info = catalog::setInfo(set);
    if (index < 0 || index >= info.entries.size())
        return QPixmap();
    return loadPicture(itemPath(info, index), devicePixelRatio);
}

} // namespace nimbora
