// The window layer on a real X server with a window manager (openbox):
// window class and title, the lookup of a running widget, bringing it
// forward, the opacity property, the shape, the taskbar states, the work
// area and a real drag with edge snapping.
#include "desktop/windowing.h"
#include "xprobe.h"

#include "common/errorreport.h"
#include "tests/support/roundedpicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace nimbora;
using namespace nimbora::test;

using nimbora::testing::roundedPicture;

namespace {

const QString Title = QStringLiteral("Nimbora+");
const QString Class = QStringLiteral("TForm1");

// Records where presses reach it, in screen pixels.
class PressRecorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent *e) override { presses << e->globalPosition().toPoint(); }
};

// Dragged as the widget is: the grabbed point follows the pointer, every
// step through the edge snapping.
class DragWindow : public QWidget {
public:
    DragWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setFixedSize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override { m_grab = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (e->buttons() & Qt::LeftButton)
            moveSnapped(this, e->globalPosition().toPoint() - m_grab);
    }

private:
    QPoint m_grab;
};

class XWindowTest : public ::testing::Test {
protected:
    XProbe probe;

    void SetUp() override { ASSERT_TRUE(probe.connected()) << "no X display"; }
    // The windows of one test are gone from the server before the next.
    void TearDown() override
    {
        waitUntil([] { return findTopLevelWindow(Class, Title) == 0; }, 2000);
    }

    // A window shown where asked and waited for until it is on the screen.
    std::unique_ptr<QWidget> shown(const QString &title, QRect geometry, bool framed = false)
    {
        auto w = std::make_unique<QWidget>(nullptr, framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
        w->setWindowTitle(title);
        w->setGeometry(geometry);
        w->show();
        const unsigned long id = w->winId();
        EXPECT_TRUE(waitUntil([&] { return probe.viewable(id); })) << title.toStdString();
        return w;
    }
};

TEST_F(XWindowTest, WindowCarriesTheClassAndExactlyTheTitle)
{
    auto w = shown(Title, QRect(300, 300, 160, 120));
    EXPECT_EQ(probe.wmClass(w->winId()), Class);
    EXPECT_EQ(probe.netWmName(w->winId()), Title);
    EXPECT_EQ(probe.wmName(w->winId()), Title);
}

TEST_F(XWindowTest, RunningWindowIsFoundInEveryState)
{
    enum State { Frameless, Framed, Hidden, NeverShown };
    const struct {
        State state;
        const char *what;
    } cases[] = {{Frameless, "shown, frameless"},
                 {Framed, "shown in a window manager frame"},
                 {Hidden, "hidden after being shown"},
                 {NeverShown, "created, never shown"}};
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> w;
        if (c.state == NeverShown) {
            w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
            w->setWindowTitle(Title);
            w->winId();
        } else {
            w = shown(Title, QRect(200, 200, 160, 120), c.state == Framed);
        }
        const unsigned long id = w->winId();
        if (c.state == Framed) {
            EXPECT_NE(probe.parent(id), probe.root()) << "the frame should hold the window";
        }
        if (c.state == Hidden) {
            w->hide();
            ASSERT_TRUE(waitUntil([&] { return !probe.viewable(id); }));
        }
        EXPECT_EQ(findTopLevelWindow(Class, Title), id) << c.what;
        w.reset();
        EXPECT_TRUE(waitUntil([&] { return findTopLevelWindow(Class, Title) == 0; })) << c.what << ", after it is gone";
    }
}

