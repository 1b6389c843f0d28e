#include "form1.h"

#include "common/errorreport.h"
#include "common/sites.h"
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/messagebox.h"
#include "desktop/picturelabel.h"
#include "desktop/platform.h"
#include "desktop/windowing.h"
#include "pictures/pictures.h"
#include "refresh/refreshcycle.h"
#include "splash/tsplashscreen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace nimbora {

namespace {

const QColor FormColour(128, 102, 60); // also the colour key
const char *menuItemName(MenuItem item)
{
    switch (item) {
#define NIMBORA_ITEM(name)                                                                                             \
    case MenuItem::name: return #name;
        NIMBORA_ITEM(talcara)
        NIMBORA_ITEM(OptionKedvencek)
        NIMBORA_ITEM(OptionKedvenc1)
        NIMBORA_ITEM(OptionKedvenc2)
        NIMBORA_ITEM(OptionKedvenc3)
        NIMBORA_ITEM(OptionKedvenc4)
        NIMBORA_ITEM(OptionVaroslista)
        NIMBORA_ITEM(OptionNapHold)
        NIMBORA_ITEM(OptionNimboraFooldal)
        NIMBORA_ITEM(OptionNimboraOldalak)
        NIMBORA_ITEM(OptionJelenlegiNimbora)
        NIMBORA_ITEM(OptionJelenlegiHoterkep)
        NIMBORA_ITEM(OptionJelenlegiFelhokep)
        NIMBORA_ITEM(OptionJelenlegiRadarkep)
        NIMBORA_ITEM(OptionSzelterkep)
        NIMBORA_ITEM(OptionWebkamerak)
        NIMBORA_ITEM(OptionBeallitasok)
        NIMBORA_ITEM(OptionFrissites)
        NIMBORA_ITEM(OptionSugo)
        NIMBORA_ITEM(OptionNevjegy)
        NIMBORA_ITEM(OptionNimboraProgramOldal)
        NIMBORA_ITEM(OptionMeteorolgiaiSzolgalat)
        NIMBORA_ITEM(OptionKilepes)
#undef NIMBORA_ITEM
    }
    return "";
}

PictureSet pictureSetOf(Collection c)
{
    switch (c) {
    case Collection::PngCollectionNimbora: return PictureSet::Nimbora;
    case Collection::PngCollectionNimboraNew: return PictureSet::NimboraNew;
    case Collection::PngCollectionAlert: return PictureSet::Alert;
    case Collection::PngCollectionHold: return PictureSet::Hold;
    }
    return PictureSet::Nimbora;
}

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

    buildElements();
    buildMenu();
    buildTray();

    // The native window exists (unmapped) from here on, so a second start
    // finds this widget during the start sequence's fetches too.
    m_platform.setSkipTaskbar(this);
    m_platform.setOnAllWorkspaces(this);
    winId();
    m_platform.setWindowAlpha(this, 200);

    m_cycle = std::make_unique<RefreshCycle>(*this, *this, *this, clock, transport, store);
}

TForm1::~TForm1()
{
    // The menu goes before the window's children: the icon forgets it and
    // the actions it shows are still alive while it goes.
    TrayIcon->setContextMenu(nullptr);
    PopupMenuMain.reset();
}

void TForm1::start()
{
    guarded([this] { m_cycle->FormCreate(); });
}

void TForm1::setDialogOpeners(std::function<void()> openPlaces, std::function<void()> openOptions)
{
    m_openPlaces = std::move(openPlaces);
    m_openOptions = std::move(openOptions);
}

RefreshTimer &TForm1::timer() { return m_cycle->timer(); }
ProgramState &TForm1::state() { return m_cycle->state(); }

// ---------------------------------------------------------------- layout

