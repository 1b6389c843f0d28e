#pragma once
// The widget's window: its layout and painting, the pointer, the context
// menu and the notification-area icon. It shows what the refresh cycle
// decides (as its Display) and forwards its events to it.
#include "common/display.h"
#include "common/shell.h"
#include "common/windowhost.h"

#include <QHash>
#include <QRect>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;

namespace nimbora {

class Clock;
class MessageBoxSlot;
class Platform;
class RefreshCycle;
class RefreshTimer;
class SettingsStore;
class Transport;
class TSplashScreen;

// The widget's fixed size.
inline constexpr QSize WidgetSize(160, 120);

// The context menu's items, by their component names.
enum class MenuItem {
    talcara,
    OptionKedvencek,
    OptionKedvenc1,
    OptionKedvenc2,
    OptionKedvenc3,
    OptionKedvenc4,
    OptionVaroslista,
    OptionNapHold,
    OptionNimboraFooldal,
    OptionNimboraOldalak,
    OptionJelenlegiNimbora,
    OptionJelenlegiHoterkep,
    OptionJelenlegiFelhokep,
    OptionJelenlegiRadarkep,
    OptionSzelterkep,
    OptionWebkamerak,
    OptionBeallitasok,
    OptionFrissites,
    OptionSugo,
    OptionNevjegy,
    OptionNimboraProgramOldal,
    OptionMeteorolgiaiSzolgalat,
    OptionKilepes,
};

class TForm1 : public QWidget, public Display, public Shell, public WindowHost {
    Q_OBJECT
public:
    // Builds the window, its menu and tray icon and the refresh cycle, whose
    // timer runs from here on; nothing is fetched before start(). The
    // splash (the about screen) may be null, as may the store.
    TForm1(Platform &platform, Clock &clock, Transport &transport, SettingsStore *store, TSplashScreen *splash,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // The start sequence.
    void start();

    // What the menu's dialog commands open.
    void setDialogOpeners(std::function<void()> openPlaces, std::function<void()> openOptions);

    RefreshCycle &cycle() { return *m_cycle; }
    RefreshTimer &timer();
    QAction *menuItem(MenuItem item) const { return m_items.value(item); }
    QMenu *popupMenu() const { return PopupMenuMain.get(); }
    // The open box of showMessage, or null.
    QWidget *messageBox() const;
    QSystemTrayIcon *trayIcon() const { return TrayIcon; }
    QWidget *element(Element e) const { return m_elements.value(e); }
    bool menuAutoPopup() const { return m_autoPopup; }

    // Display
    QString text(Element e) const override;
    void setText(Element e, const QString &text) override;
    QString hint(Element e) const override;
    void setHint(Element e, const QString &hint) override;
    bool isShown(Element e) const override;
    void setShown(Element e, bool shown) override;
    PictureRef picture(Element e) const override;
    void setPicture(Element e, PictureRef picture) override;
    void repaintNow(Element e) override;
    QString trayHint() const override { return m_trayHint; }
    void setTrayHint(const QString &hint) override;
    int trayTag() const override { return m_trayTag; }
    void setTrayTag(int tag) override { m_trayTag = tag; }
    void showBalloon(const QString &text, int timeoutMs) override;
    void showMessage(const QString &text) override;

    // Shell
    ProgramState &state() override;
    void setMainEnabled(bool enabled) override { setEnabled(enabled); }
    bool mainEnabled() const override { return isEnabled(); }
    void SaveSettings() override;
    void ChangePlaceAndRefresh(bool hideMoonPhase) override;
    void OptionFrissitesClick() override;
    void setMainOpacity(int opacity) override;
    bool favoritesMenuEnabled() const override;
    void setFavoritesMenuEnabled(bool enabled) override;
    QString favoriteItemCaption(int k) const override;
    void setFavoriteItemCaption(int k, const QString &caption) override;
    bool favoriteItemVisible(int k) const override;
    void setFavoriteItemVisible(int k, bool visible) override;

    // WindowHost
    // Where the window system has the window, which is what gets saved.
    QPoint position() const override;
    QSize size() const override { return QWidget::size(); }
    void placeAt(QPoint topLeft) override;
    int desktopWidth() const override;
    int workAreaHeight() const override;
    QList<QRect> monitors() const override;
    QRect primaryWorkArea() const override;
    bool sunMoonShown() const override;
    void setSunMoonShown(bool shown) override;
    void showTrayIcon() override;
    void showStartCount(int count) override;

    // The menu's own commands.
    void talcaraClick();
    void TrayIconClick();
    void OptionNapHoldClick();
    void OptionNevjegyClick();
    void OptionKilepesClick();
    void OptionVaroslistaClick();
    void OptionBeallitasokClick();
    void OptionKedvencClick(int tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildElements();
    void buildMenu();
    void buildTray();
    void FormMouseDown(QPoint pos);
    void FormMouseMove(QPoint pos, Qt::MouseButtons buttons);
    void FormMouseUp(Qt::MouseButton button, QPoint globalPos);
    void FormMouseLeave();
    void FormDblClick();
    void PopupMenuMainPopUp();
    void TrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void applyPicture(Element e);
    void queueApplyHeld();
    void applyHeld();
    void applyTrayHint();
    QAction *addItem(QMenu *menu, MenuItem item, const QString &caption, int picture);
    QAction *favoriteItem(int k) const;
    void setTalcaraCaption(bool hidden);

    Platform &m_platform;
    TSplashScreen *m_splash;
    std::unique_ptr<MessageBoxSlot> m_messageBox;
    std::unique_ptr<RefreshCycle> m_cycle;
    std::function<void()> m_openPlaces;
    std::function<void()> m_openOptions;

    QHash<Element, QWidget *> m_elements;
    QHash<Element, QString> m_hints;
    QHash<Element, PictureRef> m_pictures;
    // What each element showed when it was last painted whole: repainting
    // an element that still shows that would put the same pixels on the
    // screen again.
    struct Look {
        bool shown = false;
        QString text;
        PictureRef picture;
        QRect geometry;
        bool operator==(const Look &) const = default;
    };
    Look lookOf(Element e) const;
    QHash<Element, Look> m_painted;
    // A refresh clears a text and sets it again, hides the moon and shows
    // it again: each is a repaint of the same pixels once the event loop
    // runs. What an element is told is held here and handed to it when the
    // event loop next runs, before a repaint or a message box, or when the
    // window is shown; a change undone meanwhile never reaches it.
    struct Held {
        std::optional<QString> text;
        std::optional<bool> shown;
    };
    QHash<Element, Held> m_held;
    bool m_applyQueued = false;
    QLabel *ImageBackground = nullptr;
    QHash<MenuItem, QAction *> m_items;
    // Parentless, so that it neither follows the window's enabled state
    // (the icon's menu works while a dialog is open, and Qt would re-enable
    // the favourites entry with the window) nor shares its lifetime with the
    // window's children.
    std::unique_ptr<QMenu> PopupMenuMain;
    QMenu *m_favoritesMenu = nullptr;
    QSystemTrayIcon *TrayIcon = nullptr;

    // The icon's hint as the program set it last, and as the icon was last
    // told it: it is told when the event loop next runs or a box opens.
    QString m_trayHint;
    QString m_trayHintShown;
    int m_trayTag = 0;
    bool m_autoPopup = true;
    int FMouseX = 0; // last press, relative to the element pressed
    int FMouseY = 0;
};

} // namespace nimbora
