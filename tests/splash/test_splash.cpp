// The about screen on the offscreen platform: its window, its three
// elements, the click that closes it and gives the main window back, its
// place and its colour-key shape.
#include "desktop/glowlabel.h"
#include "pictures/pictures.h"
#include "splash/tsplashscreen.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace nimbora;

namespace {

const QString Hint = QStringLiteral("Kattintásra bezárja ezt az ablakot");

class SplashTest : public ::testing::Test {
protected:
    std::unique_ptr<TSplashScreen> splash = std::make_unique<TSplashScreen>();
    QWidget main;

    // The about command: the screen shown, the main window disabled.
    void openAbout()
    {
        splash->setMainWindow(&main);
        splash->show();
        main.setEnabled(false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.get()));
    }
};

TEST_F(SplashTest, WindowSettings)
{
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("SplashScreen"));
    EXPECT_EQ(splash->size(), QSize(236, 120));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->isWindow());
    EXPECT_EQ(splash->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(splash->font().pixelSize(), 13);
    EXPECT_EQ(QFontInfo(splash->font()).family(), QStringLiteral("Carlito"));
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashTest, ElementsInDrawingOrderWithTheirBoxesAndTexts)
{
    const QList<QObject *> order = splash->children();
    EXPECT_LT(order.indexOf(splash->ImageBack), order.indexOf(splash->LabelVersion));
    EXPECT_LT(order.indexOf(splash->LabelVersion), order.indexOf(splash->LabelStartCount));

    EXPECT_EQ(splash->ImageBack->geometry(), QRect(0, 0, 236, 120));
    const QPixmap logo = loadPicture(logoPicturePath());
    EXPECT_EQ(splash->ImageBack->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              logo.toImage().convertToFormat(QImage::Format_ARGB32));

    const struct {
        GlowLabel *label;
        QRect box;
        QString text;
        int pixels;
        bool bold, visible;
    } labels[] = {
        {splash->LabelVersion, {0, 86, 236, 17}, QStringLiteral("ver.: 2.0"), 15, true, true},
        {splash->LabelStartCount, {0, 103, 236, 17}, QStringLiteral("indítások száma: "), 13, false, false},
    };
    splash->show();
    for (const auto &l : labels) {
        const std::string name = l.label->objectName().toStdString();
        EXPECT_EQ(l.label->geometry(), l.box) << name;
        EXPECT_EQ(l.label->text(), l.text) << name;
        EXPECT_EQ(l.label->font().pixelSize(), l.pixels) << name;
        EXPECT_EQ(l.label->font().bold(), l.bold) << name;
        EXPECT_EQ(QFontInfo(l.label->font()).family(), QStringLiteral("Carlito")) << name;
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), QColor(Qt::black)) << name;
        EXPECT_EQ(l.label->glowSize(), 1) << name;
        EXPECT_FALSE(l.label->autoSize()) << name;
        EXPECT_EQ(l.label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
        EXPECT_EQ(l.label->isVisible(), l.visible) << name;
    }
    for (QWidget *w : {static_cast<QWidget *>(splash->ImageBack), static_cast<QWidget *>(splash->LabelVersion),
                       static_cast<QWidget *>(splash->LabelStartCount)})
        EXPECT_EQ(w->toolTip(), Hint) << w->objectName().toStdString();
}

// The start sequence's count stays in its fixed, centred box.
TEST_F(SplashTest, StartCountKeepsItsBox)
{
    splash->LabelStartCount->setText(QStringLiteral("indítások száma: 1234"));
    splash->LabelStartCount->setVisible(true);
    splash->show();
    EXPECT_EQ(splash->LabelStartCount->geometry(), QRect(0, 103, 236, 17));
    EXPECT_TRUE(splash->LabelStartCount->isVisible());
}