void TForm1::buildElements()
{
    const qreal dpr = devicePixelRatioF();
    ImageBackground = new PictureLabel(this);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    const QPixmap back = loadPicture(backgroundPicturePath(), dpr);
    ImageBackground->setPixmap(back);
    ImageBackground->setGeometry(QRect(QPoint(0, 0), WidgetSize));

    auto image = [this](Element e, const char *name, QRect box, Qt::Alignment align) {
        auto *l = new PictureLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(box);
        l->setAlignment(align);
        l->setAttribute(Qt::WA_TranslucentBackground);
        m_elements.insert(e, l);
        return l;
    };
    auto label = [this](Element e, const char *name, QPoint at, QSize size, const QFont &font, QColor colour, int glow,
                        bool autoSize, Qt::Alignment align) {
        auto *l = new GlowLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        l->setGlowSize(glow);
        l->setAlignment(align);
        l->setGeometry(QRect(at, size));
        l->setAutoSize(autoSize);
        m_elements.insert(e, l);
        return l;
    };
    const QColor windowText = palette().color(QPalette::WindowText);
    const QColor yellow(255, 255, 0), white(255, 255, 255);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

    // Drawing order: each later element lies over the earlier ones.
    image(Element::ImageNimbora, "ImageNimbora", QRect(18, 0, 128, 120), Qt::AlignCenter);
    label(Element::LabelHom, "LabelHom", {3, 26}, {136, 41}, calibriFont(32, true), windowText, 1, true, left)
        ->setText(QStringLiteral("LabelHom"));
    label(Element::LabelNimbora, "LabelNimbora", {3, 99}, {85, 21}, calibriFont(16, true), windowText, 1, true, left)
        ->setText(QStringLiteral("LabelNimbora"));
    label(Element::LabelVaros, "LabelVaros", {3, 2}, {157, 24}, calibriFont(17, true), windowText, 2, false, left)
        ->setText(QStringLiteral("LabelVaros"));
    image(Element::ImageAlertHom, "ImageAlertHom", QRect(3, 60, 20, 20), Qt::AlignLeft | Qt::AlignTop)->hide();
    const struct {
        Element e;
        const char *name;
        int top, height;
        QColor colour;
    } times[] = {
        {Element::LabelNapkelte, "LabelNapkelte", 66, 13, yellow},
        {Element::LabelNapnyugta, "LabelNapnyugta", 76, 13, yellow},
        {Element::LabelHoldkelte, "LabelHoldkelte", 93, 13, white},
        {Element::LabelHoldnyugta, "LabelHoldnyugta", 103, 14, white},
    };
    for (const auto &t : times) {
        auto *l = label(t.e, t.name, {124, t.top}, {32, t.height}, tahomaFont(11, true), t.colour, 0, false, right);
        l->setText(QStringLiteral("00:00"));
        setHint(t.e, timeLabelHint(t.e));
        l->hide();
    }
    auto *frissitve = label(Element::LabelFrissitve, "LabelFrissitve", {3, 87}, {38, 13}, tahomaFont(11, false),
                            windowText, 0, true, left);
    frissitve->setText(QStringLiteral("frissítve"));
    setHint(Element::LabelFrissitve, QStringLiteral("Adatok frissítve ekkor"));
    image(Element::ImageHoldFazis, "ImageHoldFazis", QRect(137, 45, 20, 20), Qt::AlignLeft | Qt::AlignTop);

    // Every element reports plain pointer moves too: hovering makes the
    // widget opaque.
    setMouseTracking(true);
    installEventFilter(this);
    ImageBackground->setMouseTracking(true);
    ImageBackground->installEventFilter(this);
    for (QWidget *w : std::as_const(m_elements)) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    // The rounded corners take neither paint nor pointer.
    m_platform.applyShapeFromAlpha(this, back.toImage());
}

QAction *TForm1::addItem(QMenu *menu, MenuItem item, const QString &caption, int picture)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(menuItemName(item)));
    if (picture >= 0)
        a->setIcon(pictureIcon(PictureSet::Menu, picture, devicePixelRatioF()));
    a->setIconVisibleInMenu(picture >= 0);
    menu->addAction(a);
    m_items.insert(item, a);
    return a;
}

