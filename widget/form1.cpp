#include "form1.h"

#include "almanac/almanac.h"
#include "common/convert.h"
#include "common/errorreport.h"
#include "common/sites.h"
#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/windowing.h"
#include "feed/feed.h"
#include "feed/skycodes.h"
#include "net/http.h"
#include "options/toptions.h"
#include "pictures/pictures.h"
#include "placelist/tvarosok.h"
#include "settings/settingsstore.h"
#include "splash/tsplashscreen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace nimbora {

namespace {

const QColor FormColour(128, 102, 60); // also the colour key
constexpr int OnlineInterval = 60000;

// Switches the refresh timer off for a sequence and on again at its end,
// also when the sequence ends in an error: one broken page must not stop
// every later refresh.
class TimerPause {
public:
    explicit TimerPause(RefreshTimer &timer) : m_timer(timer) { m_timer.setEnabled(false); }
    ~TimerPause() { m_timer.setEnabled(true); }
    TimerPause(const TimerPause &) = delete;
    TimerPause &operator=(const TimerPause &) = delete;

private:
    RefreshTimer &m_timer;
};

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

// A hint breaks its lines at a lone CR; a tooltip only at LF.
QString tooltipText(const QString &hint)
{
    QString shown = hint;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

TForm1::TForm1(TSplashScreen *splash, SettingsStore *store, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_timer(OnlineInterval, true)
    , m_ctx{m_state, *this, m_timer}
    , m_splash(splash)
    , m_store(store)
{
    TimerMain = &m_timer;
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setObjectName(QStringLiteral("TForm1"));
    setToolTip(QString::fromUtf8(ApplicationTitle));
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, FormColour);
    setPalette(pal);
    setFont(tahomaFont(11, false)); // for elements without a font of their own
    setFixedSize(160, 120);
    setWindowIcon(nimbora::windowIcon());

    buildElements();
    buildMenu();
    buildTray();

    // The native window exists (unmapped) from here on, so a second start
    // finds this widget during the start sequence's fetches too.
    setSkipTaskbar(this);
    setOnAllWorkspaces(this);
    winId();
    setWindowAlpha(this, 200);

    connect(&m_timer, &RefreshTimer::timeout, this, [this] { guarded([this] { TimerMainTimer(); }); });

    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(TOptions *options, Tvarosok *places)
{
    m_options = options;
    m_places = places;
}

// ---------------------------------------------------------------- layout

void TForm1::buildElements()
{
    const qreal dpr = devicePixelRatioF();
    ImageBackground = new QLabel(this);
    ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
    const QPixmap back = loadPicture(backgroundPicturePath(), dpr);
    ImageBackground->setPixmap(back);
    ImageBackground->setGeometry(0, 0, 160, 120);

    auto image = [this](Element e, const char *name, QRect box, Qt::Alignment align) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(box);
        l->setAlignment(align);
        l->setAttribute(Qt::WA_TranslucentBackground);
        m_elements.insert(e, l);
        return l;
    };
    auto label = [this](Element e, const char *name, QPoint at, QSize size, const QFont &font,
                        QColor colour, int glow, bool autoSize, Qt::Alignment align) {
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
        const char *hint;
    } times[] = {
        {Element::LabelNapkelte, "LabelNapkelte", 66, 13, yellow, "A napkelte időpontja"},
        {Element::LabelNapnyugta, "LabelNapnyugta", 76, 13, yellow, "A napnyugta időpontja"},
        {Element::LabelHoldkelte, "LabelHoldkelte", 93, 13, white, "A holdkelte időpontja"},
        {Element::LabelHoldnyugta, "LabelHoldnyugta", 103, 14, white, "A holdnyugta időpontja"},
    };
    for (const auto &t : times) {
        auto *l = label(t.e, t.name, {124, t.top}, {32, t.height}, tahomaFont(11, true), t.colour, 0, false, right);
        l->setText(QStringLiteral("00:00"));
        setHint(t.e, QString::fromUtf8(t.hint));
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
    applyShapeFromAlpha(this, loadPicture(backgroundPicturePath(), 1.0).toImage());
}

QAction *TForm1::addItem(QMenu *menu, const QString &name, const QString &caption, int picture)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (picture >= 0)
        a->setIcon(QIcon(loadPicture(PictureSet::Menu, picture, devicePixelRatioF())));
    a->setIconVisibleInMenu(picture >= 0);
    menu->addAction(a);
    m_items.insert(name, a);
    return a;
}

void TForm1::buildMenu()
{
    PopupMenuMain = new QMenu(this);
    PopupMenuMain->setObjectName(QStringLiteral("PopupMenuMain"));
    QMenu *m = PopupMenuMain;
    auto on = [this](QAction *a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    auto open = [this](QAction *a, std::function<QString()> url) {
        connect(a, &QAction::triggered, this, [url] { guarded([url] { OpenUrl(url()); }); });
    };

    QAction *talcara = addItem(m, QStringLiteral("talcara"), QStringLiteral("&Tálcára"), 10);
    QFont bold = talcara->font();
    bold.setBold(true);
    talcara->setFont(bold);
    talcara->setToolTip(QStringLiteral("A program lekicsinyítése az óra mellé"));
    m->setDefaultAction(talcara);
    on(talcara, &TForm1::talcaraClick);
    m->addSeparator();

    m_favoritesMenu = m->addMenu(QIcon(loadPicture(PictureSet::Menu, 11, devicePixelRatioF())),
                                 QStringLiteral("&Kedvencek"));
    m_favoritesMenu->setObjectName(QStringLiteral("OptionKedvencek"));
    m_items.insert(QStringLiteral("OptionKedvencek"), m_favoritesMenu->menuAction());
    m_favoritesMenu->menuAction()->setEnabled(false);
    for (int k = 1; k <= 4; ++k) {
        QAction *a = addItem(m_favoritesMenu, QStringLiteral("OptionKedvenc%1").arg(k),
                             QStringLiteral("%1. kedvenc").arg(k), 11);
        a->setData(k); // the item's tag
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { guarded([this, a] { OptionKedvencClick(a->data().toInt()); }); });
    }
    on(addItem(m, QStringLiteral("OptionVaroslista"), QStringLiteral("&Városlista"), 2), &TForm1::OptionVaroslistaClick);
    QAction *napHold = addItem(m, QStringLiteral("OptionNapHold"), QStringLiteral("&Nap - Hold"), -1);
    napHold->setCheckable(true);
    napHold->setChecked(false);
    // The check mark is ours to set: a click only runs the switch.
    connect(napHold, &QAction::triggered, this, [this, napHold](bool) {
        napHold->setChecked(!napHold->isChecked());
        guarded([this] { OptionNapHoldClick(); });
    });
    open(addItem(m, QStringLiteral("OptionNimboraFooldal"), QStringLiteral("&Nimbora főoldal"), 0), portalHomeUrl);

    QMenu *pages = m->addMenu(QIcon(loadPicture(PictureSet::Menu, 1, devicePixelRatioF())),
                              QStringLiteral("Nimbora &oldalak"));
    pages->setObjectName(QStringLiteral("OptionNimboraOldalak"));
    m_items.insert(QStringLiteral("OptionNimboraOldalak"), pages->menuAction());
    const struct { const char *name, *caption, *path; } portalPages[] = {
        {"OptionJelenlegiNimbora", "&Nimbora (URL)", "/nimbora"},
        {"OptionJelenlegiHoterkep", "&Hőtérkép (URL)", "/hoterkep"},
        {"OptionJelenlegiFelhokep", "&Felhőkép (URL)", "/felhokep"},
        {"OptionJelenlegiRadarkep", "&Radarkép (URL)", "/radar"},
        {"OptionSzelterkep", "&Széltérkép (URL)", "/szel"},
        {"OptionWebkamerak", "&Webkamerák képe (URL)", "/webkamera"},
    };
    for (const auto &p : portalPages) {
        const QString path = QString::fromLatin1(p.path);
        open(addItem(pages, QString::fromLatin1(p.name), QString::fromUtf8(p.caption), -1),
             [path] { return portalHomeUrl() + path; });
    }
    on(addItem(m, QStringLiteral("OptionBeallitasok"), QStringLiteral("&Beállítások"), 3), &TForm1::OptionBeallitasokClick);
    QAction *refresh = addItem(m, QStringLiteral("OptionFrissites"), QStringLiteral("Adatok &frissítése"), 4);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WindowShortcut);
    addAction(refresh); // F5 works while the widget has the keyboard focus
    connect(refresh, &QAction::triggered, this, [this] { guarded([this] { OptionFrissitesClick(); }); });

    QMenu *help = m->addMenu(QIcon(loadPicture(PictureSet::Menu, 5, devicePixelRatioF())), QStringLiteral("&Súgó"));
    help->setObjectName(QStringLiteral("OptionSugo"));
    m_items.insert(QStringLiteral("OptionSugo"), help->menuAction());
    on(addItem(help, QStringLiteral("OptionNevjegy"), QStringLiteral("&Névjegy"), 7), &TForm1::OptionNevjegyClick);
    open(addItem(help, QStringLiteral("OptionNimboraProgramOldal"), QStringLiteral("Nimbora+ &program oldala"), 8),
         programHomeUrl);
    open(addItem(help, QStringLiteral("OptionMeteorolgiaiSzolgalat"), QStringLiteral("&Meteorológiai Szolgálat oldala"), 12),
         serviceAlmanacPageUrl);
    m->addSeparator();
    on(addItem(m, QStringLiteral("OptionKilepes"), QStringLiteral("&Kilépés"), 6), &TForm1::OptionKilepesClick);

    connect(PopupMenuMain, &QMenu::aboutToShow, this, [this] { PopupMenuMainPopUp(); });
}

void TForm1::buildTray()
{
    TrayIcon = new QSystemTrayIcon(this);
    m_trayHint = QString::fromUtf8(ApplicationTitle);
    TrayIcon->setToolTip(m_trayHint);
    TrayIcon->setContextMenu(PopupMenuMain);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { guarded([this, r] { TrayIconActivated(r); }); });
}

