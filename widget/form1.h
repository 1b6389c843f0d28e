#pragma once
// The widget's window `TForm1`: it puts together the view of the refresh
// cycle's reading, the pointer, the context menu and the notification-area
// icon, carries out the menu's commands, tells the cycle's notices, and is
// where the dialogs reach the program.
#include "common/shell.h"
#include "common/windowhost.h"
#include "refresh/notice.h"
#include "widget/contextmenu.h"
#include "widget/weatherview.h"

#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace nimbora {

class Clock;
class Countdown;
class MessageBoxSlot;
class Platform;
class RefreshCycle;
class RefreshTimer;
class SettingsStore;
class Transport;
class TSplashScreen;
class WidgetPointer;
class WidgetTrayIcon;

class TForm1 : public QWidget, public Shell, public WindowHost {
    Q_OBJECT
public:
    // Builds the window, its menu and tray icon and the refresh cycle, whose
    // timer runs from here on; nothing is fetched before start(). The
    // splash (the about screen) may be null, as may the store.
    TForm1(Platform &platform, Clock &clock, Transport &transport, SettingsStore *store, TSplashScreen *splash,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // Starts the start sequence; it goes on as its answers come.
    void start();
    // What the menu's dialog commands open.
    void setDialogOpeners(std::function<void()> openPlaces, std::function<void()> openOptions);
    // Runs when the menu's "Kilépés" (or any close) has saved the settings.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    RefreshCycle &cycle() { return *m_cycle; }
    RefreshTimer &timer();
    QAction *menuItem(MenuItem item) const { return m_menu->item(item); }
    QMenu *popupMenu() const { return m_menu->menu(); }
    // The open box of an almanac message, or null.
    QWidget *messageBox() const;
    QSystemTrayIcon *trayIcon() const;
    QWidget *element(Element e) const { return m_view->element(e); }
    bool menuAutoPopup() const;

    // Shell
    ProgramState &state() override;
    void setMainEnabled(bool enabled) override { setEnabled(enabled); }
    bool mainEnabled() const override { return isEnabled(); }
    void saveSettings() override;
    void choosePlace(const QString &place) override;
    void refreshNow() override;
    void setMainOpacity(int opacity) override;

    // WindowHost
    // Where the window system has the window, which is what gets saved.
    QPoint position() const override;
    QSize size() const override { return QWidget::size(); }
    void placeAt(QPoint topLeft) override;
    int desktopWidth() const override;
    QList<QRect> monitors() const override;
    QRect primaryWorkArea() const override;
    void showTrayIcon() override;
    void showStartCount(int count) override;

    // The menu's commands.
    void hideOrRestore();
    void bringForward();
    // What another start of the program asks for: a widget hidden to the
    // notification area comes back where it was hidden, a shown one comes
    // forward; one still starting shows itself soon anyway.
    void comeBack();
    void toggleSunMoon();
    void showAbout();
    void quit();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void runCommand(MenuItem item);
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void notificationAreaChanged(bool running);
    // Tells a notice of the refresh cycle the widget's way.
    void tell(const Notice &notice);

    Platform &m_platform;
    TSplashScreen *m_splash;
    std::unique_ptr<MessageBoxSlot> m_messageBox;
    // Declared before the parts that show it: they go first.
    std::unique_ptr<RefreshCycle> m_cycle;
    WeatherView *m_view = nullptr;
    ContextMenu *m_menu = nullptr;
    WidgetTrayIcon *m_tray = nullptr;
    WidgetPointer *m_pointer = nullptr;
    std::function<void()> m_openPlaces;
    std::function<void()> m_openOptions;
    std::function<void()> m_quit;
    // Hidden by the menu or the icon, as against not shown yet.
    bool m_hiddenToTray = false;
    // Runs while the notification area the widget is hidden in is gone.
    std::unique_ptr<Countdown> m_areaGone;
};

} // namespace nimbora
