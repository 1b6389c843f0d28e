/*
 * Checks the program's built-in pictures and the functions that hand them out. It checks their
 * names, resource paths, sizes and stored PNG format, and that each has a double-size partner. It
 * checks how loadPicture picks the 1x or 2x file by device pixel ratio and rejects an index
 * outside a set. It checks that the lazily read window icon and menu icons draw exactly as icons
 * built from decoded pixmaps do. It checks the alpha values the window shape depends on, and that
 * releasePictureBytes drops a picture's mapped bytes from resident memory. A custom main starts a
 * QGuiApplication before any test, because QPixmap and QIcon need one.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QResource>
#include <QtEndian>

#include "pictures/pictures.h"

#include <unistd.h>

using namespace nimbora;

namespace {

// Fields from a PNG's IHDR chunk; valid stays false unless the signature and chunk type both
// matched.
struct PngHeader {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// The header says what a decoder would only hide: the stored bit depth and
// colour type.
PngHeader readHeader(const QString &path)
{
    QFile file(path);
    PngHeader header;
    if (!file.open(QIODevice::ReadOnly))
        return header;
    // 33 bytes cover the 8-byte signature, the 4-byte length, the 4-byte type, the 13-byte IHDR
    // body and its 4-byte CRC, so a shorter read means a truncated file.
    const QByteArray bytes = file.read(33);
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 33 || !bytes.startsWith(signature) || bytes.mid(12, 4) != "IHDR")
        return header;
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    // IHDR stores width and height as big-endian 32-bit values at offsets 16 and 20, followed by
    // the bit depth at 24 and the colour type at 25.
    header.width = int(qFromBigEndian<quint32>(raw + 16));
    header.height = int(qFromBigEndian<quint32>(raw + 20));
    header.bitDepth = raw[24];
    header.colourType = raw[25];
    header.valid = true;
    return header;
}

QString doubled(const QString &path) { return path.left(path.size() - 4) + QStringLiteral("@2x.png"); }

// Requires 8 bits per channel with PNG colour type 6 (RGB with alpha), then decodes with QImage to
// confirm the decoder reports the same size.
void expectRgbaPng(const QString &path, QSize size)
{
    SCOPED_TRACE(path.toStdString());
    const PngHeader header = readHeader(path);
    // Stops this helper only; the calling test goes on to its next item.
    ASSERT_TRUE(header.valid);
    EXPECT_EQ(QSize(header.width, header.height), size);
    EXPECT_EQ(header.bitDepth, 8);
    EXPECT_EQ(header.colourType, 6);
    const QImage image(path);
    EXPECT_EQ(image.size(), size);
}

// One expected picture set: the subdirectory, the names in index order, the common size, and
// (index, size) pairs for items that differ from it.
struct SetCase {
    PictureSet set;
    const char *directory;
    QList<const char *> names;
    QSize size;
    QList<QPair<int, QSize>> exceptions;
};

// Entries are in the same order as the 0 to 5 range given to INSTANTIATE_TEST_SUITE_P below, so
// adding a set means extending both.
const QList<SetCase> &setCases()
{
    static const QList<SetCase> cases{
        {PictureSet::Nimbora,
         "nimbora",
         {"na",  "010", "011", "021",     "022", "023",     "030-330", "041-042", "043-343",
          "051", "052", "061", "062-383", "063", "064-065", "081",     "083",     "088",
          "090", "092", "099", "100",     "310", "321",     "322",     "323",     "362 - Éjjel HÓZÁPOR",
          "381"},
         QSize(120, 120),
         {{0, QSize(120, 96)}}},
        {PictureSet::NimboraNew,
         "nimboranew",
         {"na",
          "010 - napos",
          "011 - pára",
          "021 - gyengen_felhos1",
          "022 - kozepesen_felhos",
          "023 - erosen_felhos",
          "030-330 - borult",
          "041-042 - gyenge_eso",
          "043-343 - eso",
          "051 - havaseso",
          "052 - onos_eso",
          "061 - hoszallingozas",
          "062-383 - havazas",
          "063 - eros_havazas",
          "064 - 065 - hofuvas",
          "081 - zapor",
          "083 - hozapor",
          "088 - jegeso",
          "090 - zivatar",
          "092-093-095 - szaraz_zivatar",
          "099 - jegeso_zivatar",
          "100 - köd",
          "310 - hold",
          "321 - gyengen_felhos_ejjel",
          "322 - kozepesen_felhos_ejjel",
          "323 - erosen_felhos_ejjel",
          "362 - hozapor_ejjel",
          "381 - zapor_ejjel"},
         QSize(128, 107),
         {{0, QSize(2, 2)}}},
        {PictureSet::Alert,
         "alert",
         {"alert_-10_fok", "alert_-5_fok", "alert_0_fok", "alert_27_fok", "alert_30_fok", "alert_35_fok"},
         QSize(20, 17),
         {{5, QSize(20, 20)}}},
        {PictureSet::Hold,
         "hold",
         {"hold_ujhold", "hold_elso_negyed", "hold_telehold", "hold_utolso_negyed"},
         QSize(20, 20),
         {}},
        {PictureSet::Fav,
         "fav",
         {"fav_deselected_1", "fav_empty_1", "fav_deselected_2", "fav_empty_2", "fav_deselected_3", "fav_empty_3",
          "fav_deselected_4", "fav_empty_4", "fav_selected_1", "fav_selected_2", "fav_selected_3", "fav_selected_4"},
         QSize(16, 16),
         {}},
        {PictureSet::Menu,
         "menu",
         {"nimbora", "moremap", "varoslista", "options", "refresh", "help", "exit", "card", "user1", "user2", "talcara",
          "favorite", "omsz_logo"},
         QSize(16, 16),
         {}},
    };
    return cases;
}

class PictureSetTest : public ::testing::TestWithParam<int> { };

TEST_P(PictureSetTest, ItemsInIndexOrderWithNamesPathsAndSizes)
{
    // GetParam() is a position in setCases(), not a PictureSet value.
    const SetCase &c = setCases()[GetParam()];
    const QList<PictureItem> &items = pictureSet(c.set);
    ASSERT_EQ(items.size(), c.names.size());
    EXPECT_EQ(pictureCount(c.set), items.size());
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        QSize expected = c.size;
        // A later exception for the same index would win; each set lists at most one.
        for (const auto &[index, size] : c.exceptions) {
            if (index == i)
                expected = size;
        }
        EXPECT_EQ(items[i].name, QString::fromUtf8(c.names[i]));
        EXPECT_EQ(
            items[i].path,
            QStringLiteral(":/pictures/%1/%2.png").arg(QLatin1String(c.directory)).arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(items[i].size, expected);
        expectRgbaPng(items[i].path, expected);
        // The @2x file must be exactly twice the logical size, for example 240x240 for a 120x120
        // Nimbora picture.
        expectRgbaPng(doubled(items[i].path), expected * 2);
    }
}

TEST_P(PictureSetTest, LoadPictureTakesTheDoubleVersionAboveOneX)
{
    const SetCase &c = setCases()[GetParam()];
    // Only the last item is loaded, which also exercises the highest valid index.
    const int last = int(c.names.size()) - 1;
    const QSize size = pictureSet(c.set)[last].size;
    struct Case {
        qreal dpr;
        QSize pixels;
        qreal ratio;
    };
    for (const Case &k :
         {Case{1.0, size, 1.0}, Case{1.25, size * 2, 2.0}, Case{2.0, size * 2, 2.0}, Case{0.5, size, 1.0}}) {
        SCOPED_TRACE(k.dpr);
        const QPixmap pixmap = loadPicture(c.set, last, k.dpr);
        EXPECT_EQ(pixmap.size(), k.pixels);
        EXPECT_EQ(pixmap.devicePixelRatio(), k.ratio);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size);
    }
}

TEST_P(PictureSetTest, IndexOutsideTheSetGivesNoPicture)
{
    const SetCase &c = setCases()[GetParam()];
    EXPECT_TRUE(loadPicture(c.set, -1).isNull());
    // names.size() is one past the last valid index.
    EXPECT_TRUE(loadPicture(c.set, int(c.names.size())).isNull());
}

// Six sets, matching the six entries of setCases().
INSTANTIATE_TEST_SUITE_P(AllSets, PictureSetTest, ::testing::Range(0, 6));

TEST(SinglePictures, SizesAndFormat)
{
    const QList<QPair<QString, QSize>> singles{
        {backgroundPicturePath(), QSize(160, 120)},
        {logoPicturePath(), QSize(236, 120)},
        {dialogBackgroundPicturePath(), QSize(338, 136)},
    };
    for (const auto &[path, size] : singles) {
        expectRgbaPng(path, size);
        expectRgbaPng(doubled(path), size * 2);
    }
    EXPECT_EQ(backgroundPicturePath(), QStringLiteral(":/pictures/background.png"));
    EXPECT_EQ(logoPicturePath(), QStringLiteral(":/pictures/logo.png"));
    EXPECT_EQ(dialogBackgroundPicturePath(), QStringLiteral(":/pictures/dialog.png"));
}

TEST(SinglePictures, WindowIconCarriesEveryDesktopSize)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/pictures/icon/%1.png").arg(size);
        expectRgbaPng(path, QSize(size, size));
        expectRgbaPng(doubled(path), QSize(size, size) * 2);
    }
    const QIcon icon = windowIcon();
    ASSERT_FALSE(icon.isNull());
    // One size for each of the six files listed above.
    EXPECT_EQ(icon.availableSizes().size(), 6);
    // Asking for 16x16 at ratio 1.0 must give the 16px picture as it is.
    EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
}

// The window icon reads its pictures on demand instead of holding them; it
// must still hand out, for any size asked, what a QIcon holding all six
// decoded pictures would: the same choice of picture and the same scaling.
class WindowIconSize : public ::testing::TestWithParam<int> { };

TEST_P(WindowIconSize, MatchesAnIconHoldingEveryPicture)
{
    QIcon held;
    // Pixmaps built from paths are decoded at once, which is the eager reference the lazy icon is
    // compared with.
    for (int size : {16, 32, 48, 64, 128, 256})
        held.addPixmap(QPixmap(QStringLiteral(":/pictures/icon/%1.png").arg(size)));
    const QIcon lazy = windowIcon();
    const QSize asked(GetParam(), GetParam());
    EXPECT_EQ(lazy.actualSize(asked), held.actualSize(asked));
    // Both sides are converted to one format so that == compares pixels rather than storage
    // formats.
    const QImage got = lazy.pixmap(asked, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage want = held.pixmap(asked, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    EXPECT_EQ(lazy.availableSizes(), held.availableSizes());
}

// Sizes include exact matches, in-between values such as 22 and 33, and sizes below and above the
// range; the lambda names each case, for example "px22".
INSTANTIATE_TEST_SUITE_P(Sizes, WindowIconSize, ::testing::Values(8, 16, 22, 24, 32, 33, 48, 100, 128, 200, 256, 512),
                         [](const ::testing::TestParamInfo<int> &info) { return "px" + std::to_string(info.param); });

// Alpha the window's colour key relies on: 0 outside the rounded corners,
// 181 on the outermost rows and columns, 191 inside. At 2x the rim is two
// pixels wide.
TEST(Background, AlphaAtCornersRimAndInside)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QString path = scale == 1 ? backgroundPicturePath() : doubled(backgroundPicturePath());
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(160, 120) * scale);
        // With s as the rim width, 1 at 1x and 2 at 2x, each probe below scales with the image.
        const int w = image.width(), h = image.height(), s = scale;
        auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        struct Probe {
            int x, y, alpha;
        };
        const QList<Probe> probes{
            // the four corner pixels and their diagonal neighbours
            {0, 0, 0},
            {w - 1, 0, 0},
            {0, h - 1, 0},
            {w - 1, h - 1, 0},
            {s, s, 0},
            {w - 1 - s, h - 1 - s, 0},
            // rims in the middle of each side, one rim width thick
            {w / 2, 0, 181},
            {w / 2, s - 1, 181},
            {w / 2, h - 1, 181},
            {w / 2, h - s, 181},
            {0, h / 2, 181},
            {s - 1, h / 2, 181},
            {w - 1, h / 2, 181},
            {w - s, h / 2, 181},
            // straight rim right where the corner arcs end
            {7 * s, 0, 181},
            {0, 7 * s, 181},
            {w - 1 - 7 * s, h - 1, 181},
            // just inside the rim and well inside
            {w / 2, s, 191},
            {s, h / 2, 191},
            {w / 2, h / 2, 191},
            {10 * s, 10 * s, 191},
        };
        for (const Probe &probe : probes) {
            SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y);
            EXPECT_EQ(alpha(probe.x, probe.y), probe.alpha);
        }
        // Every pixel holds one of the three values, and the rows and
        // columns well inside the corners are solid.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int a = alpha(x, y);
                ASSERT_TRUE(a == 0 || a == 181 || a == 191) << x << "," << y << ": " << a;
                // Skipping the seven-rim-width corner columns and the rim rows leaves a solid
                // block; at 2x, for example, x runs from 14 to 305 and y from 2 to 237.
                if (x >= 7 * s && x < w - 7 * s && y >= s && y < h - s) {
                    ASSERT_EQ(a, 191) << x << "," << y;
                }
            }
        }
    }
}

TEST(Logo, OpaqueInsideAndClearInTheCorners)
{
    const QImage image = QImage(logoPicturePath()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    for (const QPoint &corner : {QPoint(0, 0), QPoint(235, 0), QPoint(0, 119), QPoint(235, 119)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
    // Rows 11 to 108 must be fully opaque across the full width of 236 pixels; only the rows above
    // and below may carry the transparent corners.
    for (int y = 11; y < 109; ++y) {
        for (int x = 0; x < 236; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    }
}

TEST(DialogBackground, Opaque)
{
    const QImage image = QImage(dialogBackgroundPicturePath()).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Test discovery runs the binary without the test's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before any QPixmap or QIcon is created in a test.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// Whether the page holding this address is in the process's page table.
bool resident(const void *address)
{
    // Linux keeps one 8-byte entry per virtual page here, so the entry for an address sits at
    // (address / page size) * 8.
    QFile map(QStringLiteral("/proc/self/pagemap"));
    // If the map cannot be opened or read, the address counts as resident, so every expectation of
    // "not resident" fails rather than passes unchecked.
    if (!map.open(QIODevice::ReadOnly))
        return true;
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    quint64 entry = 0;
    if (!map.seek(qint64(reinterpret_cast<quintptr>(address) / page * sizeof entry))
        || map.read(reinterpret_cast<char *>(&entry), sizeof entry) != sizeof entry)
        return true;
    // Bit 63 of a pagemap entry is set when the page is in RAM.
    return entry >> 63; // the "present" bit
}

} // namespace

// The built-in pictures are read where the program is mapped; once the
// program has asked, their bytes do not stay in its resident memory after
// a decode.
TEST(PictureBytes, LetGoOnceDecoded)
{
    const QString path = backgroundPicturePath();
    const QResource resource(path);
    ASSERT_TRUE(resource.isValid());
    // The middle byte is chosen so that its page lies entirely inside the picture's bytes.
    const auto *middle = resource.data() + resource.size() / 2;
    // With 4096-byte pages, more than 8192 bytes puts over a page on each side of the middle, so
    // the probed page holds no other data.
    ASSERT_GT(resource.size(), 8192) << "a picture spanning whole pages";

    const auto touch = [middle] {
        // The volatile read cannot be optimised away, so it really faults the page in.
        volatile uchar touched = *middle; // as a read would
        Q_UNUSED(touched);
    };
    // Before the program asks, a decoded picture's bytes stay.
    touch();
    EXPECT_FALSE(loadPicture(path, 1.0).isNull());
    // Before releasePictureBytes is called, decoding leaves the page mapped in.
    EXPECT_TRUE(resident(middle));
    // Asked, those read so far go, and from then on each after its decode.
    releasePictureBytes();
    EXPECT_FALSE(resident(middle));
    touch();
    ASSERT_TRUE(resident(middle));
    EXPECT_FALSE(loadPicture(path, 1.0).isNull());
    // After release has been asked for, each decode drops the pages it read again.
    EXPECT_FALSE(resident(middle));
    // Read again later, the same picture comes back whole.
    EXPECT_EQ(loadPicture(path, 1.0).toImage(),
              QImage(path).convertToFormat(loadPicture(path, 1.0).toImage().format()));
}

// Read late, a picture's icon draws as an icon of the decoded picture does,
// in every mode and at every scale a menu asks for.
TEST(PictureIcon, DrawsAsTheIconOfThePicture)
{
    // The Menu set is used because its icons are the ones drawn at 16x16.
    const int count = int(pictureSet(PictureSet::Menu).size());
    ASSERT_GT(count, 0);
    for (int index = 0; index < count; ++index) {
        for (const qreal dpr : {1.0, 2.0}) {
            const QIcon late = pictureIcon(PictureSet::Menu, index, dpr);
            // Built from an already decoded pixmap, this is the reference the lazily read icon
            // must match in sizes and in every mode.
            const QIcon early(loadPicture(PictureSet::Menu, index, dpr));
            EXPECT_FALSE(late.isNull());
            EXPECT_EQ(late.availableSizes(), early.availableSizes()) << index;
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QImage a = late.pixmap(QSize(16, 16), dpr, mode).toImage();
                const QImage b = early.pixmap(QSize(16, 16), dpr, mode).toImage();
                EXPECT_FALSE(a.isNull());
                EXPECT_EQ(a, b) << "picture " << index << ", scale " << dpr << ", mode " << int(mode);
            }
        }
    }
}