void TForm1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FormColour);
}

// ---------------------------------------------------------------- Display

QString TForm1::text(Element e) const
{
    if (auto *l = qobject_cast<QLabel *>(m_elements.value(e)))
        return l->text();
    return {};
}

void TForm1::setText(Element e, const QString &text)
{
    if (auto *g = qobject_cast<GlowLabel *>(m_elements.value(e)))
        g->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(m_elements.value(e)))
        l->setText(text);
}

QString TForm1::hint(Element e) const { return m_hints.value(e); }

void TForm1::setHint(Element e, const QString &hint)
{
    m_hints.insert(e, hint);
    if (QWidget *w = m_elements.value(e)) {
        w->setToolTip(tooltipText(hint));
        // A picture has no text of its own: a screen reader reads its hint.
        if (!qobject_cast<GlowLabel *>(w))
            w->setAccessibleName(tooltipText(hint));
    }
}

bool TForm1::isShown(Element e) const
{
    QWidget *w = m_elements.value(e);
    return w && !w->isHidden();
}

void TForm1::setShown(Element e, bool shown)
{
    if (QWidget *w = m_elements.value(e))
        w->setVisible(shown);
}

PictureRef TForm1::picture(Element e) const { return m_pictures.value(e); }

void TForm1::setPicture(Element e, PictureRef picture)
{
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
    if (QWidget *w = m_elements.value(e))
        w->repaint();
}