void TForm1::buildMenu()
{
    PopupMenuMain = std::make_unique<QMenu>();
    PopupMenuMain->setObjectName(QStringLiteral("PopupMenuMain"));
    QMenu *m = PopupMenuMain.get();
    auto on = [this](QAction *a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    auto open = [this](QAction *a, std::function<QString()> url) {
        connect(a, &QAction::triggered, this, [this, url] { guarded([this, url] { m_platform.openUrl(url()); }); });
    };

    QAction *talcara = addItem(m, MenuItem::talcara, QStringLiteral("&Tálcára"), 10);
    QFont bold = talcara->font();
    bold.setBold(true);
    talcara->setFont(bold);
    talcara->setToolTip(QStringLiteral("A program lekicsinyítése az óra mellé"));
    m->setDefaultAction(talcara);
    on(talcara, &TForm1::talcaraClick);
    m->addSeparator();

    m_favoritesMenu = m->addMenu(pictureIcon(PictureSet::Menu, 11, devicePixelRatioF()), QStringLiteral("&Kedvencek"));
    m_favoritesMenu->setObjectName(QString::fromLatin1(menuItemName(MenuItem::OptionKedvencek)));
    m_favoritesMenu->menuAction()->setObjectName(m_favoritesMenu->objectName());
    m_items.insert(MenuItem::OptionKedvencek, m_favoritesMenu->menuAction());
    m_favoritesMenu->menuAction()->setEnabled(false);
    for (int k = 1; k <= 4; ++k) {
        QAction *a = addItem(m_favoritesMenu, MenuItem(int(MenuItem::OptionKedvenc1) + k - 1),
                             emptyFavoriteItemCaption(k), 11);
        a->setData(k); // the item's tag
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { OptionKedvencClick(a->data().toInt()); });
    }
    on(addItem(m, MenuItem::OptionVaroslista, QStringLiteral("&Városlista"), 2), &TForm1::OptionVaroslistaClick);
    QAction *napHold = addItem(m, MenuItem::OptionNapHold, QStringLiteral("&Nap - Hold"), -1);
    napHold->setCheckable(true);
    napHold->setChecked(false);
    // The check mark is ours to set: a click only runs the switch.
    connect(napHold, &QAction::triggered, this, [this, napHold](bool) {
        napHold->setChecked(!napHold->isChecked());
        guarded([this] { OptionNapHoldClick(); });
    });
    open(addItem(m, MenuItem::OptionNimboraFooldal, QStringLiteral("&Nimbora főoldal"), 0), portalHomeUrl);

    QMenu *pages = m->addMenu(pictureIcon(PictureSet::Menu, 1, devicePixelRatioF()),
                              QStringLiteral("Nimbora &oldalak"));
    pages->setObjectName(QString::fromLatin1(menuItemName(MenuItem::OptionNimboraOldalak)));
    pages->menuAction()->setObjectName(pages->objectName());
    m_items.insert(MenuItem::OptionNimboraOldalak, pages->menuAction());
    const struct {
        MenuItem item;
        const char *caption, *path;
    } portalPages[] = {
        {MenuItem::OptionJelenlegiNimbora, "&Nimbora (URL)", "/nimbora"},
        {MenuItem::OptionJelenlegiHoterkep, "&Hőtérkép (URL)", "/hoterkep"},
        {MenuItem::OptionJelenlegiFelhokep, "&Felhőkép (URL)", "/felhokep"},
        {MenuItem::OptionJelenlegiRadarkep, "&Radarkép (URL)", "/radar"},
        {MenuItem::OptionSzelterkep, "&Széltérkép (URL)", "/szel"},
        {MenuItem::OptionWebkamerak, "&Webkamerák képe (URL)", "/webkamera"},
    };
    for (const auto &p : portalPages) {
        const QString path = QString::fromLatin1(p.path);
        open(addItem(pages, p.item, QString::fromUtf8(p.caption), -1), [path] { return portalHomeUrl() + path; });
    }
    on(addItem(m, MenuItem::OptionBeallitasok, QStringLiteral("&Beállítások"), 3), &TForm1::OptionBeallitasokClick);
    QAction *refresh = addItem(m, MenuItem::OptionFrissites, QStringLiteral("Adatok &frissítése"), 4);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh); // F5 works while the widget has the keyboard focus
    connect(refresh, &QAction::triggered, this, [this] { guarded([this] { OptionFrissitesClick(); }); });

    QMenu *help = m->addMenu(pictureIcon(PictureSet::Menu, 5, devicePixelRatioF()), QStringLiteral("&Súgó"));
    help->setObjectName(QString::fromLatin1(menuItemName(MenuItem::OptionSugo)));
    help->menuAction()->setObjectName(help->objectName());
    m_items.insert(MenuItem::OptionSugo, help->menuAction());
    on(addItem(help, MenuItem::OptionNevjegy, QStringLiteral("&Névjegy"), 7), &TForm1::OptionNevjegyClick);
    open(addItem(help, MenuItem::OptionNimboraProgramOldal, QStringLiteral("Nimbora+ &program oldala"), 8),
         programHomeUrl);
    open(addItem(help, MenuItem::OptionMeteorolgiaiSzolgalat, QStringLiteral("&Meteorológiai Szolgálat oldala"), 12),
         serviceAlmanacPageUrl);
    m->addSeparator();
    on(addItem(m, MenuItem::OptionKilepes, QStringLiteral("&Kilépés"), 6), &TForm1::OptionKilepesClick);

    connect(m, &QMenu::aboutToShow, this, [this] { PopupMenuMainPopUp(); });
    // On X11 Qt opens the icon's menu before it reports the icon's
    // activation, so the switch-off arrives after the menu switched the
    // automatic pop-up on; whichever order they come in, it is on again
    // once the menu closes.
    connect(m, &QMenu::aboutToHide, this, [this] { m_autoPopup = true; });
}

