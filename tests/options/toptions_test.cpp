/*
 * Tests the options dialog on its own against a FakeShell, which records in its log each call the
 * dialog makes on the program and holds the state the dialog reads and writes. The tests cover the
 * fixed layout, how the transparency slider and its percentage label follow the stored value at
 * each opening, how moving the slider previews opacity through setMainOpacity, and what choosing a
 * theme, closing and OK do, in order. transparencyPercentText is also checked by itself on stored
 * values far outside the slider's range.
 */
#include "options/toptions.h"

#include "tests/placelist/fakeshell.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeySequence>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

// shell is declared before dialog, so it is built first and destroyed last; the dialog holds it
// from its initializer.
class OptionsDialog : public ::testing::Test {
protected:
    void openDialog()
    {
        dialog.open();
        // Waiting until the window is exposed makes geometry, centring and focus settle before the
        // tests read them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Keeps only the setMainOpacity entries of the log, in call order.
    QStringList opacityCalls() const { return shell.log.filter(QStringLiteral("setMainOpacity")); }

    FakeShell shell;
    TOptions dialog{shell};
};

// Checks a fixed 202 by 130 window that cannot be resized and has no minimize or maximize button,
// centred on the primary screen. Each control has its own rectangle directly inside the dialog,
// and focus starts on Button1 with the slider next in the focus chain.
TEST_F(OptionsDialog, WindowAndControlsStandAsLaidOut)
{
    openDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Beállítások"));
    EXPECT_EQ(dialog.size(), QSize(202, 130));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(dialog.font().pixelSize(), 13);

    struct Box {
        QWidget *w;
        QRect rect;
    };
    const Box boxes[] = {{dialog.ImageBackground, {0, 0, 202, 130}}, {dialog.Label1, {24, 9, 110, 15}},
                         {dialog.LabelTrans, {159, 26, 35, 15}},     {dialog.Button1, {136, 87, 58, 33}},
                         {dialog.TrackBar1, {8, 24, 150, 25}},       {dialog.RadioGroup1, {8, 55, 113, 65}},
                         {dialog.RButton1, {21, 72, 92, 17}},        {dialog.RButton2, {21, 95, 92, 17}}};
    for (const Box &b : boxes) {
        EXPECT_EQ(b.w->geometry(), b.rect) << b.w->objectName().toStdString();
        EXPECT_EQ(b.w->parentWidget(), &dialog) << b.w->objectName().toStdString();
    }
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Főablak átlátszóság"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.RadioGroup1->title(), QStringLiteral("Widget téma"));
    EXPECT_EQ(dialog.RButton1->text(), QStringLiteral("Normál téma"));
    EXPECT_EQ(dialog.RButton2->text(), QStringLiteral("Szebb téma"));
    EXPECT_EQ(dialog.TrackBar1->minimum(), 1);
    EXPECT_EQ(dialog.TrackBar1->maximum(), 255);
    EXPECT_EQ(dialog.TrackBar1->tickInterval(), 26);
    EXPECT_EQ(dialog.focusWidget(), dialog.Button1);
    EXPECT_EQ(dialog.Button1->nextInFocusChain(), dialog.TrackBar1);
    // The 338 x 136 picture, drawn from the corner and cut off.
    EXPECT_EQ(dialog.ImageBackground->pixmap().deviceIndependentSize().toSize(), QSize(338, 136));
}

// Before any opening the dialog still shows its layout values: the caption text, slider at 1 and
// the first theme button checked.
TEST_F(OptionsDialog, LayoutCaptionStandsUntilTheFirstOpening)
{
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("LabelTransp"));
    EXPECT_EQ(dialog.TrackBar1->value(), 1);
    EXPECT_TRUE(dialog.RButton1->isChecked());
}

struct PercentCase {
    int transparency;
    const char *shown;
};

void PrintTo(const PercentCase &c, std::ostream *os) { *os << c.transparency; }

class Percentage : public OptionsDialog, public ::testing::WithParamInterface<PercentCase> { };

