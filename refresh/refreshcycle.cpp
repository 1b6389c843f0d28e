#include "refreshcycle.h"

#include "almanac/almanac.h"
#include "common/context.h"
#include "common/errorreport.h"
#include "feed/feed.h"
#include "feed/skycodes.h"
#include "settings/settings.h"

namespace nimbora {

namespace {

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

const Element TimeLabels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                              Element::LabelHoldnyugta};

} // namespace

RefreshCycle::RefreshCycle(Display &display, WindowHost &window, FavoritesMenu &menu, Clock &clock,
                           Transport &transport, SettingsStore *store)
    : m_display(display)
    , m_window(window)
    , m_menu(menu)
    , m_transport(transport)
    , m_store(store)
    , m_timer(clock, OnlineIntervalMs, true)
    , m_ctx(std::make_unique<Context>(Context{m_state, display, m_timer, clock, transport}))
{
    QObject::connect(&m_timer, &RefreshTimer::timeout, [this] { guarded([this] { TimerMainTimer(); }); });
}

RefreshCycle::~RefreshCycle() = default;

void RefreshCycle::FormCreate()
{
    m_window.showTrayIcon();
    m_display.setTrayTag(OnlineTag);
    for (Element e : {Element::LabelVaros, Element::LabelNimbora, Element::LabelHom, Element::LabelNapkelte,
                      Element::LabelNapnyugta, Element::LabelHoldkelte, Element::LabelHoldnyugta})
        m_display.setText(e, QString());
    for (Element e : TimeLabels)
        m_display.setHint(e, timeLabelHint(e));
    LoadSettings();
    m_state.WeatherLines = std::make_unique<LineList>();
    DownloadWeather(*m_ctx, feedAddress(m_state.Varos));
    SaveSettings();
    ParseWeather(*m_ctx);
    m_timer.setEnabled(true);
    DownloadNapHold(*m_ctx);
    m_window.showStartCount(m_state.StartCount);
}

void RefreshCycle::TimerMainTimer()
{
    TimerPause pause(m_timer);
    DownloadNapHold(*m_ctx);
    DownloadWeather(*m_ctx, feedAddress(m_state.Varos));
    if (m_transport.check(feedAddress(m_state.Varos)))
        ParseWeather(*m_ctx);
}

void RefreshCycle::OptionFrissitesClick()
{
    TimerPause pause(m_timer);
    DownloadWeather(*m_ctx, feedAddress(m_state.Varos));
    if (m_transport.check(feedAddress(m_state.Varos))) {
        m_display.setShown(Element::ImageAlertHom, false);
        m_display.setShown(Element::ImageHoldFazis, false);
        m_display.setShown(Element::ImageNimbora, false);
        m_display.setText(Element::LabelNimbora, QString());
        ParseWeather(*m_ctx);
    }
    DownloadNapHold(*m_ctx);
}

void RefreshCycle::ChangePlaceAndRefresh(bool hideMoonPhase)
{
    m_display.setText(Element::LabelVaros, m_state.Varos);
    m_display.repaintNow(Element::LabelVaros);
    m_display.setHint(Element::LabelVaros, m_state.Varos);
    TimerPause pause(m_timer);
    m_display.setShown(Element::ImageAlertHom, false);
    if (hideMoonPhase)
        m_display.setShown(Element::ImageHoldFazis, false);
    m_display.setShown(Element::ImageNimbora, false);
    m_display.setText(Element::LabelNimbora, QString());
    DownloadWeather(*m_ctx, feedAddress(m_state.Varos));
    ParseWeather(*m_ctx);
}

void RefreshCycle::OptionKedvencClick(int tag)
{
    if (tag >= 1 && tag <= 4 && !m_state.favorite(tag).isEmpty())
        m_state.Varos = m_state.favorite(tag);
    SaveSettings();
    ChangePlaceAndRefresh(true);
}

void RefreshCycle::LoadSettings()
{
    const QSize size = m_window.size();
    m_state.Theme = DefaultTheme;
    m_state.Transparency = DefaultTransparency;
    m_window.placeAt(QPoint(m_window.position().x(), 0));
    m_window.placeAt(QPoint(m_window.desktopWidth() - size.width(), m_window.position().y()));
    m_state.StartCount = 0;
    m_state.Varos = QString::fromUtf8(DefaultVaros);
    for (int k = 1; k <= 4; ++k)
        m_state.favorite(k).clear();

    ShowSkyCode(*m_ctx, QStringLiteral("0"));

    LoadedSettings loaded;
    if (m_store)
        loaded = loadSettings(*m_store);
    m_state.Varos = loaded.varos;
    if (loaded.windowLeft)
        m_window.placeAt(QPoint(*loaded.windowLeft, m_window.position().y()));
    if (loaded.windowTop)
        m_window.placeAt(QPoint(m_window.position().x(), *loaded.windowTop));
    m_state.StartCount = loaded.startCount;
    m_state.Transparency = loaded.transparency;
    m_state.Theme = loaded.theme;
    for (int k = 1; k <= 4; ++k)
        m_state.favorite(k) = loaded.favorites[k - 1];
    for (const QString &message : std::as_const(loaded.errors))
        reportError(message);

    for (int k = 1; k <= 4; ++k) {
        const QString &name = m_state.favorite(k);
        if (name.isEmpty())
            continue;
        m_menu.setFavoritesMenuEnabled(true);
        m_menu.setFavoriteItemCaption(k, favoriteItemCaptionFor(k, name));
        m_menu.setFavoriteItemVisible(k, true);
    }

    const QPoint at = m_window.position();
    m_window.placeAt(QPoint(repairLeft(at.x(), size.width(), m_window.desktopWidth()), at.y()));
    m_window.placeAt(QPoint(m_window.position().x(),
                            repairTop(m_window.position().y(), size.height(), m_window.workAreaHeight())));
    m_state.Theme = repairTheme(m_state.Theme);

    if (loaded.napHold != NapHoldMenu::Leave)
        m_window.setSunMoonShown(loaded.napHold == NapHoldMenu::Show);

    m_state.StartCount += 1;
    m_display.setText(Element::LabelVaros, m_state.Varos);
    m_display.setHint(Element::LabelVaros, m_state.Varos);
    m_display.repaintNow(Element::LabelVaros);
}

void RefreshCycle::SaveSettings()
{
    if (!m_store)
        return;
    SavedSettings values;
    values.windowLeft = m_window.position().x();
    values.windowTop = m_window.position().y();
    values.transparency = m_state.Transparency;
    values.varos = m_state.Varos;
    values.startCount = m_state.StartCount;
    values.theme = m_state.Theme;
    for (int k = 1; k <= 4; ++k)
        values.favorites[k - 1] = m_state.favorite(k);
    values.napHoldShown = m_window.sunMoonShown();
    saveSettings(*m_store, values);
}

} // namespace nimbora
