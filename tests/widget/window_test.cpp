// The widget's own window behaviour, offscreen: opacity, hiding to the
// notification area, the tray click, the about command, saving on release.
#include "common/refreshtimer.h"
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "splash/tsplashscreen.h"
#include "tests/support/mainwindowworld.h"
#include "widget/form1.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

class Window : public ::testing::Test, protected MainWindowWorld {
protected:
    void SetUp() override
    {
        // A day of a quarter phase, so that the moon's picture shows: every
        // almanac reading hides it and shows it again.
        clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        start(feedDocument("10", "12"));
        createProgram();
        form = &program->form();
        splash = &program->splash();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    QString storedLeft() { return storedValue(QStringLiteral("window_left")); }

    TSplashScreen *splash = nullptr;
    TForm1 *form = nullptr;
};

TEST_F(Window, OpacityIs200UntilThePointerLeavesThenFollowsTransparency)
{
    EXPECT_EQ(platform.windowAlpha(form), 200);
    QWidget *label = form->element(Element::LabelHom);

    const struct {
        int transparency;
        int idle;
    } cases[] = {{160, 160},
                 {255, 255},
                 {300, 44},
                 {1, 1},
                 // Low eight bits of 0: the slider's lowest value instead of an invisible widget.
                 {0, 1},
                 {256, 1},
                 {512, 1},
                 {-256, 1},
                 {257, 1}};
    int step = 0;
    for (const auto &c : cases) {
        form->state().Transparency = c.transparency;
        QTest::mouseMove(label, QPoint(5 + ++step, 5)); // a move to the same point is no move
        EXPECT_EQ(platform.windowAlpha(form), 255) << c.transparency;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        EXPECT_EQ(platform.windowAlpha(form), c.idle) << c.transparency;
    }
}

TEST_F(Window, AReleaseSavesEvenWithoutMovement)
{
    form->move(300, 40);
    ASSERT_NE(storedLeft(), QStringLiteral("300"));
    QTest::mouseClick(form->element(Element::LabelVaros), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(storedLeft(), QString::number(form->x()));
}

// A window manager that does not carry out the moves (Xwayland under some
// compositors): what gets saved is where the window system has the widget,
// not where the drag asked for it.
TEST_F(Window, TheSavedPositionIsTheOneTheWindowSystemReports)
{
    QWidget *label = form->element(Element::LabelHom);
    const struct {
        const char *what;
        std::optional<QPoint> keptAt;
        QPoint dragBy;
    } cases[] = {
        {"moves refused", QPoint(700, 300), {40, 30}},
        {"moved elsewhere than asked", QPoint(12, 700), {-25, 15}},
        {"moves carried out", std::nullopt, {33, 21}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        form->move(700, 300);
        platform.keptAt = c.keptAt;
        const QPoint press(10, 10);
        QTest::mousePress(label, Qt::LeftButton, {}, press);
        const QPointF to = QPointF(press + c.dragBy);
        QMouseEvent move(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, press + c.dragBy);
        const QPoint expected = c.keptAt.value_or(QPoint(700, 300) + c.dragBy);
        EXPECT_EQ(storedLeft(), QString::number(expected.x()));
        EXPECT_EQ(storedValue(QStringLiteral("window_top")), QString::number(expected.y()));
    }
    platform.keptAt.reset();
}

TEST_F(Window, HidingToTheTrayAndBackKeepsThePositionAndSwapsTheCaption)
{
    QAction *talcara = form->menuItem(MenuItem::talcara);
    EXPECT_EQ(talcara->text(), QStringLiteral("&Tálcára"));
    form->move(333, 222);
    const QPoint where = form->pos();

    form->hideOrRestore();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(talcara->text(), QStringLiteral("Visszaállít"));
    EXPECT_EQ(talcara->toolTip(), QStringLiteral("A program visszaállítása"));
    EXPECT_EQ(QPoint(form->state().TrayLeft, form->state().TrayTop), where);

    form->bringForward(); // a click on the icon leaves a hidden widget hidden
    EXPECT_FALSE(form->isVisible());

    form->hideOrRestore();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), where);
    EXPECT_EQ(talcara->text(), QStringLiteral("Tálcára"));
    EXPECT_EQ(talcara->toolTip(), QStringLiteral("A program lekicsinyítése az óra mellé"));
}

// Another start of the program finds the widget and asks it to come back:
// a hidden one comes back where it was hidden, a shown one stays shown.
TEST_F(Window, AnotherStartBringsAHiddenWidgetBackWhereItWasHidden)
{
    ASSERT_TRUE(platform.comeBackRequest);
    form->move(333, 222);
    const QPoint where = form->pos();
    form->hideOrRestore();
    ASSERT_FALSE(form->isVisible());

    platform.comeBackRequest();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), where);
    EXPECT_EQ(form->menuItem(MenuItem::talcara)->text(), QStringLiteral("Tálcára"));

    platform.comeBackRequest();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), where);
}