void TForm1::buildTray()
{
    TrayIcon = new QSystemTrayIcon(this);
    m_trayHint = m_trayHintShown = QString::fromUtf8(ApplicationTitle);
    TrayIcon->setToolTip(plainTooltip(m_trayHint));
    TrayIcon->setContextMenu(PopupMenuMain.get());
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { guarded([this, r] { TrayIconActivated(r); }); });
}

void TForm1::showEvent(QShowEvent *event)
{
    // Before the window is mapped: its first frame shows what it was told.
    applyHeld();
    QWidget::showEvent(event);
}

void TForm1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FormColour);
}

// ---------------------------------------------------------------- Display

QString TForm1::text(Element e) const
{
    if (const auto held = m_held.constFind(e); held != m_held.cend() && held->text)
        return *held->text;
    if (auto *l = qobject_cast<QLabel *>(m_elements.value(e)))
        return l->text();
    return {};
}

void TForm1::setText(Element e, const QString &text)
{
    auto *l = qobject_cast<QLabel *>(m_elements.value(e));
    if (!l)
        return;
    if (text == l->text()) {
        if (const auto held = m_held.find(e); held != m_held.end())
            held->text.reset();
        return;
    }
    m_held[e].text = text;
    queueApplyHeld();
}

void TForm1::queueApplyHeld()
{
    if (m_applyQueued)
        return;
    m_applyQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            applyHeld();
            applyTrayHint();
        },
        Qt::QueuedConnection);
}

void TForm1::applyHeld()
{
    m_applyQueued = false;
    const QHash<Element, Held> held = std::exchange(m_held, {});
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        QWidget *w = m_elements.value(it.key());
        if (it->text) {
            if (auto *g = qobject_cast<GlowLabel *>(w))
                g->setText(*it->text);
            else if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(*it->text);
        }
        if (it->shown && w)
            w->setVisible(*it->shown);
    }
}

void TForm1::applyTrayHint()
{
    if (m_trayHint == m_trayHintShown)
        return;
    m_trayHintShown = m_trayHint;
    TrayIcon->setToolTip(plainTooltip(m_trayHint));
}

QString TForm1::hint(Element e) const { return m_hints.value(e); }

void TForm1::setHint(Element e, const QString &hint)
{
    // A refresh sets most hints to what they already say; each new tooltip
    // and description is an event to the element and to a screen reader.
    if (const auto held = m_hints.constFind(e); held != m_hints.cend() && *held == hint)
        return;
    m_hints.insert(e, hint);
    if (QWidget *w = m_elements.value(e)) {
        w->setToolTip(plainTooltip(hint));
        // A screen reader gets the hint as it is, not the tooltip's markup;
        // a picture has no text of its own, so the hint is its name too.
        const QString spoken = QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        w->setAccessibleDescription(spoken);
        if (!qobject_cast<GlowLabel *>(w))
            w->setAccessibleName(spoken);
    }
}

