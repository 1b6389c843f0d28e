#include "form1.h"

#include "common/clock.h"
#include "common/errorreport.h"
#include "common/sites.h"
#include "desktop/dialogplacement.h"
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/messagebox.h"
#include "desktop/platform.h"
#include "desktop/windowing.h"
#include "presenter/presenter.h"
#include "refresh/refreshcycle.h"
#include "splash/tsplashscreen.h"
#include "widget/pointer.h"
#include "widget/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QShowEvent>

namespace nimbora {

namespace {

const QColor FormColour(128, 102, 60); // also the colour key

// How long a widget hidden to the notification area waits for a new area
// once its area has gone, before it shows itself: a panel that restarts
// takes the icon in again within a few seconds, and the widget stays hidden
// in it.
constexpr int NotificationAreaGraceMs = 10000;

} // namespace

TForm1::TForm1(Platform &platform, Clock &clock, Transport &transport, SettingsStore *store, TSplashScreen *splash,
               QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_platform(platform)
    , m_splash(splash)
    , m_messageBox(std::make_unique<MessageBoxSlot>(QMessageBox::NoIcon))
{
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setObjectName(QStringLiteral("TForm1"));
    setToolTip(plainTooltip(QString::fromUtf8(ApplicationTitle)));
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormColour);
    setPalette(pal);
    setFont(tahomaFont(11, false)); // for elements without a font of their own
    setFixedSize(WidgetSize);

    m_cycle = std::make_unique<RefreshCycle>(*this, clock, transport, store);
    m_view = new WeatherView(this, *m_cycle);
    m_menu = new ContextMenu(this, *m_cycle, [this](const QString &url) { m_platform.openUrl(url); });
    m_tray = new WidgetTrayIcon(this, *m_cycle, m_menu->menu());
    m_pointer = new WidgetPointer(this, m_view->controls(), m_platform,
                                  {[this](QPoint at) { placeAt(at); },
                                   [this] { return idleOpacity(state().Transparency); }, [this] { saveSettings(); },
                                   [this](QPoint at) { m_menu->menu()->popup(at); },
                                   [this] { m_platform.openUrl(portalHomeUrl()); }});

    connect(m_menu, &ContextMenu::chosen, this, [this](MenuItem item) { guarded([&] { runCommand(item); }); });
    connect(m_menu, &ContextMenu::favoriteChosen, this, [this](int k) { m_cycle->chooseFavorite(k); });
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        m_pointer->suppressMenu(false);
        // Hiding needs somewhere to come back from.
        menuItem(MenuItem::talcara)->setEnabled(!isVisible() || QSystemTrayIcon::isSystemTrayAvailable());
    });
    // On X11 Qt opens the icon's menu before it reports the icon's
    // activation, so the switch-off arrives after the menu switched the
    // automatic pop-up on; whichever order they come in, it is on again
    // once the menu closes.
    connect(m_menu->menu(), &QMenu::aboutToHide, this, [this] { m_pointer->suppressMenu(false); });
    connect(m_tray, &WidgetTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { guarded([&] { trayActivated(r); }); });
    connect(m_cycle.get(), &RefreshCycle::notice, this, &TForm1::tell);

    // The rounded corners take neither paint nor pointer.
    m_platform.applyShapeFromAlpha(this, m_view->backgroundPicture().toImage());
    // The native window exists (unmapped) from here on, so a second start
    // finds this widget during the start sequence's fetches too.
    m_platform.setSkipTaskbar(this);
    refuseMinimise(this);
    m_platform.setOnAllWorkspaces(this);
    winId();
    m_platform.setWindowAlpha(this, 200);

    m_platform.onComeBackRequest(this, [this] { guarded([&] { comeBack(); }); });
    m_areaGone = clock.makeCountdown([this] {
        // Nothing else could bring it back now.
        if (m_hiddenToTray)
            guarded([&] { hideOrRestore(); });
    });
    m_platform.onNotificationAreaChange(this, [this](bool running) { notificationAreaChanged(running); });
}

TForm1::~TForm1() = default;

void TForm1::start() { m_cycle->start(); }

void TForm1::setDialogOpeners(std::function<void()> openPlaces, std::function<void()> openOptions)
{
    m_openPlaces = std::move(openPlaces);
    m_openOptions = std::move(openOptions);
}

RefreshTimer &TForm1::timer() { return m_cycle->timer(); }
ProgramState &TForm1::state() { return m_cycle->state(); }
QWidget *TForm1::messageBox() const { return m_messageBox->box(); }
QSystemTrayIcon *TForm1::trayIcon() const { return m_tray->icon(); }
bool TForm1::menuAutoPopup() const { return !m_pointer->menuSuppressed(); }