// The notification area a hidden widget waits in goes away: unless a new
// one takes its place within ten seconds (a panel restarting), nothing
// could bring the widget back, so it shows itself where it was hidden.
TEST_F(Window, AWidgetHiddenInANotificationAreaThatIsGoneForGoodShowsItself)
{
    ASSERT_TRUE(platform.notificationAreaChange);
    enum Kind { Gone, Back, Wait };
    struct Step {
        Kind kind;
        int ms = 0;
    };
    const struct {
        const char *what;
        std::vector<Step> steps;
        bool shown;
    } cases[] = {
        {"gone, a moment short of the whole wait", {{Gone}, {Wait, 9999}}, false},
        {"gone for good", {{Gone}, {Wait, 10000}}, true},
        {"a restart within the wait", {{Gone}, {Wait, 3000}, {Back}, {Wait, 30000}}, false},
        {"gone again after a restart", {{Gone}, {Wait, 3000}, {Back}, {Wait, 20000}, {Gone}, {Wait, 10000}}, true},
        {"word of the same loss twice: the wait is not drawn out", {{Gone}, {Wait, 6000}, {Gone}, {Wait, 4000}}, true},
        {"a new area only", {{Back}, {Wait, 30000}}, false},
    };
    form->move(444, 111);
    const QPoint where = form->pos();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform.notificationAreaChange(true);
        if (!form->isVisible())
            form->hideOrRestore();
        form->hideOrRestore();
        ASSERT_FALSE(form->isVisible());
        for (const Step &step : c.steps) {
            if (step.kind == Wait)
                clock.advance(step.ms);
            else
                platform.notificationAreaChange(step.kind == Back);
        }
        EXPECT_EQ(form->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(form->pos(), where);
            EXPECT_EQ(form->menuItem(MenuItem::talcara)->text(), QStringLiteral("Tálcára"));
        }
    }
}

// A shown widget has nowhere to come back from: the area's going changes
// nothing, and once another start brought a hidden widget back the wait
// that was under way ends with it.
TEST_F(Window, AShownWidgetIsLeftAloneWhenTheNotificationAreaGoes)
{
    platform.notificationAreaChange(false);
    clock.advance(10000);
    EXPECT_TRUE(form->isVisible());

    platform.notificationAreaChange(true);
    form->hideOrRestore();
    platform.notificationAreaChange(false);
    clock.advance(5000);
    platform.comeBackRequest();
    ASSERT_TRUE(form->isVisible());
    form->hideOrRestore(); // hidden again through the menu
    clock.advance(5000);
    EXPECT_FALSE(form->isVisible()) << "the wait for the first loss ran on after the widget came back";
}

