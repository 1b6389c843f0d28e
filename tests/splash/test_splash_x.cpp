// The about screen on a real X server with openbox and a panel: its place
// in the work area, its X shape, real clicks on it and through its cut
// corners, its title and taskbar states, and the paint at start-up.
#include "desktop/glowlabel.h"
#include "splash/tsplashscreen.h"
#include "xprobe.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

using namespace nimbora;
using namespace nimbora::test;

namespace {

// Lies under the splash and records where presses land on it, so a click that passes through a cut
// corner can be checked by its screen position.
class PressRecorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<QPoint> presses;

protected:
    // Rounded to whole pixels so it compares directly with the splash's X root position.
    void mousePressEvent(QMouseEvent *e) override { presses << e->globalPosition().toPoint(); }
};

// Moves the real pointer to a root position and clicks button 1 through xdotool; the tests assert
// the returned result.
bool click(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// Each test gets a fresh splash tied to main, with its start count visible.
class SplashX : public ::testing::Test {
protected:
    XProbe probe;
    TSplashScreen splash;
    QWidget main;

    void SetUp() override
    {
        // Every probe query below needs a live X connection.
        ASSERT_TRUE(probe.connected());
        splash.setMainWindow(&main);
        splash.LabelStartCount->setText(QStringLiteral("indítások száma: 3"));
        splash.LabelStartCount->setVisible(true);
    }

    void showAndWait()
    {
        splash.show();
        // show() can return before the server maps the window; waiting for it to be viewable keeps
        // later position and shape queries from racing the window manager.
        ASSERT_TRUE(waitUntil([&] { return probe.viewable(splash.winId()); }));
    }
};

TEST_F(SplashX, CentredInTheWorkAreaOfItsMonitor)
{
    const QRect area = probe.workArea();
    // Without a panel strip, centring in the work area and centring on the whole screen would give
    // the same place, and the check would prove nothing.
    ASSERT_LT(area.height(), probe.screenSize().height()) << "the panel should take a strip";
    // Waits until Qt's available area matches the one X reports, so both sides centre in the same
    // rectangle.
    ASSERT_TRUE(waitUntil([&] { return splash.screen()->availableGeometry() == area; }));
    showAndWait();
    // For example, a 1920 x 1040 area at 0,0 gives (842, 460).
    const QPoint centred(area.x() + (area.width() - 236) / 2, area.y() + (area.height() - 120) / 2);
    EXPECT_TRUE(waitUntil([&] { return probe.rootPosition(splash.winId()) == centred; }))
        << probe.rootPosition(splash.winId()).x() << "," << probe.rootPosition(splash.winId()).y();

    // Shown again (the about command) it comes back to the same place.
    splash.hide();
    // Waiting for the unmap first means the second show starts from a hidden window.
    ASSERT_TRUE(waitUntil([&] { return !probe.viewable(splash.winId()); }));
    showAndWait();
    EXPECT_TRUE(waitUntil([&] { return probe.rootPosition(splash.winId()) == centred; }));
}

TEST_F(SplashX, TitleAndNoTaskbarEntry)
{
    showAndWait();
    EXPECT_EQ(probe.netWmName(splash.winId()), QStringLiteral("SplashScreen"));
    // The states can arrive after the window becomes viewable, so they are polled.
    EXPECT_TRUE(waitUntil([&] {
        const QStringList states = probe.atoms(splash.winId(), "_NET_WM_STATE");
        return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
            && states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
    }));
    // Fully opaque: no opacity of its own.
    EXPECT_FALSE(probe.cardinal(splash.winId(), "_NET_WM_WINDOW_OPACITY").has_value());
}

// Once shown, what it draws is what the screen shows.
TEST_F(SplashX, OnTheScreenAsDrawn)
{
    showAndWait();
    // Compares a few sample pixels of the widget's own rendering with a screen grab at its root
    // position.
    const QImage drawn = splash.grab().toImage();
    const QPoint at = probe.rootPosition(splash.winId());
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 236, 120).toImage();
    };
    const QPoint points[] = {QPoint(118, 40), QPoint(20, 60), QPoint(200, 100)};
    EXPECT_TRUE(waitUntil([&] {
        const QImage screen = onScreen();
        return std::all_of(std::begin(points), std::end(points),
                           [&](QPoint p) { return screen.pixel(p) == drawn.pixel(p); });
    }));
}

TEST_F(SplashX, XShapeLeavesOutTheCorners)
{
    showAndWait();
    const QRegion shape = probe.boundingShape(splash.winId());
    EXPECT_EQ(shape, splash.mask());
    for (QPoint corner : {QPoint(0, 0), QPoint(235, 0), QPoint(0, 119), QPoint(235, 119)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(shape.contains(QPoint(118, 60)));
}

TEST_F(SplashX, RealClickClosesItAndAClickOnACornerGoesThrough)
{
    // Stays on the bottom, under the splash, and covers the work area, so the splash's top-left
    // corner lies over it.
    PressRecorder below(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    below.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    below.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(below.winId()); }));

    main.setEnabled(false);
    showAndWait();
    const QPoint at = probe.rootPosition(splash.winId());

    // That pixel is outside the mask, so the press goes to the window below, and the splash stays
    // open.
    ASSERT_TRUE(click(at)); // the top-left corner, cut away
    ASSERT_TRUE(waitUntil([&] { return !below.presses.isEmpty(); }));
    EXPECT_EQ(below.presses.last(), at);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(main.isEnabled());

    // Falls inside the version label's box (0, 86, 236, 17).
    ASSERT_TRUE(click(at + QPoint(118, 95))); // on the version
    EXPECT_TRUE(waitUntil([&] { return !probe.viewable(splash.winId()); }));
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(main.isEnabled());
    // Still one press, so the second click reached the splash and not the window below.
    EXPECT_EQ(below.presses.size(), 1);
}

} // namespace