// A second start may look while the window manager is taking the window
// into its frame or handing it back to the root: it must find it at every
// moment of the move, not only once things are quiet. Another thread
// looks without pause while the window is shown and hidden over and over.
TEST_F(XWindowTest, RunningWindowIsFoundWhileTheWindowManagerMovesIt)
{
    QWidget w(nullptr, Qt::Window);
    w.setWindowTitle(Title);
    w.setGeometry(200, 200, 160, 120);
    const unsigned long id = w.winId();
    ASSERT_TRUE(waitUntil([&] { return findTopLevelWindow(Class, Title) == id; }));

    std::atomic<bool> stop = false;
    std::atomic<int> looks = 0, misses = 0;
    std::thread looker([&] {
        while (!stop) {
            ++looks;
            if (findTopLevelWindow(Class, Title) != id)
                ++misses;
        }
    });
    // Each phase lasts until the window has settled and a few looks have
    // been made since it began, the first of them during the move.
    const auto phase = [&](const std::function<bool()> &settled) {
        const int before = looks;
        return waitUntil([&] { return settled() && looks >= before + 3; }, 10000);
    };
    for (int round = 0; round < 40; ++round) {
        w.show();
        // Mapped inside the frame, then withdrawn back to the root.
        EXPECT_TRUE(phase([&] { return probe.viewable(id) && probe.parent(id) != probe.root(); }))
            << "round " << round << ", shown";
        w.hide();
        EXPECT_TRUE(phase([&] { return !probe.viewable(id) && probe.parent(id) == probe.root(); }))
            << "round " << round << ", hidden";
    }
    stop = true;
    looker.join();
    EXPECT_EQ(misses, 0) << misses << " of " << looks << " looks missed the window";
}

TEST_F(XWindowTest, OtherTitlesAndClassesAreNeverFound)
{
    auto w = shown(Title, QRect(200, 200, 160, 120), true);
    for (const char *title : {"Nimbora", "nimbora+", "Nimbora+ ", " Nimbora+", "Nimbora+2", ""})
        EXPECT_EQ(findTopLevelWindow(Class, QString::fromUtf8(title)), 0ul) << '"' << title << '"';
    for (const char *cls : {"TForm2", "tform1", "TForm", ""})
        EXPECT_EQ(findTopLevelWindow(QString::fromUtf8(cls), Title), 0ul) << '"' << cls << '"';
}

// The program's windows the window manager leaves alone carry the class
// too, and the notification-area icon's takes the title whenever a tray
// (re)starts: none of them is the running widget, whether the widget's own
// window exists beside it or not, shown or hidden.
TEST_F(XWindowTest, OverrideRedirectWindowsAreNeverTakenForTheWidget)
{
    QWidget icon(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    icon.setWindowTitle(Title);
    icon.setGeometry(10, 10, 24, 24);
    icon.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(icon.winId()); }));
    EXPECT_EQ(findTopLevelWindow(Class, Title), 0ul) << "the icon's window was taken for the widget";

    for (const bool hidden : {false, true}) {
        auto w = shown(Title, QRect(300, 300, 160, 120));
        if (hidden) {
            w->hide();
            ASSERT_TRUE(waitUntil([&] { return !probe.viewable(w->winId()); }));
        }
        EXPECT_EQ(findTopLevelWindow(Class, Title), w->winId()) << (hidden ? "hidden" : "shown");
    }
}

// Windows of other programs, made with bare Xlib: the class must match, and
// the title is _NET_WM_NAME when the window has one, else WM_NAME.
TEST_F(XWindowTest, TitleComesFromNetWmNameElseWmName)
{
    const struct {
        const char *cls, *wmName, *netWmName, *lookFor;
        bool found;
    } cases[] = {
        {"Other", "Nimbora+", "Nimbora+", "Nimbora+", false},  {"TForm1", "Nimbora+", nullptr, "Nimbora+", true},
        {"TForm1", "Other", "Nimbora+", "Nimbora+", true},     {"TForm1", "Nimbora+", "Más", "Nimbora+", false},
        {"TForm1", nullptr, "Győr – ő ű", "Győr – ő ű", true}, {"TForm1", nullptr, nullptr, "", false},
    };
    for (const auto &c : cases) {
        const unsigned long raw = probe.createWindow(c.cls, c.wmName ? QByteArray(c.wmName) : QByteArray(),
                                                     c.netWmName ? QByteArray(c.netWmName) : QByteArray());
        EXPECT_EQ(findTopLevelWindow(Class, QString::fromUtf8(c.lookFor)), c.found ? raw : 0ul)
            << c.cls << " / " << (c.wmName ? c.wmName : "-") << " / " << (c.netWmName ? c.netWmName : "-");
        probe.destroyWindow(raw);
    }
}

TEST_F(XWindowTest, NoDisplayFindsNothing)
{
    auto w = shown(Title, QRect(200, 200, 160, 120));
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const unsigned long found = findTopLevelWindow(Class, Title);
    qputenv("DISPLAY", display);
    EXPECT_EQ(found, 0ul);
    EXPECT_EQ(findTopLevelWindow(Class, Title), w->winId());
}