void TForm1::setTrayHint(const QString &hint)
{
    m_trayHint = hint;
    TrayIcon->setToolTip(tooltipText(hint));
}

void TForm1::showBalloon(const QString &text, int timeoutMs)
{
    TrayIcon->showMessage(QString(), text, QSystemTrayIcon::NoIcon, timeoutMs);
}

void TForm1::showMessage(const QString &text)
{
    // Modal, with its own event loop: a timer tick that falls due runs
    // inside it, which the readers are built to survive.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ApplicationTitle), text, QMessageBox::Ok);
    // Titled like the widget, it must not pass for the widget at a second start.
    setWindowClass(&box, QStringLiteral("TMessageForm"));
    box.exec();
}

// ---------------------------------------------------------------- refresh cycle

void TForm1::FormCreate()
{
    TrayIcon->setIcon(windowIcon());
    // Shown whether or not a notification area runs yet: Qt docks the icon
    // when one appears.
    TrayIcon->show();
    setTrayTag(1);
    for (Element e : {Element::LabelVaros, Element::LabelNimbora, Element::LabelHom, Element::LabelNapkelte,
                      Element::LabelNapnyugta, Element::LabelHoldkelte, Element::LabelHoldnyugta})
        setText(e, QString());
    setHint(Element::LabelNapkelte, QStringLiteral("A napkelte időpontja"));
    setHint(Element::LabelNapnyugta, QStringLiteral("A napnyugta időpontja"));
    setHint(Element::LabelHoldkelte, QStringLiteral("A holdkelte időpontja"));
    setHint(Element::LabelHoldnyugta, QStringLiteral("A holdnyugta időpontja"));
    LoadSettings();
    m_state.WeatherLines = std::make_unique<LineList>();
    DownloadWeather(m_ctx, feedAddress(m_state.Varos));
    SaveSettings();
    ParseWeather(m_ctx);
    TimerMain->setEnabled(true);
    DownloadNapHold(m_ctx);
    if (m_splash) {
        m_splash->LabelStartCount->setVisible(true);
        m_splash->LabelStartCount->setText(QStringLiteral("indítások száma: ") + QString::number(m_state.StartCount));
    }
}