TEST_F(Window, AboutScreenDisablesTheWidgetUntilItIsClicked)
{
    EXPECT_TRUE(splash->LabelStartCount->isVisibleTo(splash));
    EXPECT_EQ(splash->LabelStartCount->text(), QStringLiteral("indítások száma: 1"));

    form->showAbout();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(form->isEnabled());
    form->showAbout(); // chosen again from the tray's menu
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(form->isEnabled());

    QTest::mouseClick(splash->LabelStartCount, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

// A right-click on the tray icon opens the menu and reports the icon's
// activation; on X11 Qt does the two in this order, elsewhere in the other.
// Either way the widget's own right-click opens the menu afterwards.
TEST_F(Window, TheWidgetsRightClickOpensTheMenuAfterTheTrayIconsWhateverTheOrder)
{
    QMenu *menu = form->popupMenu();
    QWidget *label = form->element(Element::LabelHom);
    const struct {
        const char *name;
        bool menuFirst;
    } orders[] = {{"menu, then activation (X11)", true}, {"activation, then menu", false}};
    for (const auto &o : orders) {
        if (!o.menuFirst)
            emit form->trayIcon()->activated(QSystemTrayIcon::Context);
        menu->popup(QPoint(500, 500));
        if (o.menuFirst)
            emit form->trayIcon()->activated(QSystemTrayIcon::Context);
        ASSERT_TRUE(menu->isVisible()) << o.name;
        menu->hide();

        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(menu->isVisible()) << o.name;
        menu->hide();
    }
}

// The favourites show the slots as they are when the menu opens, also while
// a dialog has the widget disabled: Qt's menus follow the enabled state of
// the window they belong to and would re-enable their entry with it.
TEST_F(Window, TheFavouritesShowTheSlotsWhenTheMenuOpens)
{
    struct Case {
        const char *name;
        QStringList favourites;
        bool widgetEnabled;
        bool submenuEnabled;
    };
    const Case cases[] = {
        {"none", {"", "", "", ""}, true, false},
        {"second and fourth", {"", "Debrecen", "", "Őrség"}, true, true},
        {"all four, widget disabled", {"Sopron", "Pécs", "Győr", "Eger"}, false, true},
        {"none again, widget disabled", {"", "", "", ""}, false, false},
    };
    QMenu *menu = form->popupMenu();
    for (const Case &c : cases) {
        for (int k = 1; k <= 4; ++k)
            form->state().favorite(k) = c.favourites.value(k - 1);
        form->setEnabled(c.widgetEnabled);
        menu->popup(form->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) << c.name;
        EXPECT_EQ(form->menuItem(MenuItem::OptionKedvencek)->isEnabled(), c.submenuEnabled) << c.name;
        for (int k = 1; k <= 4; ++k) {
            QAction *item = form->menuItem(MenuItem(int(MenuItem::OptionKedvenc1) + k - 1));
            const QString name = c.favourites.value(k - 1);
            EXPECT_EQ(item->isVisible(), !name.isEmpty()) << c.name << " slot " << k;
            if (!name.isEmpty()) {
                EXPECT_EQ(item->text(), QStringLiteral("%1. kedvenc:  ").arg(k) + name) << c.name << " slot " << k;
            }
        }
        menu->hide();
        form->setEnabled(true);
        EXPECT_EQ(form->menuItem(MenuItem::OptionKedvencek)->isEnabled(), c.submenuEnabled)
            << c.name << ", widget enabled again";
    }
}

TEST_F(Window, TheMenuWorksWhileTheWidgetIsDisabled)
{
    form->showAbout();
    ASSERT_FALSE(form->isEnabled());
    QMenu *menu = form->popupMenu();
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    menu->popup(QPoint(500, 500));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect item = menu->actionGeometry(form->menuItem(MenuItem::OptionNapHold));
    const bool shown = face().sunrise.visible;
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
    EXPECT_NE(face().sunrise.visible, shown);
    EXPECT_FALSE(form->isEnabled());
}

// The options dialog previews opacity and theme on the disabled widget:
// its pictures and texts must look as they do when it is enabled.
TEST_F(Window, TheDisabledWidgetKeepsItsLook)
{
    ASSERT_GE(face().sky.picture.index, 0);
    const QImage enabled = form->grab().toImage();
    int drawn = 0; // pixels the pictures cover, so that an empty grab cannot pass
    for (int y = 0; y < enabled.height(); ++y)
        for (int x = 0; x < enabled.width(); ++x)
            drawn += enabled.pixelColor(x, y) != QColor(128, 102, 60);
    ASSERT_GT(drawn, enabled.width() * enabled.height() / 2);

    form->showAbout();
    ASSERT_FALSE(form->isEnabled());
    const QImage disabled = form->grab().toImage();
    ASSERT_EQ(disabled.size(), enabled.size());
    int changed = 0;
    for (int y = 0; y < enabled.height(); ++y)
        for (int x = 0; x < enabled.width(); ++x)
            changed += enabled.pixel(x, y) != disabled.pixel(x, y);
    EXPECT_EQ(changed, 0) << "pixels that look different while the widget is disabled";
}

// While the about screen or a dialog is open the widget does not answer
// the pointer in any way.
TEST_F(Window, TheDisabledWidgetIgnoresThePointer)
{
    form->move(300, 40);
    QWidget *label = form->element(Element::LabelVaros);
    const QString stored = storedLeft();
    ASSERT_NE(stored, QStringLiteral("300"));
    const struct {
        const char *name;
        std::function<void()> act;
    } gestures[] = {
        {"left click", [&] { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4)); }},
        {"right click", [&] { QTest::mouseClick(label, Qt::RightButton, {}, QPoint(4, 4)); }},
        {"double click", [&] { QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(4, 4)); }},
        {"drag",
         [&] {
             QTest::mousePress(label, Qt::LeftButton, {}, QPoint(4, 4));
             QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), label->mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(label, &move);
             QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(40, 30));
         }},
        {"hover and leave",
         [&] {
             QTest::mouseMove(label, QPoint(20, 10));
             QEvent leave(QEvent::Leave);
             QCoreApplication::sendEvent(label, &leave);
         }},
    };
    form->showAbout();
    ASSERT_FALSE(form->isEnabled());
    platform.setWindowAlpha(form, 77); // what the options dialog may be previewing
    for (const auto &g : gestures) {
        g.act();
        EXPECT_EQ(form->pos(), QPoint(300, 40)) << g.name;
        EXPECT_EQ(storedLeft(), stored) << g.name;
        EXPECT_TRUE(platform.openedUrls.isEmpty()) << g.name;
        EXPECT_FALSE(form->popupMenu()->isVisible()) << g.name;
        EXPECT_EQ(platform.windowAlpha(form), 77) << g.name;
    }
}