bool TForm1::isShown(Element e) const
{
    if (const auto held = m_held.constFind(e); held != m_held.cend() && held->shown)
        return *held->shown;
    QWidget *w = m_elements.value(e);
    return w && !w->isHidden();
}

void TForm1::setShown(Element e, bool shown)
{
    QWidget *w = m_elements.value(e);
    if (!w)
        return;
    if (shown == !w->isHidden()) {
        if (const auto held = m_held.find(e); held != m_held.end())
            held->shown.reset();
        return;
    }
    m_held[e].shown = shown;
    queueApplyHeld();
}

PictureRef TForm1::picture(Element e) const { return m_pictures.value(e); }

void TForm1::setPicture(Element e, PictureRef picture)
{
    // Most refreshes set the picture already shown; decoding it again
    // would cost a tick more than its five requests.
    if (const auto shown = m_pictures.constFind(e); shown != m_pictures.cend() && *shown == picture)
        return;
    m_pictures.insert(e, picture);
    applyPicture(e);
}

void TForm1::applyPicture(Element e)
{
    auto *l = qobject_cast<QLabel *>(m_elements.value(e));
    if (!l)
        return;
    const PictureRef p = m_pictures.value(e);
    if (p.index < 0)
        l->clear();
    else
        l->setPixmap(loadPicture(pictureSetOf(p.collection), p.index, devicePixelRatioF()));
}

void TForm1::repaintNow(Element e)
{
    // Most ticks change nothing that shows (or hide and show the same
    // picture again), and a picture's repaint redraws everything beneath
    // and above it, then hands the window to the X server: only an element
    // that looks different from its last paint is painted at once. Anything
    // else still pending is painted by the event loop, the same pixels.
    applyHeld();
    QWidget *w = m_elements.value(e);
    if (w && lookOf(e) != m_painted.value(e))
        w->repaint();
}

TForm1::Look TForm1::lookOf(Element e) const
{
    QWidget *w = m_elements.value(e);
    if (!w)
        return {};
    // What the control itself shows, not what it is yet to be told.
    const auto *l = qobject_cast<const QLabel *>(w);
    return {!w->isHidden(), l ? l->text() : QString(), m_pictures.value(e), w->geometry()};
}

void TForm1::setTrayHint(const QString &hint)
{
    // Every refresh sets the bare title first and the full hint at its
    // end, mostly the same as before: the icon is told only what stands
    // when the event loop next runs.
    m_trayHint = hint;
    if (hint != m_trayHintShown)
        queueApplyHeld();
}

