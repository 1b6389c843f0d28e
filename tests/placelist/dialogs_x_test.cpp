// Both dialogs and the about screen on a real X server with openbox, driven
// by real pointer and key events (xdotool): where they stand, what Enter,
// Escape and Tab do, and edits of the place field made without keys.
#include "options/toptions.h"
#include "placelist/autocompletecombobox.h"
#include "placelist/tvarosok.h"
#include "places/catalogue.h"
#include "splash/tsplashscreen.h"
#include "tests/placelist/fakeshell.h"
#include "xprobe.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace nimbora;
using namespace nimbora::test;
using namespace nimbora::testing;

namespace {

bool pressKey(const char *key) { return xdotool({QStringLiteral("key"), QString::fromLatin1(key)}); }

bool typeKeys(const char *text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromUtf8(text)});
}

bool clickAt(QPoint global, int button = 1)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QString::number(button)});
}

bool clickOn(QWidget *w, int button = 1) { return clickAt(w->mapToGlobal(w->rect().center()), button); }

QString selectedEntry(const AutoCompleteComboBox *box) { return box->entryName(box->currentIndex()); }

class DialogsX : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(probe.connected()); }

    // Waits until the window is on the screen and has the keyboard, as
    // seen by the window manager and by the toolkit.
    void waitActive(QWidget *window)
    {
        ASSERT_TRUE(waitUntil([&] { return probe.viewable(window->winId()); }));
        ASSERT_TRUE(waitUntil([&] {
            return probe.activeWindow() == window->winId() && QApplication::activeWindow() == window;
        })) << "active: "
            << probe.activeWindow();
    }

    void waitHidden(QWidget *window)
    {
        ASSERT_TRUE(waitUntil([&] { return !window->isVisible() && !probe.viewable(window->winId()); }));
    }

    // The frame, as the window manager put it, in the middle of the screen.
    void expectCentredFrame(QWidget *window)
    {
        const QSize screen = probe.screenSize();
        QRect frame;
        const bool centred = waitUntil([&] {
            frame = probe.topLevelRect(window->winId());
            return frame.height() > window->height()
                && frame.topLeft()
                       == QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
        });
        EXPECT_TRUE(centred) << "frame at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x"
                             << frame.height();
    }

    // Chooses an item of the menu that is open now (a text field's own
    // menu), by its caption without accelerator and shortcut, with the
    // pointer. The tests run in the C locale: the captions are Qt's own.
    void chooseFromOpenMenu(const char *caption)
    {
        QMenu *menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && probe.viewable(menu->winId());
        }));
        QAction *item = nullptr;
        QStringList captions;
        for (QAction *a : menu->actions()) {
            const QString shown = a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
            captions << shown;
            if (shown == QLatin1String(caption))
                item = a;
        }
        ASSERT_NE(item, nullptr) << caption << " among " << captions.join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(item->isEnabled()) << caption;
        // The field deletes its menu once it is closed.
        const QPointer<QMenu> open(menu);
        ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(item).center())));
        ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    }

    XProbe probe;
    FakeShell shell;
};

// ---------------------------------------------------------------- placement

TEST_F(DialogsX, PlaceDialogFrameIsCentredAtEveryOpeningTheFirstIncluded)
{
    Tvarosok dialog(shell);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        dialog.open();
        waitActive(&dialog);
        expectCentredFrame(&dialog);
        dialog.close();
        waitHidden(&dialog);
    }
}

TEST_F(DialogsX, OptionsDialogFrameIsCentredAtEveryOpeningTheFirstIncluded)
{
    TOptions dialog(shell);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        dialog.open();
        waitActive(&dialog);
        expectCentredFrame(&dialog);
        dialog.close();
        waitHidden(&dialog);
    }
}

// ---------------------------------------------------------------- place dialog keys