void TForm1::TimerMainTimer()
{
    TimerPause pause(*TimerMain);
    DownloadNapHold(m_ctx);
    DownloadWeather(m_ctx, feedAddress(m_state.Varos));
    if (CheckUrl(feedAddress(m_state.Varos)))
        ParseWeather(m_ctx);
}

void TForm1::OptionFrissitesClick()
{
    TimerPause pause(*TimerMain);
    DownloadWeather(m_ctx, feedAddress(m_state.Varos));
    if (CheckUrl(feedAddress(m_state.Varos))) {
        setShown(Element::ImageAlertHom, false);
        setShown(Element::ImageHoldFazis, false);
        setShown(Element::ImageNimbora, false);
        setText(Element::LabelNimbora, QString());
        ParseWeather(m_ctx);
    }
    DownloadNapHold(m_ctx);
}

void TForm1::ChangePlaceAndRefresh(bool hideMoonPhase)
{
    setText(Element::LabelVaros, m_state.Varos);
    repaintNow(Element::LabelVaros);
    setHint(Element::LabelVaros, m_state.Varos);
    TimerPause pause(*TimerMain);
    setShown(Element::ImageAlertHom, false);
    if (hideMoonPhase)
        setShown(Element::ImageHoldFazis, false);
    setShown(Element::ImageNimbora, false);
    setText(Element::LabelNimbora, QString());
    DownloadWeather(m_ctx, feedAddress(m_state.Varos));
    ParseWeather(m_ctx);
}

void TForm1::OptionKedvencClick(int tag)
{
    if (tag >= 1 && tag <= 4 && !m_state.favorite(tag).isEmpty())
        m_state.Varos = m_state.favorite(tag);
    SaveSettings();
    ChangePlaceAndRefresh(true);
}

// ---------------------------------------------------------------- settings