void TForm1::showBalloon(const QString &text, int timeoutMs)
{
    // Qt points its balloon at the icon's own window, which stands at the
    // screen's top-left corner until the notification area has taken it in
    // and Qt has been told so, a moment after start. The balloon waits for
    // that, for a bounded time; with no notification area, or one that never
    // takes the icon, the text shows in a note beside the widget instead.
    constexpr int MostWaitMs = 5000;
    constexpr int PollMs = 50;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    auto *poll = new QTimer(this);
    auto showNow = [this, text, timeoutMs, waited, poll] {
        const TrayIconPlace place = trayIconPlace(*TrayIcon);
        if (place == TrayIconPlace::NotYet && waited->elapsed() < MostWaitMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (place == TrayIconPlace::Placed)
            TrayIcon->showMessage(QString(), text, QSystemTrayIcon::NoIcon, timeoutMs);
        else
            showNoteNear(this, text, timeoutMs);
    };
    connect(poll, &QTimer::timeout, this, showNow);
    poll->start(PollMs);
    showNow();
}

QWidget *TForm1::messageBox() const { return m_messageBox->box(); }

void TForm1::showMessage(const QString &text)
{
    // The box runs the event loop: the window shows what it was told first.
    applyHeld();
    applyTrayHint();
    m_messageBox->show(text);
}

// ---------------------------------------------------------------- refresh cycle

void TForm1::SaveSettings() { m_cycle->SaveSettings(); }
void TForm1::ChangePlaceAndRefresh(bool hideMoonPhase) { m_cycle->ChangePlaceAndRefresh(hideMoonPhase); }
void TForm1::OptionFrissitesClick() { m_cycle->OptionFrissitesClick(); }
void TForm1::OptionKedvencClick(int tag)
{
    guarded([this, tag] { m_cycle->OptionKedvencClick(tag); });
}

// ---------------------------------------------------------------- window host

QPoint TForm1::position() const { return m_platform.reportedPosition(this); }
void TForm1::placeAt(QPoint topLeft) { moveSnapped(m_platform, this, topLeft); }
int TForm1::desktopWidth() const { return m_platform.virtualDesktopWidth(); }
int TForm1::workAreaHeight() const { return m_platform.primaryWorkAreaHeight(); }
QList<QRect> TForm1::monitors() const { return m_platform.monitorGeometries(); }
QRect TForm1::primaryWorkArea() const { return m_platform.primaryWorkArea(); }
bool TForm1::sunMoonShown() const { return menuItem(MenuItem::OptionNapHold)->isChecked(); }

void TForm1::setSunMoonShown(bool shown)
{
    // The switch flips what it finds.
    menuItem(MenuItem::OptionNapHold)->setChecked(!shown);
    OptionNapHoldClick();
}

void TForm1::showTrayIcon()
{
    TrayIcon->setIcon(nimbora::windowIcon());
    // Shown whether or not a notification area runs yet: Qt docks the icon
    // when one appears.
    TrayIcon->show();
    // The icon's own window takes the application's name as its title,
    // which is the widget's title: renamed, so that a second start that
    // looks for the widget by class and title cannot hand over to it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QSystemTrayIconSys"))
            w->setWindowTitle(QStringLiteral("TForm1"));
}

void TForm1::showStartCount(int count)
{
    if (!m_splash)
        return;
    m_splash->LabelStartCount->setVisible(true);
    m_splash->LabelStartCount->setText(QStringLiteral("indítások száma: ") + QString::number(count));
}

// ---------------------------------------------------------------- favourites menu

QAction *TForm1::favoriteItem(int k) const { return m_items.value(MenuItem(int(MenuItem::OptionKedvenc1) + k - 1)); }
bool TForm1::favoritesMenuEnabled() const { return m_favoritesMenu->menuAction()->isEnabled(); }
void TForm1::setFavoritesMenuEnabled(bool enabled) { m_favoritesMenu->menuAction()->setEnabled(enabled); }
QString TForm1::favoriteItemCaption(int k) const { return favoriteItem(k)->text(); }
void TForm1::setFavoriteItemCaption(int k, const QString &caption) { favoriteItem(k)->setText(caption); }
bool TForm1::favoriteItemVisible(int k) const { return favoriteItem(k)->isVisible(); }
void TForm1::setFavoriteItemVisible(int k, bool visible) { favoriteItem(k)->setVisible(visible); }

// ---------------------------------------------------------------- window behaviour

void TForm1::setMainOpacity(int opacity)
{
    m_platform.setWindowAlpha(this, opacity);
    update();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    if (!source || (source != this && source->window() != this))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) {
        // Painted whole, also as part of a neighbour's repaint: its change
        // is on the screen.
        if (QRegion(source->rect()).subtracted(static_cast<QPaintEvent *>(event)->region()).isEmpty())
            for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it)
                if (it.value() == source)
                    m_painted.insert(it.key(), lookOf(it.key()));
        return QWidget::eventFilter(watched, event);
    }
    // The filter sees the pointer before Qt's own check for a disabled
    // window: while a dialog or the about screen is open the widget ignores
    // it, also a hover that would change the opacity the options dialog is
    // previewing.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu: return true;
        case QEvent::Leave: return false;
        default: return QWidget::eventFilter(watched, event);
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { FormMouseDown(me->position().toPoint()); });
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { FormMouseDown(me->position().toPoint()); });
        if (me->button() == Qt::LeftButton)
            guarded([&] { FormDblClick(); });
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The element under the grab moves with the window; measure from
        // where it stands now, not where the event was computed.
        const QPoint local = me->globalPosition().toPoint() - source->mapToGlobal(QPoint(0, 0));
        guarded([&] { FormMouseMove(local, me->buttons()); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        guarded([&] { FormMouseUp(me->button(), me->globalPosition().toPoint()); });
        return true;
    }
    case QEvent::Leave: guarded([&] { FormMouseLeave(); }); return false;
    case QEvent::ContextMenu: return true; // the menu opens on the release, after the save
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormMouseDown(QPoint pos)
{
    // Qt keeps the pointer grabbed for the pressed element until the release.
    FMouseX = pos.x();
    FMouseY = pos.y();
}

void TForm1::FormMouseMove(QPoint pos, Qt::MouseButtons buttons)
{
    if (isVisible() && !isActiveWindow())
        m_platform.activateWithFocus(this);
    if (buttons & Qt::LeftButton) {
        const QRect from = geometry();
        placeAt(QPoint(from.left() + (pos.x() - FMouseX), from.top() + (pos.y() - FMouseY)));
        raise();
        activateWindow();
    }
    m_platform.setWindowAlpha(this, 255);
}

void TForm1::FormMouseUp(Qt::MouseButton button, QPoint globalPos)
{
    SaveSettings();
    if (button == Qt::RightButton && m_autoPopup)
        PopupMenuMain->popup(globalPos);
}

void TForm1::FormMouseLeave()
{
    m_platform.setWindowAlpha(this, idleOpacity(state().Transparency));
    update();
}

void TForm1::FormDblClick() { m_platform.openUrl(portalHomeUrl()); }

void TForm1::PopupMenuMainPopUp()
{
    m_autoPopup = true;
    // Hiding needs somewhere to come back from.
    menuItem(MenuItem::talcara)->setEnabled(!isVisible() || QSystemTrayIcon::isSystemTrayAvailable());
}

void TForm1::TrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (!isVisible() && trayIconHasNoDoubleClick(*TrayIcon))
            talcaraClick();
        else
            TrayIconClick();
        break;
    case QSystemTrayIcon::DoubleClick: talcaraClick(); break;
    case QSystemTrayIcon::Context:
        m_autoPopup = false;
        QApplication::setActiveWindow(this);
        break;
    default: break;
    }
}

