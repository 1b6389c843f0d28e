// The window's shape on a real X server at a device pixel ratio of 2: cut at
// device pixels, so that no device pixel the picture leaves transparent is
// drawn (it would show the key colour along the corners' curves).
#include "desktop/windowing.h"
#include "pictures/pictures.h"
#include "xprobe.h"
#include "tests/support/roundedpicture.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace nimbora;
using namespace nimbora::test;

using nimbora::testing::roundedPicture;

namespace {

constexpr qreal Ratio = 2.0;

// Device pixel by device pixel: kept where the picture pixel it shows is
// not fully transparent.
QRegion expectedDeviceShape(const QImage &picture)
{
    const qreal pictureRatio = picture.devicePixelRatio();
    const QSize device = (QSizeF(160, 120) * Ratio).toSize();
    QRegion r;
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            if (qAlpha(picture.pixel(int(x * pictureRatio / Ratio), int(y * pictureRatio / Ratio))) != 0)
                r += QRect(x, y, 1, 1);
    return r;
}

struct ShapeCase {
    const char *name;
    std::function<QImage()> picture;
};

void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class ScaledShape : public ::testing::TestWithParam<ShapeCase> { };

TEST_P(ScaledShape, TheXShapeIsThePicturesVisibleDevicePixels)
{
    XProbe probe;
    ASSERT_TRUE(probe.connected()) << "no X display";
    const QImage picture = GetParam().picture();
    ASSERT_FALSE(picture.isNull());

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Nimbora+"));
    window.setGeometry(300, 200, 160, 120);
    applyShapeFromAlpha(&window, picture);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(window.winId()); }));
    ASSERT_EQ(window.devicePixelRatioF(), Ratio);

    const QRegion expected = expectedDeviceShape(picture);
    EXPECT_TRUE(waitUntil([&] { return probe.boundingShape(window.winId()) == expected; }))
        << "device pixels shaped but transparent in the picture: "
        << (probe.boundingShape(window.winId()) - expected).rectCount()
        << ", visible but cut: " << (expected - probe.boundingShape(window.winId())).rectCount();

    // A window shown again keeps the fine shape.
    window.hide();
    ASSERT_TRUE(waitUntil([&] { return !probe.viewable(window.winId()); }));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(window.winId()); }));
    EXPECT_EQ(probe.boundingShape(window.winId()), expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScaledShape,
                         ::testing::Values(ShapeCase{"WidgetBackgroundAtDoubleSize",
                                                     [] {
                                                         return loadPicture(backgroundPicturePath(), Ratio).toImage();
                                                     }},
                                           ShapeCase{"SmoothCornersAtDoubleSize", [] { return roundedPicture(Ratio); }},
                                           // A picture at single size fills whole 2 x 2 blocks.
                                           ShapeCase{"SmoothCornersAtSingleSize", [] { return roundedPicture(1.0); }}),
                         [](const ::testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
