// The widget's own window behaviour, offscreen: opacity, hiding to the
// notification area, the tray click, the about command, saving on release.
#include "common/refreshtimer.h"
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "splash/tsplashscreen.h"
#include "tests/support/mainwindowworld.h"
#include "widget/form1.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

class Window : public ::testing::Test, protected MainWindowWorld {
protected:
    void SetUp() override
    {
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
    } cases[] = {{160, 160}, {255, 255}, {300, 44}, {1, 1}};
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

TEST_F(Window, HidingToTheTrayAndBackKeepsThePositionAndSwapsTheCaption)
{
    QAction *talcara = form->menuItem(MenuItem::talcara);
    EXPECT_EQ(talcara->text(), QStringLiteral("&Tálcára"));
    form->move(333, 222);
    const QPoint where = form->pos();

    form->talcaraClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(talcara->text(), QStringLiteral("Visszaállít"));
    EXPECT_EQ(talcara->toolTip(), QStringLiteral("A program visszaállítása"));
    EXPECT_EQ(QPoint(form->state().TrayLeft, form->state().TrayTop), where);

    form->TrayIconClick(); // a click on the icon leaves a hidden widget hidden
    EXPECT_FALSE(form->isVisible());

    form->talcaraClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), where);
    EXPECT_EQ(talcara->text(), QStringLiteral("Tálcára"));
    EXPECT_EQ(talcara->toolTip(), QStringLiteral("A program lekicsinyítése az óra mellé"));
}

TEST_F(Window, AboutScreenDisablesTheWidgetUntilItIsClicked)
{
    EXPECT_TRUE(splash->LabelStartCount->isVisibleTo(splash));
    EXPECT_EQ(splash->LabelStartCount->text(), QStringLiteral("indítások száma: 1"));

    form->OptionNevjegyClick();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(form->isEnabled());
    form->OptionNevjegyClick(); // chosen again from the tray's menu
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(form->isEnabled());

    QTest::mouseClick(splash->LabelStartCount, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_FALSE(splash->isVisible());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(Window, TrayMenuSwitchesTheAutomaticPopUpOffUntilTheMenuOpens)
{
    EXPECT_TRUE(form->menuAutoPopup());
    emit form->trayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(form->menuAutoPopup());
    emit form->popupMenu()->aboutToShow();
    EXPECT_TRUE(form->menuAutoPopup());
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
    EXPECT_EQ(web.requests().size(), 5);
}

TEST_F(Window, ExitSavesAndClosesAlsoWhileHidden)
{
    form->move(123, 45);
    form->talcaraClick();
    form->OptionKilepesClick();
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
            QCoreApplication::processEvents();
            int feedRequests = 0;
            for (const auto &r : web.requests())
                feedRequests += r.path == FeedPath;
            EXPECT_EQ(feedRequests, 3) << "minute " << minute;
            EXPECT_EQ(form->text(Element::LabelHom), QStringLiteral("%1 ˙C").arg(minute)) << "minute " << minute;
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
    form->OptionFrissitesClick();
    const QList<QMessageBox *> boxes = openBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("<u><i>5</i></u>")));
    EXPECT_EQ(boxes[0]->textFormat(), Qt::PlainText);
    boxes[0]->close();
    setErrorReporter([this](const QString &m) { errors.append(m); });

    form->setHint(Element::LabelVaros, QStringLiteral("<b>Baja</b>\rmásodik sor"));
    QTextDocument shown;
    shown.setHtml(form->element(Element::LabelVaros)->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Baja</b>\nmásodik sor"));
    form->setTrayHint(QStringLiteral("<i>x</i>"));
    shown.setHtml(form->trayIcon()->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<i>x</i>"));
}

} // namespace