// Within the slider's range the label, the slider and the free function agree. Example: 160 gives
// 100 × 160 / 255 = 62.7, which rounds to 63%; 2 gives 0.78, which rounds to 1%; 254 gives 99.6,
// which rounds to 100%.
TEST_P(Percentage, ShowsTheOpacityInWholePercent)
{
    shell.state().Transparency = GetParam().transparency;
    openDialog();
    EXPECT_EQ(dialog.LabelTrans->text(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(dialog.TrackBar1->value(), GetParam().transparency);
    EXPECT_EQ(transparencyPercentText(GetParam().transparency), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Slider, Percentage,
                         ::testing::Values(PercentCase{1, "0%"}, PercentCase{2, "1%"}, PercentCase{128, "50%"},
                                           PercentCase{160, "63%"}, PercentCase{254, "100%"},
                                           PercentCase{255, "100%"}));

// Hand-edited values far outside the slider's range: 100 t / 255 rounded
// to the nearest, below zero as above it, without overflow.
class StoredPercentage : public ::testing::TestWithParam<PercentCase> { };

// Rounding is to the nearest in both directions: -1 gives -0.39 and shows "0%", while -2 gives
// -0.78 and shows "-1%". At 2147483647, 100 × t exceeds int, yet 842150449.8 must round to
// 842150450; the lowest int gives -842150450.2 and therefore -842150450.
TEST_P(StoredPercentage, RoundsToTheNearestWholePercent)
{
    EXPECT_EQ(transparencyPercentText(GetParam().transparency), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredPercentage,
                         ::testing::Values(PercentCase{0, "0%"}, PercentCase{-1, "0%"}, PercentCase{-2, "-1%"},
                                           PercentCase{-100, "-39%"}, PercentCase{300, "118%"},
                                           PercentCase{256, "100%"}, PercentCase{-30000000, "-11764706%"},
                                           PercentCase{30000000, "11764706%"}, PercentCase{2147483647, "842150450%"},
                                           PercentCase{-2147483647 - 1, "-842150450%"}));

// Stored values below the range are clamped to 1. With the slider already at 1 nothing changes, so
// the stored value is neither rewritten nor clamped, and the label shows its own percentage.
TEST_F(OptionsDialog, StoredValueBelowZeroShowsItsOwnRoundedPercentage)
{
    // The slider stands at 1 already, so the stored value stays and is shown.
    for (const PercentCase c : {PercentCase{-100, "-39%"}, PercentCase{-30000000, "-11764706%"}}) {
        shell.state().Transparency = c.transparency;
        openDialog();
        EXPECT_EQ(dialog.TrackBar1->value(), 1);
        EXPECT_EQ(shell.state().Transparency, c.transparency);
        EXPECT_EQ(dialog.LabelTrans->text(), QString::fromLatin1(c.shown));
        dialog.close();
    }
}

// The shell's starting transparency moves the slider from 1 to 160. That move sets the opacity
// exactly once, and the main window is disabled while the dialog is open.
TEST_F(OptionsDialog, FirstOpeningMovesTheSliderAndSetsTheOpacity)
{
    openDialog();
    EXPECT_EQ(dialog.TrackBar1->value(), 160);
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("63%"));
    EXPECT_EQ(opacityCalls(), QStringList({"setMainOpacity(160)"}));
    EXPECT_FALSE(shell.mainEnabled());
}

// Reopening at the same position calls nothing. Storing 200 moves the slider and sets the opacity
// once; the label reads 78% because 100 × 200 / 255 = 78.4.
TEST_F(OptionsDialog, LaterOpeningSetsTheOpacityOnlyWhenThePositionChanges)
{
    openDialog();
    dialog.close();
    shell.log.clear();
    openDialog();
    EXPECT_TRUE(opacityCalls().isEmpty());
    dialog.close();
    shell.state().Transparency = 200;
    openDialog();
    EXPECT_EQ(opacityCalls(), QStringList({"setMainOpacity(200)"}));
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("78%"));
}

// The stored 1 equals the layout position, so the slider never moves and no opacity call is made.
TEST_F(OptionsDialog, FirstOpeningAtTheLayoutPositionRunsNoChange)
{
    shell.state().Transparency = 1;
    openDialog();
    EXPECT_TRUE(opacityCalls().isEmpty());
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("0%"));
}

// 300 is clamped to 255, and the move writes 255 back into the state. On the second opening the
// slider is already at 255, so nothing runs and the label shows 118% from the unclamped 300.
TEST_F(OptionsDialog, StoredValueBeyondTheEndIsClampedOnlyWhenTheSliderMoves)
{
    shell.state().Transparency = 300;
    openDialog(); // from the layout's 1 to the clamped 255
    EXPECT_EQ(dialog.TrackBar1->value(), 255);
    EXPECT_EQ(shell.state().Transparency, 255);
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("100%"));
    EXPECT_EQ(shell.mainOpacity(), 255);
    dialog.close();

    // The slider already stands at 255: nothing changes, the stored 300 stays.
    shell.state().Transparency = 300;
    shell.log.clear();
    openDialog();
    EXPECT_EQ(shell.state().Transparency, 300);
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("118%"));
    EXPECT_TRUE(opacityCalls().isEmpty());
}