TEST_F(Window, MenuCarriesEveryItemWithItsCaption)
{
    const struct {
        MenuItem item;
        const char *name;
        const char *caption;
    } items[] = {
        {MenuItem::talcara, "talcara", "&Tálcára"},
        {MenuItem::OptionKedvencek, "OptionKedvencek", "&Kedvencek"},
        {MenuItem::OptionVaroslista, "OptionVaroslista", "&Városlista"},
        {MenuItem::OptionNapHold, "OptionNapHold", "&Nap - Hold"},
        {MenuItem::OptionNimboraFooldal, "OptionNimboraFooldal", "&Nimbora főoldal"},
        {MenuItem::OptionNimboraOldalak, "OptionNimboraOldalak", "Nimbora &oldalak"},
        {MenuItem::OptionJelenlegiNimbora, "OptionJelenlegiNimbora", "&Nimbora (URL)"},
        {MenuItem::OptionJelenlegiHoterkep, "OptionJelenlegiHoterkep", "&Hőtérkép (URL)"},
        {MenuItem::OptionJelenlegiFelhokep, "OptionJelenlegiFelhokep", "&Felhőkép (URL)"},
        {MenuItem::OptionJelenlegiRadarkep, "OptionJelenlegiRadarkep", "&Radarkép (URL)"},
        {MenuItem::OptionSzelterkep, "OptionSzelterkep", "&Széltérkép (URL)"},
        {MenuItem::OptionWebkamerak, "OptionWebkamerak", "&Webkamerák képe (URL)"},
        {MenuItem::OptionBeallitasok, "OptionBeallitasok", "&Beállítások"},
        {MenuItem::OptionFrissites, "OptionFrissites", "Adatok &frissítése"},
        {MenuItem::OptionSugo, "OptionSugo", "&Súgó"},
        {MenuItem::OptionNevjegy, "OptionNevjegy", "&Névjegy"},
        {MenuItem::OptionNimboraProgramOldal, "OptionNimboraProgramOldal", "Nimbora+ &program oldala"},
        {MenuItem::OptionMeteorolgiaiSzolgalat, "OptionMeteorolgiaiSzolgalat", "&Meteorológiai Szolgálat oldala"},
        {MenuItem::OptionKilepes, "OptionKilepes", "&Kilépés"},
    };
    for (const auto &i : items) {
        QAction *a = form->menuItem(i.item);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->objectName(), QString::fromLatin1(i.name));
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
    }
    EXPECT_EQ(form->menuItem(MenuItem::OptionFrissites)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->popupMenu()->defaultAction(), form->menuItem(MenuItem::talcara));
    for (int k = 1; k <= 4; ++k) {
        QAction *a = form->menuItem(MenuItem(int(MenuItem::OptionKedvenc1) + k - 1));
        EXPECT_EQ(a->text(), QStringLiteral("%1. kedvenc").arg(k));
        EXPECT_EQ(a->data().toInt(), k);
        EXPECT_FALSE(a->isVisible());
    }
}