void TForm1::LoadSettings()
{
    m_state.Theme = 1;
    setFixedSize(160, 120);
    m_state.Transparency = 160;
    moveSnapped(this, QPoint(x(), 0));
    moveSnapped(this, QPoint(virtualDesktopWidth() - width(), y()));
    m_state.StartCount = 0;
    m_state.Varos = QStringLiteral("Budapest I. ker");
    for (int k = 1; k <= 4; ++k)
        m_state.favorite(k).clear();

    ShowSkyCode(m_ctx, QStringLiteral("0"));

    QString napHoldText;
    if (m_store && m_store->open()) {
        // A value that does not convert is reported and keeps its default;
        // the rest of the load still runs, so the widget starts usable.
        auto read = [this](const char *name, auto take) {
            guarded([&] {
                if (const auto v = m_store->value(QString::fromLatin1(name)))
                    take(*v);
            });
        };
        read("varos", [this](const QString &v) { m_state.Varos = v; });
        read("window_left", [this](const QString &v) { moveSnapped(this, QPoint(storedInt(QStringLiteral("window_left"), v), y())); });
        read("window_top", [this](const QString &v) { moveSnapped(this, QPoint(x(), storedInt(QStringLiteral("window_top"), v))); });
        read("startcount", [this](const QString &v) { m_state.StartCount = storedInt(QStringLiteral("startcount"), v); });
        read("transparency", [this](const QString &v) { m_state.Transparency = storedInt(QStringLiteral("transparency"), v); });
        read("theme", [this](const QString &v) { m_state.Theme = storedInt(QStringLiteral("theme"), v); });
        for (int k = 1; k <= 4; ++k) {
            const QByteArray name = "favorite" + QByteArray::number(k);
            read(name.constData(), [this, k](const QString &v) { m_state.favorite(k) = v; });
        }
        read("napholdmenu", [&napHoldText](const QString &v) { napHoldText = v; });
    }

    for (int k = 1; k <= 4; ++k) {
        const QString &name = m_state.favorite(k);
        if (name.isEmpty())
            continue;
        setFavoritesMenuEnabled(true);
        setFavoriteItemCaption(k, QStringLiteral("%1. kedvenc:  ").arg(k) + name);
        setFavoriteItemVisible(k, true);
    }

    moveSnapped(this, QPoint(repairLeft(x(), width(), virtualDesktopWidth()), y()));
    moveSnapped(this, QPoint(x(), repairTop(y(), height(), primaryWorkAreaHeight())));
    m_state.Theme = repairTheme(m_state.Theme);

    QAction *napHold = menuItem(QStringLiteral("OptionNapHold"));
    if (napHoldText == QLatin1String("true")) {
        napHold->setChecked(false);
        OptionNapHoldClick();
    } else if (napHoldText == QLatin1String("false")) {
        napHold->setChecked(true);
        OptionNapHoldClick();
    }

    m_state.StartCount += 1;
    setText(Element::LabelVaros, m_state.Varos);
    setHint(Element::LabelVaros, m_state.Varos);
    repaintNow(Element::LabelVaros);
    update();
}

void TForm1::SaveSettings()
{
    if (!m_store)
        return;
    const QString napHold = menuItem(QStringLiteral("OptionNapHold"))->isChecked() ? QStringLiteral("true")
                                                                                  : QStringLiteral("false");
    m_store->save({
        {QStringLiteral("window_left"), QString::number(x())},
        {QStringLiteral("window_top"), QString::number(y())},
        {QStringLiteral("transparency"), QString::number(m_state.Transparency)},
        {QStringLiteral("varos"), m_state.Varos},
        {QStringLiteral("startcount"), QString::number(m_state.StartCount)},
        {QStringLiteral("theme"), QString::number(m_state.Theme)},
        {QStringLiteral("favorite1"), m_state.Favorite1},
        {QStringLiteral("favorite2"), m_state.Favorite2},
        {QStringLiteral("favorite3"), m_state.Favorite3},
        {QStringLiteral("favorite4"), m_state.Favorite4},
        {QStringLiteral("napholdmenu"), napHold},
    });
}

