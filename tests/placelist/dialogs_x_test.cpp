// Both dialogs and the about screen on a real X server with openbox, driven
// by real pointer and key events (xdotool): where they stand, what Enter,
// Escape and Tab do, and edits of the place field made without keys.
#include "desktop/messagebox.h"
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
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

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
        })) << "active for the window manager: "
            << probe.activeWindow() << ", for the toolkit: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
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

// ---------------------------------------------------------------- as program windows

// Each dialog as the program opens it; what the window manager makes of
// it is read from outside.
struct OpenedDialog {
    const char *name;
    std::function<QWidget *(FakeShell &)> make;
    std::function<void(QWidget *)> open;
};

class DialogWindows : public DialogsX, public ::testing::WithParamInterface<OpenedDialog> {
protected:
    void TearDown() override { delete m_dialog; }
    QWidget *openDialog()
    {
        m_dialog = GetParam().make(shell);
        GetParam().open(m_dialog);
        return m_dialog;
    }
    QPointer<QWidget> m_dialog;
};

// _NET_WM_STATE and the actions the window manager allows, as it has them
// once the window is shown. (openbox allows minimising every framed window:
// see the next test.)
TEST_P(DialogWindows, HaveNoTaskbarEntryAndNoMaximise)
{
    QWidget *dialog = openDialog();
    waitActive(dialog);
    const WId id = dialog->winId();
    QStringList states, actions;
    const bool settled = waitUntil([&] {
        states = probe.atoms(id, "_NET_WM_STATE");
        actions = probe.atoms(id, "_NET_WM_ALLOWED_ACTIONS");
        return states.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")) && !actions.isEmpty();
    });
    EXPECT_TRUE(settled) << "states: " << states.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")))
        << actions.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ")))
        << actions.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_VERT")))
        << actions.join(QLatin1Char(' ')).toStdString();
}

// Chosen again from the menu while open and covered: in front, with the
// keyboard, where it stands.

TEST_P(DialogWindows, OpenedAgainWhileCoveredComeToTheFrontWithTheKeyboard)
{
    QWidget *dialog = openDialog();
    waitActive(dialog);
    QWidget other;
    other.resize(600, 500);
    other.show();
    waitActive(&other);
    ASSERT_TRUE(xdotool({QStringLiteral("windowraise"), QString::number(other.winId())}));
    const QPoint before = probe.topLevelRect(dialog->winId()).topLeft();
    GetParam().open(dialog);
    waitActive(dialog);
    EXPECT_TRUE(waitUntil([&] { return probe.stackedAbove(dialog->winId(), other.winId()); }));
    EXPECT_EQ(probe.topLevelRect(dialog->winId()).topLeft(), before) << "an open dialog stays where it is";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogWindows,
    ::testing::Values(OpenedDialog{"Tvarosok", [](FakeShell &s) -> QWidget * { return new Tvarosok(s); },
                                   [](QWidget *d) { static_cast<Tvarosok *>(d)->open(); }},
                      OpenedDialog{"TOptions", [](FakeShell &s) -> QWidget * { return new TOptions(s); },
                                   [](QWidget *d) { static_cast<TOptions *>(d)->open(); }}),
    [](const ::testing::TestParamInfo<OpenedDialog> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- minimised by the window manager

// Every kind of window the program opens besides the widget, opened as the
// program opens it.
class ProgramWindows;
struct ProgramWindow {
    const char *name;
    std::function<QWidget *(ProgramWindows &)> open;
};
void PrintTo(const ProgramWindow &window, std::ostream *os) { *os << window.name; }

class ProgramWindows : public DialogsX, public ::testing::WithParamInterface<ProgramWindow> {
public:
    using DialogsX::shell;
    std::unique_ptr<Tvarosok> places;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TSplashScreen> about;
    std::unique_ptr<MessageBoxSlot> box;

protected:
    // Minimises the window as a taskbar, a minimise button or a key binding
    // has the window manager do it (WM_CHANGE_STATE to iconic), and waits
    // until the toolkit has heard of it.
    void minimise(QWidget *window)
    {
        bool minimised = false;
        QObject::connect(window->windowHandle(), &QWindow::windowStateChanged, window,
                         [&](Qt::WindowState s) { minimised = minimised || s == Qt::WindowMinimized; });
        ASSERT_TRUE(xdotool({QStringLiteral("windowminimize"), QString::number(window->winId())}));
        ASSERT_TRUE(waitUntil([&] { return minimised; })) << "the window manager did not minimise it";
    }
};

// It comes straight back, with the keyboard.
TEST_P(ProgramWindows, ComeStraightBackWhenMinimised)
{
    QWidget *window = GetParam().open(*this);
    waitActive(window);
    minimise(window);
    waitActive(window);
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
}

// Hidden by the program before the toolkit got round to bringing it back
// (a start that ends just as its splash is minimised): it stays hidden.
TEST_P(ProgramWindows, HiddenJustAfterBeingMinimisedStaysHidden)
{
    QWidget *window = GetParam().open(*this);
    waitActive(window);
    // Filters run newest first: this one's hide is queued before the
    // program's own answer to the minimise, the check after it.
    struct HideWhenMinimised : QObject {
        bool checked = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *w = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::WindowStateChange && (w->windowState() & Qt::WindowMinimized))
                QTimer::singleShot(0, w, [this, w] {
                    w->hide();
                    QTimer::singleShot(0, w, [this] { checked = true; });
                });
            return false;
        }
    } hider;
    window->installEventFilter(&hider);
    minimise(window);
    ASSERT_TRUE(waitUntil([&] { return hider.checked; }));
    window->removeEventFilter(&hider);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !probe.viewable(window->winId()); }));
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramWindows,
                         ::testing::Values(ProgramWindow{"Tvarosok",
                                                         [](ProgramWindows &t) -> QWidget * {
                                                             t.places = std::make_unique<Tvarosok>(t.shell);
                                                             t.places->open();
                                                             return t.places.get();
                                                         }},
                                           ProgramWindow{"TOptions",
                                                         [](ProgramWindows &t) -> QWidget * {
                                                             t.options = std::make_unique<TOptions>(t.shell);
                                                             t.options->open();
                                                             return t.options.get();
                                                         }},
                                           ProgramWindow{"AboutScreen",
                                                         [](ProgramWindows &t) -> QWidget * {
                                                             t.about = std::make_unique<TSplashScreen>();
                                                             t.about->show();
                                                             return t.about.get();
                                                         }},
                                           ProgramWindow{"MessageBox",
                                                         [](ProgramWindows &t) -> QWidget * {
                                                             t.box = std::make_unique<MessageBoxSlot>(
                                                                 QMessageBox::Critical);
                                                             t.box->show(QStringLiteral("Nimbora+"));
                                                             return t.box->box();
                                                         }}),
                         [](const ::testing::TestParamInfo<ProgramWindow> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(DialogsX, MessageBoxHasNoTaskbarEntry)
{
    MessageBoxSlot slot(QMessageBox::Critical);
    slot.show(QStringLiteral("first"));
    waitActive(slot.box());
    EXPECT_TRUE(waitUntil([&] {
        return probe.atoms(slot.box()->winId(), "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"));
    }));
    // A second message while it is covered brings it to the front.
    QWidget other;
    other.resize(600, 500);
    other.show();
    waitActive(&other);
    slot.show(QStringLiteral("second"));
    waitActive(slot.box());
    EXPECT_EQ(slot.box()->text(), QStringLiteral("first\n\nsecond"));
}

