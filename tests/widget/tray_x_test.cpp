// The notification-area icon on a real X server. The outage balloon of a
// start without the portal: with a notification area it points at the
// docked icon, never at the screen's corner where the icon's window waits
// before it docks; without one the text shows beside the widget. The
// icon's hint: a refresh tells the docked icon only a hint that changed.
// WITH_TRAY=1 says that the display runs a notification area
// (scripts/with-x.sh starts trayer then).
#include "common/refreshtimer.h"
#include "common/refreshtimer.h"
#include "common/sites.h"
#include "desktop/windowing.h"
#include "tests/support/mainwindowworld.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

bool withTray() { return qEnvironmentVariable("WITH_TRAY") == QLatin1String("1"); }

QWidget *shownBalloonTip()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("QBalloonTip") && w->isVisible())
            return w;
    return nullptr;
}

// Pixels from the point to the rectangle (0 inside).
int distance(const QRect &r, QPoint p)
{
    const int dx = std::max({r.left() - p.x(), 0, p.x() - r.right()});
    const int dy = std::max({r.top() - p.y(), 0, p.y() - r.bottom()});
    return std::max(dx, dy);
}

class OutageBalloon : public ::testing::Test, protected MainWindowWorld {
protected:
    void SetUp() override
    {
        start(feedDocument("10", "12"));
        web.setRoute(FeedPath, {404, {}, QByteArray("gone")});
        createProgram();
    }
    const QString outageText = QStringLiteral("Az ") + portalSiteName()
                             + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat.");
};

TEST_F(OutageBalloon, ShowsWhereTheUserCanSeeIt)
{
    TForm1 &widget = form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    if (withTray()) {
        QWidget *tip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (tip = shownBalloonTip()) != nullptr; }, 8000)) << "no balloon";
        const QRect icon = widget.trayIcon()->geometry();
        // trayer runs at the bottom-right corner.
        ASSERT_GT(icon.center().x(), 200);
        ASSERT_GT(icon.center().y(), 200);
        EXPECT_LE(distance(tip->geometry(), icon.center()), 12)
            << "balloon at " << tip->x() << "," << tip->y() << ", icon at " << icon.x() << "," << icon.y();
        EXPECT_EQ(shownNote(), nullptr);
    } else {
        ASSERT_TRUE(QTest::qWaitFor([] { return shownNote() && shownNote()->isVisible(); }, 8000)) << "no note";
        QWidget *note = shownNote();
        EXPECT_EQ(qobject_cast<QLabel *>(note)->text(), outageText);
        // Just below or just above the widget, beside it horizontally.
        const QRect frame = widget.geometry(), at = note->geometry();
        const int gap = at.top() > frame.bottom() ? at.top() - frame.bottom() : frame.top() - at.bottom();
        EXPECT_TRUE(gap > 0 && gap <= 12) << "gap " << gap;
        EXPECT_GE(std::min(at.right(), frame.right()) - std::max(at.left(), frame.left()), at.width() / 2)
            << "note " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << ", widget " << frame.x()
            << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(shownBalloonTip(), nullptr);
    }
}

// Counts the changes of one widget's tooltip.
class ToolTipChanges : public QObject {
public:
    explicit ToolTipChanges(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            ++count;
        return false;
    }
};

// The window Qt docks into the notification area for the icon.
QWidget *dockedIconWindow()
{
    for (QWidget *w : QApplication::allWidgets())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("QSystemTrayIconSys"))
            return w;
    return nullptr;
}

QString plainText(const QString &richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

class TrayHint : public ::testing::Test, protected MainWindowWorld {
protected:
    void SetUp() override
    {
        if (!withTray())
            GTEST_SKIP() << "needs a notification area";
        start(feedDocument("10", "12"));
        createProgram();
    }
};

// Each refresh sets the bare title first and the full hint at its end; the
// docked icon hears of a hint only when the full one differs.
TEST_F(TrayHint, ARefreshTellsTheIconOnlyAChangedHint)
{
    TForm1 &widget = form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QWidget *icon = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = dockedIconWindow()) != nullptr; }, 8000)) << "icon not docked";
    QCoreApplication::sendPostedEvents();
    const QString sky = static_cast<QLabel *>(widget.element(Element::LabelNimbora))->text();
    ASSERT_FALSE(sky.isEmpty());

    const struct {
        const char *what;
        const char *temp;
        int changes;
    } ticks[] = {
        {"the same feed", "12", 0},
        {"another temperature", "14", 1},
        {"the same again", "14", 0},
    };
    for (const auto &t : ticks) {
        web.setRoute(FeedPath, {200, {}, feedDocument("10", t.temp)});
        ToolTipChanges changes(icon);
        clock.advance(widget.timer().remainingTime());
        ASSERT_TRUE(settle()) << t.what;
        EXPECT_EQ(changes.count, t.changes) << t.what;
        const QString expected = QStringLiteral("Nimbora+  [Budapest I. ker]\n") + QString::fromUtf8(t.temp)
                               + QStringLiteral(" \u02D9C  -  ") + sky;
        EXPECT_EQ(plainText(icon->toolTip()), expected) << t.what;
        EXPECT_EQ(plainText(widget.trayIcon()->toolTip()), expected) << t.what;
    }
}

} // namespace

int main(int argc, char **argv)
{
    XInitThreads();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