TEST_F(Window, F5RunsTheRefreshCommand)
{
    web.clearLog();
    form->activateWindow();
    QTest::keyClick(form, Qt::Key_F5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(web.requests().size(), 5);
}

// Counts, per element, the paints that covered the whole element.
class WholePaints : public QObject {
public:
    explicit WholePaints(const QList<QWidget *> &watched)
    {
        for (QWidget *w : watched) {
            w->installEventFilter(this);
            count.insert(w, 0);
        }
    }
    QHash<QWidget *, int> count;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = static_cast<QWidget *>(o);
        if (e->type() == QEvent::Paint
            && QRegion(w->rect()).subtracted(static_cast<QPaintEvent *>(e)->region()).isEmpty())
            ++count[w];
        return false;
    }
};

// What the window or any of its children paints, in window coordinates.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(o);
            painted += static_cast<QPaintEvent *>(e)->region().translated(w->mapTo(m_window, QPoint(0, 0)));
        }
        return false;
    }

private:
    QWidget *m_window;
};

std::string rectsOf(const QRegion &region)
{
    QStringList rects;
    for (const QRect &r : region)
        rects << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    return rects.join(QStringLiteral(", ")).toStdString();
}

// A tick paints what it changed when the event loop runs. What it did not
// change (a text cleared and set again, the moon hidden and shown again by
// every almanac reading) is not painted at all: the refresh time is all
// that changes every minute.
TEST_F(Window, ATickPaintsOnlyWhatChanged)
{
    QWidget *sky = form->element(Element::ImageNimbora);
    QWidget *skyText = form->element(Element::LabelNimbora);
    QWidget *moon = form->element(Element::ImageHoldFazis);
    QWidget *alert = form->element(Element::ImageAlertHom);
    QWidget *temperature = form->element(Element::LabelHom);
    QWidget *refreshed = form->element(Element::LabelFrissitve);
    ASSERT_TRUE(settle());

    const struct {
        const char *what;
        const char *sky, *temp;
        bool skyChanged;
        bool temperatureChanged;
    } ticks[] = {
        {"the same feed", "10", "12", false, false},
        {"another sky", "30", "12", true, false},
        {"the same again", "30", "12", false, false},
        {"another temperature only", "30", "14", false, true},
    };
    for (const auto &t : ticks) {
        web.setRoute(FeedPath, {200, {}, feedDocument(t.sky, t.temp)});
        WholePaints paints({moon, alert});
        PaintedRegion painted(form);
        clock.advance(form->timer().remainingTime());
        ASSERT_TRUE(settle()) << t.what;
        QRegion allowed = refreshed->geometry();
        if (t.skyChanged)
            allowed += sky->geometry().united(skyText->geometry());
        if (t.temperatureChanged)
            allowed += temperature->geometry();
        EXPECT_FALSE(painted.painted.isEmpty()) << t.what << ": the new refresh time shows";
        EXPECT_EQ(rectsOf(painted.painted.subtracted(allowed)), std::string())
            << t.what << ": painted beyond the change";
        if (!t.skyChanged) {
            EXPECT_EQ(rectsOf(painted.painted), rectsOf(allowed)) << t.what;
            EXPECT_EQ(paints.count[moon], 0) << t.what;
            EXPECT_EQ(paints.count[alert], 0) << t.what;
        }
        EXPECT_TRUE(moon->isVisible()) << t.what;
        EXPECT_EQ(static_cast<QLabel *>(temperature)->text(), QString::fromUtf8(t.temp) + QStringLiteral(" \u02D9C"))
            << t.what;
    }
}