TEST_F(OptionsDialog, StoredValueBelowTheStartIsClampedToOne)
{
    // The first opening at 100 moves the slider away from 1. Clamping -20 to 1 is then a real
    // move, which writes 1 into the state.
    shell.state().Transparency = 100;
    openDialog();
    dialog.close();
    shell.state().Transparency = -20;
    openDialog();
    EXPECT_EQ(dialog.TrackBar1->value(), 1);
    EXPECT_EQ(shell.state().Transparency, 1);
    EXPECT_EQ(dialog.LabelTrans->text(), QStringLiteral("0%"));
}

struct KeyCase {
    Qt::Key key;
    int position;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << QKeySequence(c.key).toString().toStdString(); }

class SliderKeys : public OptionsDialog, public ::testing::WithParamInterface<KeyCase> { };

// Starting from 160, Right and Left move the slider one step and PageUp and PageDown move it two.
// Each key press updates the state and the label and causes exactly one opacity call.
TEST_P(SliderKeys, MovingTheSliderPreviewsTheOpacity)
{
    openDialog();
    dialog.TrackBar1->setFocus();
    shell.log.clear();
    QTest::keyClick(dialog.TrackBar1, GetParam().key);
    const int t = GetParam().position;
    EXPECT_EQ(dialog.TrackBar1->value(), t);
    EXPECT_EQ(shell.state().Transparency, t);
    EXPECT_EQ(dialog.LabelTrans->text(), transparencyPercentText(t));
    EXPECT_EQ(opacityCalls(), QStringList({QStringLiteral("setMainOpacity(%1)").arg(t)}));
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderKeys,
                         ::testing::Values(KeyCase{Qt::Key_Home, 1}, KeyCase{Qt::Key_End, 255},
                                           KeyCase{Qt::Key_Right, 161}, KeyCase{Qt::Key_Left, 159},
                                           KeyCase{Qt::Key_PageUp, 162}, KeyCase{Qt::Key_PageDown, 158}));

// The checked button follows the stored theme at each opening. Opening with theme 1 leaves the
// state at 1.
TEST_F(OptionsDialog, OpeningSelectsTheThemesButton)
{
    shell.state().Theme = 2;
    openDialog();
    EXPECT_TRUE(dialog.RButton2->isChecked());
    EXPECT_FALSE(dialog.RButton1->isChecked());
    dialog.close();
    shell.state().Theme = 1;
    openDialog();
    EXPECT_TRUE(dialog.RButton1->isChecked());
    EXPECT_EQ(shell.state().Theme, 1);
}

// A click sets Theme in the state at once. Closing re-enables the main window but neither saves
// nor refreshes.
TEST_F(OptionsDialog, ChoosingAThemeAndClosingKeepsItUnsaved)
{
    openDialog();
    QTest::mouseClick(dialog.RButton2, Qt::LeftButton);
    EXPECT_EQ(shell.state().Theme, 2);
    EXPECT_FALSE(dialog.RButton1->isChecked());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(shell.mainEnabled());
    EXPECT_EQ(shell.state().Theme, 2);
    EXPECT_FALSE(shell.log.contains(QStringLiteral("saveSettings")));
    EXPECT_FALSE(shell.log.contains(QStringLiteral("refreshNow")));
}

// OK saves first, then refreshes while the dialog is still shown and the main window is disabled,
// then re-enables the main window and refreshes again after the dialog is hidden; the callbacks
// record that state at each step.
TEST_F(OptionsDialog, OkSavesThenRefreshesTwiceAroundHidingTheDialog)
{
    openDialog();
    QTest::mouseClick(dialog.RButton2, Qt::LeftButton);
    QStringList seen; // the dialog and the main window at each refresh
    shell.onRefresh = [&] {
        seen << QStringLiteral("shown=%1 enabled=%2").arg(dialog.isVisible()).arg(shell.mainEnabled());
    };
    shell.onSave = [&] { seen << QStringLiteral("saved Theme=%1").arg(shell.state().Theme); };
    shell.log.clear();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(shell.log, QStringList({"saveSettings", "refreshNow", "setMainEnabled(true)", "refreshNow"}));
    EXPECT_EQ(seen, QStringList({"saved Theme=2", "shown=1 enabled=0", "shown=0 enabled=1"}));
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