void TForm1::talcaraClick()
{
    QAction *talcara = menuItem(MenuItem::talcara);
    if (isVisible()) {
        state().TrayLeft = x();
        state().TrayTop = y();
        hide();
        TrayIcon->hide(); // sends the icon's entry to the notification area again
        TrayIcon->show();
        talcara->setText(QStringLiteral("Visszaállít"));
        talcara->setToolTip(QStringLiteral("A program visszaállítása"));
    } else {
        placeAt(QPoint(state().TrayLeft, state().TrayTop));
        show();
        TrayIcon->hide();
        TrayIcon->show();
        talcara->setText(QStringLiteral("Tálcára"));
        talcara->setToolTip(QStringLiteral("A program lekicsinyítése az óra mellé"));
    }
}

void TForm1::TrayIconClick()
{
    if (!isVisible())
        return;
    setWindowState(Qt::WindowNoState);
    raise();
    activateWindow();
    show();
}

void TForm1::OptionNapHoldClick()
{
    QAction *item = menuItem(MenuItem::OptionNapHold);
    const bool show = !item->isChecked();
    for (Element e : TimeLabels)
        setShown(e, show);
    item->setChecked(show);
}

void TForm1::OptionNevjegyClick()
{
    if (m_splash)
        m_splash->show();
    setEnabled(false);
}

void TForm1::OptionKilepesClick() { close(); }

void TForm1::OptionVaroslistaClick()
{
    if (m_openPlaces)
        m_openPlaces();
}

void TForm1::OptionBeallitasokClick()
{
    if (m_openOptions)
        m_openOptions();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    guarded([this] { SaveSettings(); });
    event->accept();
    QCoreApplication::quit();
}

} // namespace nimbora