void TForm1::showEvent(QShowEvent *event)
{
    // Before the window is mapped: its first frame shows the reading.
    m_view->render();
    QWidget::showEvent(event);
}

void TForm1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FormColour);
}

// ---------------------------------------------------------------- the dialogs' way in

void TForm1::saveSettings() { m_cycle->saveSettings(); }
void TForm1::choosePlace(const QString &place) { m_cycle->choosePlace(place); }
void TForm1::refreshNow() { m_cycle->refreshNow(); }

void TForm1::setMainOpacity(int opacity)
{
    m_platform.setWindowAlpha(this, opacity);
    update();
}

// ---------------------------------------------------------------- window host

QPoint TForm1::position() const { return m_platform.reportedPosition(this); }
void TForm1::placeAt(QPoint topLeft) { moveSnapped(m_platform, this, topLeft); }
int TForm1::desktopWidth() const { return m_platform.virtualDesktopWidth(); }
QList<QRect> TForm1::monitors() const { return m_platform.monitorGeometries(); }
QRect TForm1::primaryWorkArea() const { return m_platform.primaryWorkArea(); }
void TForm1::showTrayIcon() { m_tray->show(); }

void TForm1::showStartCount(int count)
{
    if (!m_splash)
        return;
    m_splash->LabelStartCount->setVisible(true);
    m_splash->LabelStartCount->setText(QStringLiteral("indítások száma: ") + QString::number(count));
}

// ---------------------------------------------------------------- commands

void TForm1::runCommand(MenuItem item)
{
    switch (item) {
    case MenuItem::talcara: hideOrRestore(); break;
    case MenuItem::OptionVaroslista:
        if (m_openPlaces)
            m_openPlaces();
        break;
    case MenuItem::OptionNapHold: toggleSunMoon(); break;
    case MenuItem::OptionBeallitasok:
        if (m_openOptions)
            m_openOptions();
        break;
    case MenuItem::OptionFrissites: refreshNow(); break;
    case MenuItem::OptionNevjegy: showAbout(); break;
    case MenuItem::OptionKilepes: quit(); break;
    default: break;
    }
}

void TForm1::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // A StatusNotifier tray has no double-click: its activation is the
        // only way back for a hidden widget.
        if (!isVisible() && trayIconHasNoDoubleClick(*m_tray->icon()))
            hideOrRestore();
        else
            bringForward();
        break;
    case QSystemTrayIcon::DoubleClick: hideOrRestore(); break;
    case QSystemTrayIcon::Context:
        m_pointer->suppressMenu(true);
        QApplication::setActiveWindow(this);
        break;
    default: break;
    }
}

void TForm1::hideOrRestore()
{
    ProgramState &s = state();
    if (isVisible()) {
        s.TrayLeft = x();
        s.TrayTop = y();
        hide();
        m_hiddenToTray = true;
        m_tray->reshow();
        m_menu->setHiddenCaption(true);
    } else {
        placeAt(QPoint(s.TrayLeft, s.TrayTop));
        show();
        m_hiddenToTray = false;
        m_areaGone->stop();
        m_tray->reshow();
        m_menu->setHiddenCaption(false);
    }
}

void TForm1::comeBack()
{
    if (m_hiddenToTray)
        hideOrRestore();
    bringForward();
}

void TForm1::notificationAreaChanged(bool running)
{
    if (running) {
        m_areaGone->stop();
        return;
    }
    // An icon shown by a StatusNotifier host does not live in the X area.
    if (m_hiddenToTray && !m_areaGone->running() && !trayIconHasNoDoubleClick(*m_tray->icon()))
        m_areaGone->start(NotificationAreaGraceMs);
}

void TForm1::bringForward()
{
    if (!isVisible())
        return;
    setWindowState(Qt::WindowNoState);
    raise();
    activateWindow();
    show();
}

void TForm1::toggleSunMoon() { m_cycle->setSunMoonShown(!state().sunMoonShown); }

void TForm1::tell(const Notice &notice)
{
    const NoticeShown shown = widgetNotice(notice);
    switch (shown.way) {
    case NoticeShown::Way::Balloon: m_tray->showBalloon(shown.text, shown.timeoutMs); break;
    case NoticeShown::Way::MessageBox: m_messageBox->show(shown.text); break;
    case NoticeShown::Way::ErrorReport: reportError(shown.text); break;
    }
}

void TForm1::showAbout()
{
    if (m_splash)
        m_splash->show();
    setEnabled(false);
}

void TForm1::quit() { close(); }

void TForm1::closeEvent(QCloseEvent *event)
{
    guarded([this] { saveSettings(); });
    event->accept();
    if (m_quit)
        m_quit();
    QCoreApplication::quit();
}

} // namespace nimbora
