#include "refreshcycle.h"

#include "almanac/almanac.h"
#include "common/context.h"
#include "common/errorreport.h"
#include "common/errors.h"
#include "feed/feed.h"
#include "feed/skycodes.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

namespace nimbora {

namespace {

// Switches the refresh timer off for a sequence and on again at its end,
// also when the sequence ends early: one broken page must not stop every
// later refresh. The reports do not block, so the countdown starts when
// the sequence really ends.
class TimerPause {
public:
    explicit TimerPause(RefreshTimer &timer)
        : m_timer(timer)
    {
        m_timer.setEnabled(false);
    }
    ~TimerPause() { m_timer.setEnabled(true); }
    TimerPause(const TimerPause &) = delete;
    TimerPause &operator=(const TimerPause &) = delete;

private:
    RefreshTimer &m_timer;
};

} // namespace

// The display as the fetches and readings see it: the almanac's box goes
// through the cycle's rule of saying a repeated failure once.
class RefreshCycle::ReportGate : public Display {
public:
    ReportGate(RefreshCycle &cycle, Display &display)
        : m_cycle(cycle)
        , m_d(display)
    {
    }

    QString text(Element e) const override { return m_d.text(e); }
    void setText(Element e, const QString &t) override { m_d.setText(e, t); }
    QString hint(Element e) const override { return m_d.hint(e); }
    void setHint(Element e, const QString &h) override { m_d.setHint(e, h); }
    bool isShown(Element e) const override { return m_d.isShown(e); }
    void setShown(Element e, bool s) override { m_d.setShown(e, s); }
    PictureRef picture(Element e) const override { return m_d.picture(e); }
    void setPicture(Element e, PictureRef p) override { m_d.setPicture(e, p); }
    void repaintNow(Element e) override { m_d.repaintNow(e); }
    QString trayHint() const override { return m_d.trayHint(); }
    void setTrayHint(const QString &h) override { m_d.setTrayHint(h); }
    int trayTag() const override { return m_d.trayTag(); }
    void setTrayTag(int tag) override { m_d.setTrayTag(tag); }
    void showBalloon(const QString &text, int timeoutMs) override { m_d.showBalloon(text, timeoutMs); }
    void showMessage(const QString &text) override
    {
        // Only the almanac's probe shows a box from inside a step.
        m_cycle.m_almanacUnreachableNow = true;
        if (m_cycle.shouldReport(AlmanacUnreachable))
            m_d.showMessage(text);
    }

private:
    RefreshCycle &m_cycle;
    Display &m_d;
};

RefreshCycle::RefreshCycle(Display &display, WindowHost &window, FavoritesMenu &menu, Clock &clock,
                           Transport &transport, SettingsStore *store)
    : m_display(display)
    , m_window(window)
    , m_menu(menu)
    , m_transport(transport)
    , m_store(store)
    , m_timer(clock, OnlineIntervalMs, true)
    , m_gate(std::make_unique<ReportGate>(*this, display))
    , m_ctx(std::make_unique<Context>(Context{m_state, *m_gate, m_timer, clock, transport}))
{
    QObject::connect(&m_timer, &RefreshTimer::timeout, [this] {
        m_inTimerTick = true;
        guarded([this] { TimerMainTimer(); });
        m_inTimerTick = false;
    });
}

bool RefreshCycle::shouldReport(Failure failure)
{
    // A command the user gives reports its own failure every time; the
    // timer only the first time since the step last succeeded.
    const bool show = !m_inTimerTick || !(m_reported & failure);
    m_reported |= failure;
    return show;
}

void RefreshCycle::almanacStep()
{
    m_almanacUnreachableNow = false;
    try {
        DownloadNapHold(*m_ctx);
    } catch (const Error &e) {
        if (shouldReport(AlmanacUnreadable))
            reportError(e.message());
        return;
    } catch (const std::exception &e) {
        if (shouldReport(AlmanacUnreadable))
            reportError(QString::fromLocal8Bit(e.what()));
        return;
    }
    if (!m_almanacUnreachableNow)
        m_reported &= ~(AlmanacUnreachable | AlmanacUnreadable);
}

bool RefreshCycle::feedReading()
{
    try {
        ParseWeather(*m_ctx);
    } catch (const Error &e) {
        if (shouldReport(FeedUnreadable))
            reportError(e.message());
        return false;
    }
    m_reported &= ~FeedUnreadable;
    return true;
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
    if (!feedReading())
        return;
    m_timer.setEnabled(true);
    almanacStep();
    m_window.showStartCount(m_state.StartCount);
}

void RefreshCycle::TimerMainTimer()
{
    TimerPause pause(m_timer);
    almanacStep();
    DownloadWeather(*m_ctx, feedAddress(m_state.Varos));
    if (m_transport.check(feedAddress(m_state.Varos)))
        feedReading();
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
        if (!feedReading())
            return;
    }
    almanacStep();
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
    feedReading();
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
    if (!loaded.errors.isEmpty())
        reportError(loadReport(loaded));

    for (int k = 1; k <= 4; ++k) {
        if (!m_state.favorite(k).isEmpty())
            showFavorite(m_menu, k, m_state.favorite(k));
    }

    const QPoint at = m_window.position();
    m_window.placeAt(QPoint(repairLeft(at.x(), size.width(), m_window.desktopWidth()), at.y()));
    m_window.placeAt(
        QPoint(m_window.position().x(), repairTop(m_window.position().y(), size.height(), m_window.workAreaHeight())));
    // The rules above know one desktop width and one work-area height; on
    // monitors of different sizes they can leave the widget where no
    // monitor shows it.
    const QPoint shown = repairOffMonitors(m_window.position(), size, m_window.monitors(), m_window.primaryWorkArea());
    if (shown != m_window.position())
        m_window.placeAt(shown);
    m_state.Theme = repairTheme(m_state.Theme);

    if (loaded.napHold != NapHoldMenu::Leave)
        m_window.setSunMoonShown(loaded.napHold == NapHoldMenu::Show);

    m_state.StartCount = nextStartCount(m_state.StartCount);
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
    if (saveSettings(*m_store, values)) {
        m_saveFailing = false;
        return;
    }
    // Every release of the mouse button saves: a store that stays unwritable
    // is said once, and again only after a save has worked in between.
    if (m_saveFailing)
        return;
    m_saveFailing = true;
    reportError(saveFailureMessage(m_store->filePath()));
}

} // namespace nimbora
