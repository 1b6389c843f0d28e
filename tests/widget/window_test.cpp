// The widget's own window behaviour, offscreen: opacity, hiding to the
// notification area, the tray click, the about command, saving on release.
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "splash/tsplashscreen.h"
#include "tests/support/mainwindowworld.h"
#include "widget/form1.h"

#include <QAction>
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
        splash = std::make_unique<TSplashScreen>();
        form = std::make_unique<TForm1>(splash.get(), store.get());
        splash->setMainWindow(form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        splash.reset();
    }

    QString storedLeft() { return storedValue(QStringLiteral("window_left")); }

    std::unique_ptr<TSplashScreen> splash;
    std::unique_ptr<TForm1> form;
};

TEST_F(Window, OpacityIs200UntilThePointerLeavesThenFollowsTransparency)
{
    EXPECT_EQ(windowAlpha(form.get()), 200);
    QWidget *label = form->element(Element::LabelHom);

    const struct {
        int transparency;
        int idle;
    } cases[] = {{160, 160}, {255, 255}, {300, 44}, {1, 1}};
    int step = 0;
    for (const auto &c : cases) {
        form->state().Transparency = c.transparency;
        QTest::mouseMove(label, QPoint(5 + ++step, 5)); // a move to the same point is no move
        EXPECT_EQ(windowAlpha(form.get()), 255) << c.transparency;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        EXPECT_EQ(windowAlpha(form.get()), c.idle) << c.transparency;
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
    QAction *talcara = form->menuItem(QStringLiteral("talcara"));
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
    EXPECT_TRUE(splash->LabelStartCount->isVisibleTo(splash.get()));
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
    emit form->TrayIcon->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(form->menuAutoPopup());
    emit form->PopupMenuMain->aboutToShow();
    EXPECT_TRUE(form->menuAutoPopup());
}

TEST_F(Window, MenuCarriesEveryItemWithItsCaption)
{
    const struct {
        const char *name;
        const char *caption;
    } items[] = {
        {"talcara", "&Tálcára"},
        {"OptionKedvencek", "&Kedvencek"},
        {"OptionVaroslista", "&Városlista"},
        {"OptionNapHold", "&Nap - Hold"},
        {"OptionNimboraFooldal", "&Nimbora főoldal"},
        {"OptionNimboraOldalak", "Nimbora &oldalak"},
        {"OptionJelenlegiNimbora", "&Nimbora (URL)"},
        {"OptionJelenlegiHoterkep", "&Hőtérkép (URL)"},
        {"OptionJelenlegiFelhokep", "&Felhőkép (URL)"},
        {"OptionJelenlegiRadarkep", "&Radarkép (URL)"},
        {"OptionSzelterkep", "&Széltérkép (URL)"},
        {"OptionWebkamerak", "&Webkamerák képe (URL)"},
        {"OptionBeallitasok", "&Beállítások"},
        {"OptionFrissites", "Adatok &frissítése"},
        {"OptionSugo", "&Súgó"},
        {"OptionNevjegy", "&Névjegy"},
        {"OptionNimboraProgramOldal", "Nimbora+ &program oldala"},
        {"OptionMeteorolgiaiSzolgalat", "&Meteorológiai Szolgálat oldala"},
        {"OptionKilepes", "&Kilépés"},
    };
    for (const auto &i : items) {
        QAction *a = form->menuItem(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
    }
    EXPECT_EQ(form->menuItem(QStringLiteral("OptionFrissites"))->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->PopupMenuMain->defaultAction(), form->menuItem(QStringLiteral("talcara")));
    for (int k = 1; k <= 4; ++k) {
        QAction *a = form->menuItem(QStringLiteral("OptionKedvenc%1").arg(k));
        EXPECT_EQ(a->text(), QStringLiteral("%1. kedvenc").arg(k));
        EXPECT_EQ(a->data().toInt(), k);
        EXPECT_FALSE(a->isVisible());
    }
}

TEST_F(Window, F5RunsTheRefreshCommand)
{
    web.clearLog();
    form->activateWindow();
    QTest::keyClick(form.get(), Qt::Key_F5);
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
