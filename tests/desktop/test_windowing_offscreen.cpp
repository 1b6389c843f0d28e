// The window layer where no X display is needed: shapes from pictures,
// the opacity value, snapped moves, the browser hand-over and the error box.
#include "common/errorreport.h"
#include "desktop/windowing.h"
#include "tests/support/roundedpicture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using namespace nimbora;

using nimbora::testing::roundedPicture;

namespace {

// The expected shape, pixel by pixel.
QRegion pixelsWhere(const QImage &image, const std::function<bool(QRgb)> &keep)
{
    QRegion r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(image.pixel(x, y)))
                r += QRect(x, y, 1, 1);
    return r;
}

TEST(Shape, FromAlphaKeepsEveryPixelThatIsNotFullyTransparent)
{
    QImage picture = roundedPicture();
    picture.setPixel(0, 0, qRgba(0, 0, 0, 1)); // barely visible still counts
    QWidget w;
    w.resize(160, 120);
    applyShapeFromAlpha(&w, picture);
    const QRegion expected = pixelsWhere(picture, [](QRgb p) { return qAlpha(p) != 0; });
    EXPECT_EQ(w.mask(), expected);
    EXPECT_TRUE(w.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(159, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(0, 119)));
    EXPECT_TRUE(w.mask().contains(QPoint(80, 60)));
    EXPECT_TRUE(w.mask().contains(QPoint(80, 0))); // the faint outer row stays
}

TEST(Shape, DoubleSizePictureGivesTheShapeInWindowPixels)
{
    QWidget w;
    w.resize(160, 120);
    applyShapeFromAlpha(&w, roundedPicture(2.0));
    const QRegion twice = w.mask();
    applyShapeFromAlpha(&w, roundedPicture(1.0));
    EXPECT_EQ(twice.boundingRect(), QRect(0, 0, 160, 120));
    // Where the 2x picture has any visible device pixel, the window pixel stays:
    // never less than the 1x shape, and only along the corner arcs more.
    EXPECT_TRUE((w.mask() - twice).isEmpty());
    EXPECT_LE((twice - w.mask()).rectCount(), 40);
    EXPECT_FALSE(twice.contains(QPoint(0, 0)));
}

TEST(Shape, ColourKeyCutsExactlyThatColour)
{
    const QRgb key = qRgb(128, 102, 60);
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(key);
    picture.setPixel(5, 5, qRgb(129, 102, 60));       // one step off: stays
    picture.setPixel(6, 5, qRgba(128, 102, 60, 100)); // the key colour whatever its alpha: cut
    picture.setPixel(7, 5, qRgb(0, 0, 0));
    for (int x = 10; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    QWidget w;
    w.resize(20, 10);
    applyShapeFromColourKey(&w, picture, key);
    EXPECT_EQ(w.mask(), QRegion(5, 5, 1, 1) + QRegion(7, 5, 1, 1) + QRegion(10, 0, 10, 10));
}

TEST(Opacity, AlphaIsKeptAsGivenWithinItsRange)
{
    QWidget w;
    EXPECT_EQ(windowAlpha(&w), 255); // opaque until set
    const struct {
        int set, read;
    } cases[] = {{200, 200}, {255, 255}, {44, 44}, {1, 1}, {0, 0}, {300, 255}, {-5, 0}};
    for (const auto &c : cases) {
        setWindowAlpha(&w, c.set);
        EXPECT_EQ(windowAlpha(&w), c.read) << c.set;
        EXPECT_NEAR(w.windowOpacity(), c.read / 255.0, 0.002) << c.set;
    }
}

TEST(Screens, WorkAreaIsTheScreensAvailableGeometry)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(workAreaAt(primary->geometry().center()), primary->availableGeometry());
    // A point off every screen takes the nearest one.
    EXPECT_EQ(workAreaAt(primary->geometry().bottomRight() + QPoint(500, 500)), primary->availableGeometry());
    EXPECT_EQ(virtualDesktopWidth(), primary->virtualGeometry().width());
    EXPECT_EQ(primaryWorkAreaHeight(), primary->availableGeometry().height());
}

TEST(Screens, MoveSnappedKeepsTheSizeAndSnaps)
{
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.setFixedSize(160, 120);
    w.move(200, 200);
    const QRect area = workAreaAt(w.geometry().center());
    moveSnapped(&w, area.topLeft() + QPoint(9, 300));
    EXPECT_EQ(w.pos(), area.topLeft() + QPoint(0, 300));
    moveSnapped(&w, area.topLeft() + QPoint(10, 300));
    EXPECT_EQ(w.pos(), area.topLeft() + QPoint(10, 300));
    EXPECT_EQ(w.size(), QSize(160, 120));
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST(Browser, OpenUrlHandsTheAddressOverUnchanged)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    const QString addresses[] = {QStringLiteral("http://www.idojaras.example.com"),
                                 QStringLiteral("http://www.idojaras.example.com/radar"),
                                 QStringLiteral("http://www.meteo.example.com/ismeret-tar/naphold")};
    for (const QString &a : addresses)
        OpenUrl(a);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.opened.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recorder.opened[i].toString(), addresses[i]);
}

TEST(ErrorBox, ShowsTheMessageUnderTheProgramsTitleWithAnOkButton)
{
    installErrorReportBox();
    reportError(QStringLiteral("'x,5' is not a valid integer value"));
    reportError(QStringLiteral("'<b>6</b>' is not a valid integer value"));
    reportError(QStringLiteral("'x,5' is not a valid integer value"));
    // It does not block, and a second report while it is open goes into
    // the same box, below the first; one it says already is not repeated.
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    setErrorReporter({});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Nimbora+"));
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("'x,5' is not a valid integer value\n\n"
                                               "'<b>6</b>' is not a valid integer value"));
    EXPECT_EQ(boxes[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(boxes[0]->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Critical);
    boxes[0]->close();
}

} // namespace

#include "test_windowing_offscreen.moc"