TEST_F(SplashTest, ClickOnAnyElementClosesItAndEnablesTheMainWindow)
{
    splash->LabelStartCount->setVisible(true);
    const struct {
        const char *name;
        QPoint at;
    } targets[] = {{"ImageBack", {118, 40}}, {"LabelVersion", {118, 8}}, {"LabelStartCount", {118, 8}}};
    for (const auto &t : targets) {
        openAbout();
        auto *element = splash->findChild<QWidget *>(QString::fromLatin1(t.name));
        ASSERT_NE(element, nullptr) << t.name;
        ASSERT_EQ(splash->childAt(element->mapTo(splash.get(), t.at)), element) << t.name;
        QTest::mouseClick(element, Qt::LeftButton, {}, t.at);
        EXPECT_FALSE(splash->isVisible()) << t.name;
        EXPECT_TRUE(main.isEnabled()) << t.name;
    }
}

TEST_F(SplashTest, OtherPointerActionsLeaveItOpen)
{
    openAbout();
    QTest::mouseClick(splash->ImageBack, Qt::RightButton, {}, QPoint(100, 50));
    EXPECT_TRUE(splash->isVisible());
    // Pressed on the logo, released off it: no click.
    QTest::mousePress(splash->ImageBack, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(splash->ImageBack, Qt::LeftButton, {}, QPoint(300, 50));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(main.isEnabled());
    // The about command again while it is open: it stays open.
    splash->show();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(main.isEnabled());
}

TEST_F(SplashTest, EnablerFunctionIsCalledInsteadOfTheWindow)
{
    int calls = 0;
    splash->setMainWindowEnabler([&] { ++calls; });
    openAbout();
    QTest::mouseClick(splash->LabelVersion, Qt::LeftButton, {}, QPoint(118, 8));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashTest, CentredInTheWorkAreaOnceThenKeepsItsPlace)
{
    splash->show();
    const QRect area = splash->screen()->availableGeometry();
    const QPoint centred(area.x() + (area.width() - 236) / 2, area.y() + (area.height() - 120) / 2);
    EXPECT_EQ(splash->pos(), centred);
    splash->hide();
    splash->move(centred + QPoint(-37, 21));
    splash->show();
    EXPECT_EQ(splash->pos(), centred + QPoint(-37, 21));
}

// The colour key: what is drawn white goes. The logo's corners are
// transparent and show the white background; its panel is not white.
TEST_F(SplashTest, ShapeCutsWhatIsDrawnWhite)
{
    splash->show();
    const QRegion shape = splash->mask();
    const QImage logo = loadPicture(logoPicturePath()).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(qAlpha(logo.pixel(0, 0)), 0) << "the logo should have transparent corners";
    int cut = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb p = logo.pixel(x, y);
            if (qAlpha(p) == 0) {
                EXPECT_FALSE(shape.contains(QPoint(x, y))) << x << "," << y;
                ++cut;
            } else if (qAlpha(p) == 255 && (p & RGB_MASK) != 0xFFFFFF) {
                EXPECT_TRUE(shape.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }
    EXPECT_GT(cut, 4 * 10); // four rounded corners
    for (QPoint corner : {QPoint(0, 0), QPoint(235, 0), QPoint(0, 119), QPoint(235, 119)})
        EXPECT_FALSE(shape.contains(corner));
}

// A picture that is white where it is not transparent loses those pixels
// too: the key goes by colour, not by where the logo is.
TEST_F(SplashTest, ShapeFollowsThePictureWhenShownAgain)
{
    QImage picture(236, 120, QImage::Format_ARGB32);
    picture.fill(QColor(100, 120, 40));
    for (int x = 100; x < 110; ++x)
        for (int y = 20; y < 30; ++y)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    splash->ImageBack->setPixmap(QPixmap::fromImage(picture));
    splash->show();
    EXPECT_EQ(QRegion(0, 0, 236, 120) - splash->mask(), QRegion(100, 20, 10, 10));
}

// Hidden, the screen lets its logo go; shown again (the about item), it
// shows the same logo and the same shape as at the start.
TEST_F(SplashTest, LogoAndShapeComeBackWhenShownAgain)
{
    splash->show();
    const QRegion firstShape = splash->mask();
    splash->hide();
    splash->show();
    const QImage logo = loadPicture(logoPicturePath()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(splash->ImageBack->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), logo);
    EXPECT_EQ(splash->mask(), firstShape);
    EXPECT_FALSE(firstShape.isEmpty());
}

} // namespace