TEST_F(DialogsX, PlaceDialogTabGoesFromOkToTheListAndBack)
{
    Tvarosok dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ButtonOK);
    ASSERT_TRUE(pressKey("Tab"));
    EXPECT_TRUE(waitUntil([&] { return dialog.ComboBoxVaros->hasFocus(); }));
    ASSERT_TRUE(pressKey("Tab"));
    EXPECT_TRUE(waitUntil([&] { return dialog.ButtonOK->hasFocus(); }));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogsX, PlaceDialogEnterInTheFieldConfirmsTheTypedPlace)
{
    shell.state().Varos = QStringLiteral("Sopron");
    Tvarosok dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_TRUE(pressKey("Tab"));
    ASSERT_TRUE(waitUntil([&] { return dialog.ComboBoxVaros->hasFocus(); }));
    ASSERT_TRUE(pressKey("ctrl+a"));
    ASSERT_TRUE(typeKeys("baja"));
    // "baja" names an entry, so the list has closed again.
    ASSERT_TRUE(waitUntil([&] {
        return dialog.ComboBoxVaros->editText() == QStringLiteral("baja") && !dialog.ComboBoxVaros->isDroppedDown();
    })) << dialog.ComboBoxVaros->editText().toStdString();
    shell.log.clear();
    ASSERT_TRUE(pressKey("Return"));
    waitHidden(&dialog);
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Baja"));
    EXPECT_EQ(shell.log, QStringList({"setMainEnabled(true)", "choosePlace(Baja)", "setMainEnabled(true)"}));
}

TEST_F(DialogsX, PlaceDialogEnterOnOkConfirms)
{
    shell.state().Varos = QStringLiteral("Pécs");
    Tvarosok dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ButtonOK);
    ASSERT_TRUE(pressKey("KP_Enter"));
    waitHidden(&dialog);
    EXPECT_TRUE(shell.log.contains(QStringLiteral("choosePlace(Pécs)")));
    EXPECT_TRUE(shell.mainEnabled());
}

TEST_F(DialogsX, PlaceDialogEscapeClosesTheDroppedListFirstThenTheDialog)
{
    shell.state().Varos = QStringLiteral("Sopron");
    Tvarosok dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_TRUE(pressKey("Tab"));
    ASSERT_TRUE(waitUntil([&] { return dialog.ComboBoxVaros->hasFocus(); }));
    ASSERT_TRUE(pressKey("ctrl+a"));
    ASSERT_TRUE(typeKeys("Bud"));
    ASSERT_TRUE(waitUntil([&] { return dialog.ComboBoxVaros->isDroppedDown(); }));

    ASSERT_TRUE(pressKey("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !dialog.ComboBoxVaros->isDroppedDown(); }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &dialog; }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(shell.mainEnabled());

    ASSERT_TRUE(pressKey("Escape"));
    waitHidden(&dialog);
    // Closing: the main window back, the place and the settings untouched.
    EXPECT_TRUE(shell.mainEnabled());
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Sopron"));
    EXPECT_TRUE(shell.saved.isEmpty());
    EXPECT_TRUE(shell.log.filter(QStringLiteral("choosePlace")).isEmpty());
}

// ---------------------------------------------------------------- place field edits without keys

TEST_F(DialogsX, PlaceFieldSelectionFollowsEditsMadeWithThePointer)
{
    shell.state().Varos = QStringLiteral("Sopron");
    Tvarosok dialog(shell);
    dialog.open();
    waitActive(&dialog);
    AutoCompleteComboBox *box = dialog.ComboBoxVaros;
    QLineEdit *field = box->lineEdit();
    ASSERT_EQ(selectedEntry(box), QStringLiteral("Sopron"));

    // The field's own menu: Select All, then Delete.
    ASSERT_TRUE(clickOn(field, 3));
    chooseFromOpenMenu("Select All");
    ASSERT_TRUE(clickOn(field, 3));
    chooseFromOpenMenu("Delete");
    ASSERT_TRUE(waitUntil([&] { return field->text().isEmpty(); }));
    EXPECT_EQ(box->currentIndex(), -1);

    // A paste with the middle button.
    QGuiApplication::clipboard()->setText(QStringLiteral("győr"), QClipboard::Selection);
    ASSERT_TRUE(clickOn(field, 2));
    ASSERT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("győr"); })) << field->text().toStdString();
    EXPECT_EQ(selectedEntry(box), QStringLiteral("Győr"));

    // Paste from the menu over the whole text.
    QGuiApplication::clipboard()->setText(QStringLiteral("Pécsv"));
    ASSERT_TRUE(clickOn(field, 3));
    chooseFromOpenMenu("Select All");
    ASSERT_TRUE(clickOn(field, 3));
    chooseFromOpenMenu("Paste");
    ASSERT_TRUE(waitUntil([&] { return field->text() == QStringLiteral("Pécsv"); }));
    // "Pécsv" is no entry; the first that begins with it is.
    EXPECT_EQ(selectedEntry(box), QStringLiteral("Pécsvárad"));
    EXPECT_FALSE(box->isDroppedDown());

    ASSERT_TRUE(clickOn(dialog.ButtonOK));
    waitHidden(&dialog);
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Pécsvárad"));
}