// The error box shares the main window's title but not its class, so a
// second start never takes it for the running widget.
TEST_F(XWindowTest, ErrorBoxIsNotTakenForTheMainWindow)
{
    installErrorReportBox();
    reportError(QStringLiteral("List index out of bounds (3)"));
    // The box does not block: wait, bounded, until the server maps it.
    QMessageBox *box = nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!box && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible() && probe.viewable(b->winId()))
                box = b;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(probe.netWmName(box->winId()), Title);
    EXPECT_EQ(probe.wmClass(box->winId()), QStringLiteral("TMessageForm"));
    EXPECT_EQ(findTopLevelWindow(Class, Title), 0ul);
    box->close();
    setErrorReporter({});
}

TEST_F(XWindowTest, BringToForegroundActivatesAShownWindow)
{
    auto a = shown(QStringLiteral("A"), QRect(100, 100, 300, 200), true);
    auto b = shown(QStringLiteral("B"), QRect(150, 150, 300, 200), true);
    b->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == b->winId() && b->isActiveWindow(); }));
    settle(200); // activations the toolkit still has queued for b go first

    bringToForeground(a->winId());
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == a->winId() && a->isActiveWindow(); }))
        << "active " << probe.activeWindow() << ", a " << a->winId();
}

// Only the program can show its own hidden window again: it is asked to,
// and the window stays as it is until the program acts.
TEST_F(XWindowTest, BringToForegroundAsksTheProgramOfAHiddenWindowToShowIt)
{
    auto w = shown(Title, QRect(100, 100, 160, 120));
    int asked = 0;
    onComeBackRequest(w.get(), [&] { ++asked; });
    w->hide();
    const unsigned long id = w->winId();
    ASSERT_TRUE(waitUntil([&] { return !probe.viewable(id); }));
    bringToForeground(id);
    bringToForeground(0);
    EXPECT_TRUE(waitUntil([&] { return asked == 1; })) << "asked " << asked << " times";
    EXPECT_FALSE(probe.viewable(id));
    EXPECT_FALSE(w->isVisible());
}

// However many windows a window manager puts around a client (IceWM two),
// and where no window manager lists it, the search goes down through them;
// a window inside another program's window (one that a window manager
// manages) is not a top-level window of its own.
TEST_F(XWindowTest, RunningWindowIsFoundAtAnyDepthOfFrames)
{
    const struct {
        const char *what;
        int frames;
        bool insideAClient;
        bool found;
    } cases[] = {
        {"right on the root", 0, false, true},
        {"in one frame", 1, false, true},
        {"in a frame and a container", 2, false, true},
        {"five levels down", 5, false, true},
        {"inside another program's window", 1, true, false},
    };
    for (const auto &c : cases) {
        unsigned long outer = 0, parent = 0;
        for (int i = 0; i < c.frames; ++i) {
            parent = probe.createContainer(parent);
            if (!outer)
                outer = parent;
        }
        if (c.insideAClient)
            probe.markManaged(parent);
        const unsigned long w = probe.createWindow(Class.toUtf8(), Title.toUtf8(), Title.toUtf8(), parent);
        EXPECT_EQ(findTopLevelWindow(Class, Title), c.found ? w : 0ul) << c.what;
        probe.destroyWindow(outer ? outer : w);
    }
}

TEST_F(XWindowTest, ActivateWithFocusMakesTheWindowActive)
{
    auto a = shown(QStringLiteral("A"), QRect(100, 100, 300, 200));
    auto b = shown(QStringLiteral("B"), QRect(500, 100, 300, 200));
    b->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == b->winId() && b->isActiveWindow(); }));
    settle(200);
    activateWithFocus(a.get());
    EXPECT_TRUE(waitUntil([&] { return a->isActiveWindow() && probe.activeWindow() == a->winId(); }));
}