TEST_F(Window, ExitSavesAndClosesAlsoWhileHidden)
{
    form->move(123, 45);
    form->hideOrRestore();
    form->quit();
    EXPECT_EQ(storedLeft(), QStringLiteral("123"));
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    return boxes;
}

// The real boxes while the widget is left alone: a failure met at every
// tick leaves one box open and the temperature follows the feed.
class LeftAlone : public Window {
protected:
    void SetUp() override
    {
        Window::SetUp();
        installErrorReportBox();
    }
    void TearDown() override
    {
        for (QMessageBox *box : openBoxes())
            box->close();
        setErrorReporter([this](const QString &m) { errors.append(m); });
    }

    // Five minutes of ticks, each with a new temperature in the feed.
    void fiveMinutes()
    {
        for (int minute = 1; minute <= 5; ++minute) {
            web.setRoute(FeedPath, {200, {}, feedDocument("10", QByteArray::number(minute))});
            web.clearLog();
            clock.advance(form->timer().remainingTime());
            ASSERT_TRUE(settle());
            int feedRequests = 0;
            for (const auto &r : web.requests())
                feedRequests += r.path == FeedPath;
            EXPECT_EQ(feedRequests, 3) << "minute " << minute;
            EXPECT_EQ(face().temperature.text, QStringLiteral("%1 ˙C").arg(minute)) << "minute " << minute;
            EXPECT_EQ(openBoxes().size(), 1) << "minute " << minute;
        }
    }
};

TEST_F(LeftAlone, ABrokenMonthPageLeavesOnePlainTextBox)
{
    web.setRoute(AlmanacPath, {200, {}, "<html><body><b>karbantartás</b></body></html>"});
    fiveMinutes();
    const QList<QMessageBox *> boxes = openBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("List index out of bounds (0)"));
    EXPECT_EQ(boxes[0]->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form->timer().enabled());
}

TEST_F(LeftAlone, AnUnreachableAlmanacLeavesOneBox)
{
    web.setRoute(AlmanacPath, {404, {}, "nincs"});
    fiveMinutes();
    ASSERT_EQ(openBoxes().size(), 1);
    EXPECT_TRUE(openBoxes()[0]->text().endsWith(QStringLiteral(" oldal nem elérhető.")));
}

TEST_F(Window, OutsideTextShowsAsText)
{
    installErrorReportBox();
    web.setRoute(FeedPath, {200, {}, feedDocument("10", "<u><i>5</i></u>")});
    form->refreshNow();
    ASSERT_TRUE(settle());
    const QList<QMessageBox *> boxes = openBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("<u><i>5</i></u>")));
    EXPECT_EQ(boxes[0]->textFormat(), Qt::PlainText);
    boxes[0]->close();
    setErrorReporter([this](const QString &m) { errors.append(m); });

    // A typed favourite may hold anything; the place's hint and the icon's
    // hint name it as typed.
    form->choosePlace(QStringLiteral("<b>Baja</b>\rmásodik sor"));
    ASSERT_TRUE(settle());
    QTextDocument shown;
    shown.setHtml(form->element(Element::LabelVaros)->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Baja</b>\nmásodik sor"));
    shown.setHtml(form->trayIcon()->toolTip());
    EXPECT_TRUE(shown.toPlainText().startsWith(QStringLiteral("Nimbora+  [<b>Baja</b>\nmásodik sor]\n")))
        << shown.toPlainText().toStdString();
}

} // namespace