// ---------------------------------------------------------------- options keys

TEST_F(DialogsX, OptionsTabGoesFromOkToTheSliderThenTheThemes)
{
    TOptions dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_EQ(QApplication::focusWidget(), dialog.Button1);
    const auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none";
    };
    ASSERT_TRUE(pressKey("Tab"));
    EXPECT_TRUE(waitUntil([&] { return dialog.TrackBar1->hasFocus(); })) << focusName();
    // The two theme buttons are one stop, as a group of radio buttons is.
    ASSERT_TRUE(pressKey("Tab"));
    EXPECT_TRUE(waitUntil([&] { return dialog.RButton1->hasFocus() || dialog.RButton2->hasFocus(); })) << focusName();
    ASSERT_TRUE(pressKey("Tab"));
    EXPECT_TRUE(waitUntil([&] { return dialog.Button1->hasFocus(); })) << focusName();
}

TEST_F(DialogsX, OptionsEnterOnTheSliderConfirmsAsOk)
{
    TOptions dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_TRUE(pressKey("Tab"));
    ASSERT_TRUE(waitUntil([&] { return dialog.TrackBar1->hasFocus(); }));
    ASSERT_TRUE(pressKey("Right"));
    ASSERT_TRUE(waitUntil([&] { return shell.state().Transparency == 161; }));
    shell.log.clear();
    ASSERT_TRUE(pressKey("Return"));
    waitHidden(&dialog);
    EXPECT_EQ(shell.log, QStringList({"saveSettings", "refreshNow", "setMainEnabled(true)", "refreshNow"}));
}

TEST_F(DialogsX, OptionsEscapeClosesWithoutSavingAndKeepsTheValues)
{
    TOptions dialog(shell);
    dialog.open();
    waitActive(&dialog);
    ASSERT_TRUE(clickOn(dialog.RButton2));
    ASSERT_TRUE(waitUntil([&] { return shell.state().Theme == 2; }));
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &dialog; }));
    shell.log.clear();
    ASSERT_TRUE(pressKey("Escape"));
    waitHidden(&dialog);
    EXPECT_EQ(shell.log, QStringList({"setMainEnabled(true)"}));
    EXPECT_EQ(shell.state().Theme, 2);
}

// ---------------------------------------------------------------- about screen keys

class AboutScreenKeys : public DialogsX, public ::testing::WithParamInterface<const char *> { };

TEST_P(AboutScreenKeys, CloseItAndGiveTheMainWindowItsInputBack)
{
    TSplashScreen about;
    about.paintAtOnce();
    about.hide(); // as at the end of the start
    waitHidden(&about);
    QWidget main;
    main.resize(160, 120);
    main.show();
    waitActive(&main);
    about.setMainWindow(&main);

    // The about command: the screen shown, the main window disabled.
    about.show();
    main.setEnabled(false);
    waitActive(&about);
    ASSERT_TRUE(pressKey(GetParam()));
    waitHidden(&about);
    EXPECT_TRUE(main.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutScreenKeys, ::testing::Values("Escape", "Return", "KP_Enter"));

} // namespace