TEST_F(XWindowTest, OpacityPropertyHasTheExactValue)
{
    const struct {
        int alpha;
        unsigned long property;
    } cases[] = {{200, 0xC8C8C8C8ul}, {255, 0xFFFFFFFFul}, {44, 0x2C2C2C2Cul}, {1, 0x01010101ul}, {0, 0ul}};

    // Set before the native window exists: the value is there when it maps.
    QWidget early(nullptr, Qt::Window | Qt::FramelessWindowHint);
    setWindowAlpha(&early, 200);
    early.setGeometry(100, 100, 160, 120);
    early.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(early.winId()); }));
    EXPECT_EQ(probe.cardinal(early.winId(), "_NET_WM_WINDOW_OPACITY"), std::optional<unsigned long>(0xC8C8C8C8ul));

    auto w = shown(Title, QRect(300, 100, 160, 120));
    for (const auto &c : cases) {
        setWindowAlpha(w.get(), c.alpha);
        const std::optional<unsigned long> expected(c.property);
        waitUntil([&] { return probe.cardinal(w->winId(), "_NET_WM_WINDOW_OPACITY") == expected; }, 1000);
        EXPECT_EQ(probe.cardinal(w->winId(), "_NET_WM_WINDOW_OPACITY"), expected) << c.alpha;
        EXPECT_EQ(windowAlpha(w.get()), c.alpha);
    }
}

TEST_F(XWindowTest, ShapeCutsTheTransparentCornersForPaintAndPointer)
{
    const QRect below(200, 100, 400, 400);
    // Kept in the bottom layer: a click on it must not raise it over the
    // shaped window (the window manager raises what is clicked).
    PressRecorder catcher(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    catcher.setGeometry(below);
    catcher.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(catcher.winId()); }));

    const QImage picture = roundedPicture();
    PressRecorder shaped(nullptr, Qt::Window | Qt::FramelessWindowHint);
    shaped.setGeometry(300, 200, 160, 120);
    applyShapeFromAlpha(&shaped, picture);
    shaped.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(shaped.winId()); }));
    ASSERT_TRUE(waitUntil([&] { return probe.rootPosition(shaped.winId()) == QPoint(300, 200); }));
    // A window mapped without user input may be stacked under the focused one.
    shaped.raise();
    ASSERT_TRUE(waitUntil([&] { return probe.stackedAbove(shaped.winId(), catcher.winId()); }));

    // The X shape is exactly the picture's visible pixels.
    QRegion expected;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0)
                expected += QRect(x, y, 1, 1);
    EXPECT_EQ(probe.boundingShape(shaped.winId()), expected);

    // A real click on a cut corner reaches the window below; one inside
    // the shape reaches the shaped window.
    const struct {
        QPoint at;
        bool reachesShaped;
    } clicks[] = {{{300, 200}, false}, {{459, 319}, false}, {{380, 260}, true}, {{310, 200}, true}};
    for (const auto &c : clicks) {
        const qsizetype before = shaped.presses.size(), beforeBelow = catcher.presses.size();
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(c.at.x()), QString::number(c.at.y()),
                             QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(waitUntil([&] { return shaped.presses.size() > before || catcher.presses.size() > beforeBelow; }))
            << c.at.x() << "," << c.at.y();
        settle(50);
        if (c.reachesShaped) {
            EXPECT_EQ(shaped.presses.size(), before + 1);
            EXPECT_EQ(catcher.presses.size(), beforeBelow);
        } else {
            EXPECT_EQ(shaped.presses.size(), before);
            ASSERT_EQ(catcher.presses.size(), beforeBelow + 1);
            EXPECT_EQ(catcher.presses.last(), c.at);
        }
    }
}

bool skipsTaskbar(const XProbe &probe, unsigned long id)
{
    const QStringList states = probe.atoms(id, "_NET_WM_STATE");
    return states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
        && states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
}

TEST_F(XWindowTest, SkipTaskbarHoldsBeforeMappingAndAfterHideAndShow)
{
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.setWindowTitle(Title);
    w.setGeometry(100, 100, 160, 120);
    setSkipTaskbar(&w); // not even created yet
    for (int round = 0; round < 3; ++round) {
        w.show();
        ASSERT_TRUE(waitUntil([&] { return probe.viewable(w.winId()); }));
        EXPECT_TRUE(waitUntil([&] { return skipsTaskbar(probe, w.winId()); }, 1000))
            << "round " << round
            << ", states: " << probe.atoms(w.winId(), "_NET_WM_STATE").join(QLatin1Char(' ')).toStdString();
        w.hide();
        // Hidden as far as the window manager is concerned too: it has let
        // go of the window (back on the root), as long before a user could
        // show it again.
        ASSERT_TRUE(waitUntil([&] { return !probe.viewable(w.winId()) && probe.parent(w.winId()) == probe.root(); }));
    }
}