// ---------------------------------------------------------------- favourites menu

QAction *TForm1::favoriteItem(int k) const { return m_items.value(QStringLiteral("OptionKedvenc%1").arg(k)); }
bool TForm1::favoritesMenuEnabled() const { return m_favoritesMenu->menuAction()->isEnabled(); }
void TForm1::setFavoritesMenuEnabled(bool enabled) { m_favoritesMenu->menuAction()->setEnabled(enabled); }
QString TForm1::favoriteItemCaption(int k) const { return favoriteItem(k)->text(); }
void TForm1::setFavoriteItemCaption(int k, const QString &caption) { favoriteItem(k)->setText(caption); }
bool TForm1::favoriteItemVisible(int k) const { return favoriteItem(k)->isVisible(); }
void TForm1::setFavoriteItemVisible(int k, bool visible) { favoriteItem(k)->setVisible(visible); }

// ---------------------------------------------------------------- window behaviour

void TForm1::setMainOpacity(int opacity)
{
    setWindowAlpha(this, opacity);
    update();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    auto *source = qobject_cast<QWidget *>(watched);
    if (!source || (source != this && source->window() != this))
        return QWidget::eventFilter(watched, event);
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
    case QEvent::Leave:
        guarded([&] { FormMouseLeave(); });
        return false;
    case QEvent::ContextMenu:
        return true; // the menu opens on the release, after the save
    default:
        break;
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
        activateWithFocus(this);
    if (buttons & Qt::LeftButton) {
        FRect = geometry();
        moveSnapped(this, QPoint(FRect.left() + (pos.x() - FMouseX), FRect.top() + (pos.y() - FMouseY)));
        raise();
        activateWindow();
    }
    setWindowAlpha(this, 255);
}

void TForm1::FormMouseUp(Qt::MouseButton button, QPoint globalPos)
{
    SaveSettings();
    if (button == Qt::RightButton && m_autoPopup)
        PopupMenuMain->popup(globalPos);
}

void TForm1::FormMouseLeave()
{
    setWindowAlpha(this, m_state.Transparency & 0xFF);
    update();
}

void TForm1::FormDblClick() { OpenUrl(portalHomeUrl()); }

void TForm1::PopupMenuMainPopUp()
{
    m_autoPopup = true;
    // Hiding needs somewhere to come back from.
    menuItem(QStringLiteral("talcara"))->setEnabled(!isVisible() || QSystemTrayIcon::isSystemTrayAvailable());
}

void TForm1::TrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        TrayIconClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        talcaraClick();
        break;
    case QSystemTrayIcon::Context:
        m_autoPopup = false;
        QApplication::setActiveWindow(this);
        break;
    default:
        break;
    }
}

void TForm1::talcaraClick()
{
    QAction *talcara = menuItem(QStringLiteral("talcara"));
    if (isVisible()) {
        m_state.TrayLeft = x();
        m_state.TrayTop = y();
        hide();
        TrayIcon->hide(); // sends the icon's entry to the notification area again
        TrayIcon->show();
        talcara->setText(QStringLiteral("Visszaállít"));
        talcara->setToolTip(QStringLiteral("A program visszaállítása"));
    } else {
        moveSnapped(this, QPoint(m_state.TrayLeft, m_state.TrayTop));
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
    QAction *item = menuItem(QStringLiteral("OptionNapHold"));
    const Element labels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                              Element::LabelHoldnyugta};
    const bool show = !item->isChecked();
    for (Element e : labels)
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
    if (m_places)
        m_places->open();
}

void TForm1::OptionBeallitasokClick()
{
    if (m_options)
        m_options->open();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    guarded([this] { SaveSettings(); });
    event->accept();
    QCoreApplication::quit();
}

} // namespace nimbora