// The about screen over the widget, also after the widget was clicked
// (a click raises a window under openbox).
TEST_F(DialogsX, AboutScreenStaysAboveTheWidgetItWasGiven)
{
    TSplashScreen about;
    about.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(about.winId()); }));
    about.hide();
    waitHidden(&about);
    QWidget main(nullptr, Qt::Window | Qt::FramelessWindowHint);
    main.setGeometry(QRect(probe.screenSize().width() / 2 - 80, probe.screenSize().height() / 2 - 60, 160, 120));
    main.show();
    waitActive(&main);
    about.setMainWindow(&main);
    about.show();
    waitActive(&about);
    ASSERT_TRUE(waitUntil([&] { return probe.transientFor(about.winId()) == main.winId(); }));
    EXPECT_TRUE(probe.atoms(about.winId(), "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")));
    // Raised and activated as a click does; once it is active the window
    // manager has carried out the raise before it.
    ASSERT_TRUE(xdotool({QStringLiteral("windowraise"), QString::number(main.winId())}));
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(main.winId())}));
    waitUntil([&] { return probe.activeWindow() == main.winId(); });
    EXPECT_TRUE(probe.stackedAbove(about.winId(), main.winId()));
}

// Keys that reached a window, by name.
class KeyRecorder : public QObject {
public:
    QStringList keys;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString();
        return QObject::eventFilter(watched, event);
    }
};

// Polls the X server without letting the toolkit look at its events.
bool waitOutsideTheEventLoop(const std::function<bool()> &condition, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// A start that ends a moment after the splash came up hides it before the
// toolkit has seen it mapped, then shows the widget. The widget must get the
// keys (F5 is the refresh command) even when the toolkit only looks at its
// events once the window manager has given the widget the focus, as on a
// busy start.
TEST_F(DialogsX, AboutScreenHiddenAtOnceLeavesTheKeysToTheWidgetShownAfterIt)
{
    TSplashScreen about;
    QWidget main(nullptr, Qt::Window | Qt::FramelessWindowHint);
    main.setObjectName(QStringLiteral("main"));
    main.resize(160, 120);
    KeyRecorder recorder;
    main.installEventFilter(&recorder);
    about.setMainWindow(&main);
    about.show();
    about.hide();
    main.show();
    ASSERT_TRUE(waitOutsideTheEventLoop([&] { return probe.activeWindow() == main.winId(); }));
    waitActive(&main);
    ASSERT_TRUE(pressKey("F5"));
    EXPECT_TRUE(waitUntil([&] { return recorder.keys.contains(QStringLiteral("F5")); }))
        << "the toolkit's active window: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
}

// ---------------------------------------------------------------- about screen keys

class AboutScreenKeys : public DialogsX, public ::testing::WithParamInterface<const char *> { };

TEST_P(AboutScreenKeys, CloseItAndGiveTheMainWindowItsInputBack)
{
    TSplashScreen about;
    about.show();
    ASSERT_TRUE(waitUntil([&] { return probe.viewable(about.winId()); }));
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