TEST_F(XWindowTest, SkipTaskbarOnAShownWindowAsksTheWindowManager)
{
    auto w = shown(Title, QRect(100, 100, 160, 120), true);
    ASSERT_FALSE(skipsTaskbar(probe, w->winId()));
    setSkipTaskbar(w.get());
    EXPECT_TRUE(waitUntil([&] { return skipsTaskbar(probe, w->winId()); }));
    // The window manager keeps its other states beside ours.
    EXPECT_TRUE(probe.viewable(w->winId()));
}

bool onAllWorkspaces(const XProbe &probe, unsigned long id)
{
    return probe.atoms(id, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_STICKY"))
        || probe.cardinal(id, "_NET_WM_DESKTOP") == 0xFFFFFFFFul;
}

bool switchWorkspace(const XProbe &probe, int workspace)
{
    return xdotool({QStringLiteral("set_desktop"), QString::number(workspace)})
        && waitUntil([&] { return probe.cardinal(probe.root(), "_NET_CURRENT_DESKTOP") == unsigned(workspace); });
}

// A window on every workspace stays on the screen while the user moves
// between workspaces, after hiding and showing again too, and keeps its
// no-taskbar rule; an ordinary window beside it goes with its workspace.
TEST_F(XWindowTest, OnAllWorkspacesShowsOnEveryWorkspaceAndKeepsTheTaskbarRule)
{
    ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("3")}));
    ASSERT_TRUE(waitUntil([&] { return probe.cardinal(probe.root(), "_NET_NUMBER_OF_DESKTOPS") == 3ul; }));
    ASSERT_TRUE(switchWorkspace(probe, 0));
    QWidget w(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w.setWindowTitle(Title);
    w.setGeometry(100, 100, 160, 120);
    setSkipTaskbar(&w);
    setOnAllWorkspaces(&w); // not even created yet
    auto ordinary = shown(QStringLiteral("ordinary"), QRect(400, 100, 160, 120));
    for (int round = 0; round < 2; ++round) {
        w.show();
        ASSERT_TRUE(waitUntil([&] { return probe.viewable(w.winId()); }));
        EXPECT_TRUE(waitUntil([&] { return onAllWorkspaces(probe, w.winId()); }, 1000)) << "round " << round;
        EXPECT_TRUE(skipsTaskbar(probe, w.winId())) << "round " << round;
        for (int workspace : {1, 2, 0}) {
            ASSERT_TRUE(switchWorkspace(probe, workspace));
            EXPECT_TRUE(waitUntil([&] { return probe.viewable(w.winId()); }, 1000))
                << "round " << round << ", workspace " << workspace;
            EXPECT_TRUE(waitUntil([&] { return probe.viewable(ordinary->winId()) == (workspace == 0); }, 1000))
                << "round " << round << ", workspace " << workspace;
        }
        w.hide();
        ASSERT_TRUE(waitUntil([&] { return !probe.viewable(w.winId()); }));
        // The window manager has let go of the window once it hands it back
        // to the root window; a user never shows the widget again sooner.
        ASSERT_TRUE(waitUntil([&] { return probe.parent(w.winId()) == probe.root(); }));
    }
}

TEST_F(XWindowTest, OnAllWorkspacesOnAShownWindowAsksTheWindowManager)
{
    ASSERT_TRUE(switchWorkspace(probe, 0));
    auto w = shown(Title, QRect(100, 100, 160, 120), true);
    ASSERT_FALSE(onAllWorkspaces(probe, w->winId()));
    setOnAllWorkspaces(w.get());
    EXPECT_TRUE(waitUntil([&] { return onAllWorkspaces(probe, w->winId()); }));
    ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
    ASSERT_TRUE(switchWorkspace(probe, 1));
    EXPECT_TRUE(waitUntil([&] { return probe.viewable(w->winId()); }, 1000));
    ASSERT_TRUE(switchWorkspace(probe, 0));
}

