#pragma once
// The widget itself: the main window with its display elements, its
// context menu and notification-area icon, and the refresh cycle.
#include "common/context.h"
#include "common/display.h"
#include "common/programstate.h"
#include "common/refreshtimer.h"
#include "common/shell.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace nimbora {

class GlowLabel;
class SettingsStore;
class TSplashScreen;
class Tvarosok;
class TOptions;

class TForm1 : public QWidget, public Display, public Shell {
    Q_OBJECT
public:
    // Creating the window runs the start sequence, which writes the start
    // count into the about screen; so the about screen comes first.
    TForm1(TSplashScreen *splash, SettingsStore *store, QWidget *parent = nullptr);
    ~TForm1() override;

    // The dialogs are created after the main window and known to it from then on.
    void setDialogs(TOptions *options, Tvarosok *places);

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
    ProgramState &state() override { return m_state; }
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

    // The refresh cycle's other entries.
    void FormCreate();
    void TimerMainTimer();
    void OptionKedvencClick(int tag);
    void LoadSettings();

    // Window behaviour.
    void talcaraClick();
    void TrayIconClick();
    void OptionNapHoldClick();
    void OptionNevjegyClick();
    void OptionKilepesClick();
    void OptionVaroslistaClick();
    void OptionBeallitasokClick();
    void PopupMenuMainPopUp();

    RefreshTimer *TimerMain = nullptr;
    QMenu *PopupMenuMain = nullptr;
    QSystemTrayIcon *TrayIcon = nullptr;
    Context &context() { return m_ctx; }
    QWidget *element(Element e) const { return m_elements.value(e); }
    QAction *menuItem(const QString &name) const { return m_items.value(name); }
    bool menuAutoPopup() const { return m_autoPopup; }

    // Tests and the demo can point the error-free paths at another clock.
    void setClock(std::function<QDateTime()> now) { m_ctx.now = std::move(now); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildElements();
    void buildMenu();
    void buildTray();
    void FormMouseDown(QPoint pos);
    void FormMouseMove(QPoint pos, Qt::MouseButtons buttons);
    void FormMouseUp(Qt::MouseButton button, QPoint globalPos);
    void FormMouseLeave();
    void FormDblClick();
    void TrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void applyPicture(Element e);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, int picture);
    QAction *favoriteItem(int k) const;

    ProgramState m_state;
    RefreshTimer m_timer;
    Context m_ctx;
    TSplashScreen *m_splash;
    SettingsStore *m_store;
    TOptions *m_options = nullptr;
    Tvarosok *m_places = nullptr;

    QHash<Element, QWidget *> m_elements;
    QHash<Element, QString> m_hints;
    QHash<Element, PictureRef> m_pictures;
    QLabel *ImageBackground = nullptr;
    QHash<QString, QAction *> m_items;
    QMenu *m_favoritesMenu = nullptr;

    QString m_trayHint;
    int m_trayTag = 0;
    bool m_autoPopup = true;
    int FMouseX = 0; // last press, relative to the element pressed
    int FMouseY = 0;
    QRect FRect;
};

} // namespace nimbora