TEST_F(XWindowTest, WorkAreaLeavesOutThePanel)
{
    const QRect area = probe.workArea();
    ASSERT_TRUE(area.isValid());
    ASSERT_LT(area.height(), probe.screenSize().height()) << "the panel should take a strip";
    ASSERT_TRUE(waitUntil([&] { return workAreaAt(QPoint(500, 500)) == area; }));
    EXPECT_EQ(primaryWorkAreaHeight(), area.height());
    EXPECT_EQ(virtualDesktopWidth(), probe.screenSize().width());
}

// A real drag: press on the window, move the pointer, release. Within
// 9 px of a work-area edge the window lands on it; at 10 px it stays where
// the pointer puts it.
TEST_F(XWindowTest, RealDragSnapsAtNinePixelsNotAtTen)
{
    const QRect area = probe.workArea();
    ASSERT_TRUE(area.isValid());
    ASSERT_TRUE(waitUntil([&] { return workAreaAt(QPoint(500, 500)) == area; }));
    const int right = area.x() + area.width() - 160;   // left that touches the right edge
    const int bottom = area.y() + area.height() - 120; // top that touches the bottom edge
    const int mid = 400;
    const struct {
        const char *what;
        QPoint target, expected;
    } cases[] = {
        {"left 9", {area.x() + 9, mid}, {area.x(), mid}}, {"left 10", {area.x() + 10, mid}, {area.x() + 10, mid}},
        {"top 9", {mid, area.y() + 9}, {mid, area.y()}},  {"top 10", {mid, area.y() + 10}, {mid, area.y() + 10}},
        {"right 9", {right - 9, mid}, {right, mid}},      {"right 10", {right - 10, mid}, {right - 10, mid}},
        {"bottom 9", {mid, bottom - 9}, {mid, bottom}},   {"bottom 10", {mid, bottom - 10}, {mid, bottom - 10}},
    };
    DragWindow w;
    w.setWindowTitle(Title);
    const QPoint start(700, 450), grab(50, 40);
    w.move(start);
    w.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(w.winId()); }));
    for (const auto &c : cases) {
        w.move(start);
        ASSERT_TRUE(waitUntil([&] { return probe.rootPosition(w.winId()) == start; })) << c.what;
        const QPoint from = start + grab, to = c.target + grab;
        QStringList args{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = from + (to - from) * step / 4;
            args << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y())
                 << QStringLiteral("sleep") << QStringLiteral("0.02");
        }
        args << QStringLiteral("mouseup") << QStringLiteral("1");
        ASSERT_TRUE(xdotool(args)) << c.what;
        EXPECT_TRUE(waitUntil([&] { return probe.rootPosition(w.winId()) == c.expected && w.pos() == c.expected; }))
            << c.what << ": at " << probe.rootPosition(w.winId()).x() << "," << probe.rootPosition(w.winId()).y();
        EXPECT_EQ(w.size(), QSize(160, 120));
    }
}

} // namespace

// The notification area is whoever owns the screen's tray selection; the
// test plays the areas, on a display that runs none (WITH_TRAY=0).
TEST(XNotificationArea, ItsComingAndGoingIsToldAsItHappens)
{
    QObject context;
    QList<bool> told;
    onNotificationAreaChange(&context, [&](bool running) { told.append(running); });
    const auto toldSince = [&](qsizetype before, bool running) {
        return waitUntil([&] { return told.size() > before && told.last() == running; });
    };
    const char *selection = "_NET_SYSTEM_TRAY_S0";

    XProbe first;
    ASSERT_TRUE(first.connected());
    const unsigned long area = first.createContainer();
    ASSERT_TRUE(first.takeSelection(selection, area));
    EXPECT_TRUE(toldSince(0, true)) << "an area came";
    qsizetype before = told.size();
    first.destroyWindow(area);
    EXPECT_TRUE(toldSince(before, false)) << "its window went";

    XProbe second;
    before = told.size();
    ASSERT_TRUE(second.takeSelection(selection, second.createContainer()));
    EXPECT_TRUE(toldSince(before, true)) << "another came";
    auto third = std::make_unique<XProbe>();
    before = told.size();
    ASSERT_TRUE(third->takeSelection(selection, third->createContainer()));
    EXPECT_TRUE(toldSince(before, true)) << "a third took its place";
    before = told.size();
    third.reset();
    EXPECT_TRUE(toldSince(before, false)) << "the third's program ended";
}
