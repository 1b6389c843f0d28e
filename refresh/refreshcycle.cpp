/*
 * Runs the widget's refresh as fixed lists of steps: each command (start, timer tick, refresh,
 * place change) picks a list that advance walks, pausing at every probe or download until the
 * transport's callback resumes it through answered. One sequence runs at a time; commands arriving
 * meanwhile wait in a queue, one per kind. Results go into m_state and, through changeReading,
 * into m_reading, which emits changed only on a real difference. Failures go out through tell,
 * with shouldReport keeping the timer from repeating them.
 */
#include "refreshcycle.h"

#include "almanac/almanac.h"
#include "common/sites.h"
#include "feed/feed.h"
#include "net/debugrun.h"
#include "net/textlines.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QPointer>

namespace nimbora {

RefreshCycle::RefreshCycle(WindowHost &window, Clock &clock, Transport &transport, SettingsStore *store)
    : m_window(window)
    , m_clock(clock)
    , m_transport(transport)
    , m_store(store)
    , m_timer(clock, OnlineIntervalMs, true)
{
    // A tick goes through request like any command, so one arriving while a sequence runs waits in
    // the queue.
    connect(&m_timer, &RefreshTimer::timeout, this, &RefreshCycle::tick);
}

RefreshCycle::~RefreshCycle() = default;

void RefreshCycle::start() { request({Sequence::Start}); }
void RefreshCycle::tick() { request({Sequence::Tick}); }
void RefreshCycle::refreshNow() { request({Sequence::Refresh}); }
// Favorite 0 marks a place from the dialog; chooseFavorite sends an empty place and the
// favourite's number for TakePlace to resolve.
void RefreshCycle::choosePlace(const QString &place) { request({Sequence::PlaceChange, place, 0}); }
void RefreshCycle::chooseFavorite(int k) { request({Sequence::PlaceChange, QString(), k}); }

void RefreshCycle::setSunMoonShown(bool shown)
{
    if (m_state.sunMoonShown == shown)
        return;
    m_state.sunMoonShown = shown;
    emit changed();
}

void RefreshCycle::request(Command command)
{
    if (!m_running) {
        run(command);
        return;
    }
    // Matching is by sequence alone: a favourite waiting behind a running tick is replaced by a
    // later dialog place, and a second refresh request adds nothing but keeps the first one's
    // position.
    for (Command &waiting : m_waiting) {
        if (waiting.sequence != command.sequence)
            continue;
        // The newest place wins; any other command waits once.
        waiting = command;
        return;
    }
    m_waiting.append(command);
}

void RefreshCycle::run(const Command &command)
{
    m_running = true;
    m_command = command;
    m_next = 0;
    // Cleared for each run so no result of the previous sequence steers this one; with
    // m_feedReachableAgain false, for example, nothing is read until ProbeFeedAgain answers yes.
    m_feedReachable = m_feedReachableAgain = m_almanacReachable = m_feedFailed = false;
    switch (command.sequence) {
    case Sequence::Start:
        // EndIfFeedFailed comes after AnnounceStart, so a start whose first feed reading fails
        // still announces it but skips TimerOn, the month page and the start count.
        m_steps = {Step::StartFace,    Step::LoadSettings, Step::ForgetFeed,    Step::ProbeFeed,       Step::FetchFeed,
                   Step::SaveSettings, Step::ReadFeed,     Step::AnnounceStart, Step::EndIfFeedFailed, Step::TimerOn,
                   Step::ProbeAlmanac, Step::FetchAlmanac, Step::ShowStartCount};
        break;
    case Sequence::Tick:
        // A tick reads the month page first and reads the feed only when the second probe answers
        // yes.
        m_steps = {Step::TimerOff,  Step::ProbeAlmanac,   Step::FetchAlmanac,   Step::ProbeFeed,
                   Step::FetchFeed, Step::ProbeFeedAgain, Step::ReadIfReachable};
        break;
    case Sequence::Refresh:
        // A refresh hides the sky and warning only when the feed answers the second probe, and a
        // failed feed reading skips the month page.
        m_steps = {Step::TimerOff,        Step::ProbeFeed,       Step::FetchFeed,
                   Step::ProbeFeedAgain,  Step::HideIfReachable, Step::ReadIfReachable,
                   Step::EndIfFeedFailed, Step::ProbeAlmanac,    Step::FetchAlmanac};
        break;
    case Sequence::PlaceChange:
        // A favourite is saved at once and hides the moon's phase too; the
        // dialog's place waits for the next save and leaves the moon alone.
        if (command.favorite == 0)
            m_steps = {Step::TakePlace, Step::NamePlace, Step::TimerOff, Step::HideForPlace,
                       Step::ProbeFeed, Step::FetchFeed, Step::ReadFeed};
        else
            m_steps = {Step::TakePlace,       Step::SaveSettings, Step::NamePlace, Step::TimerOff,
                       Step::HideForFavorite, Step::ProbeFeed,    Step::FetchFeed, Step::ReadFeed};
        break;
    }
    advance();
}

void RefreshCycle::advance()
{
    // m_next moves past a step before the step runs, so after a Wait the transport's answer
    // resumes at the step that follows.
    while (m_next < m_steps.size()) {
        switch (runStep(m_steps.at(m_next++))) {
        case Outcome::Next: continue;
        case Outcome::Wait: return;
        case Outcome::End: break;
        }
        break;
    }
    finish();
}

void RefreshCycle::answered(const std::function<Outcome()> &handler)
{
    // The answer's handler can end the sequence itself; otherwise the remaining steps run from
    // m_next.
    if (handler() == Outcome::End) {
        finish();
        return;
    }
    advance();
}

void RefreshCycle::finish()
{
    // Switched on at the end, so the next tick comes a full interval after
    // the sequence ends. The start sequence leaves alone the timer it found
    // running, also when it ends early.
    if (m_command.sequence != Sequence::Start)
        m_timer.setEnabled(true);
    m_running = false;
    m_steps.clear();
    // Queued commands run in the order they first arrived, and idle is emitted only once the queue
    // is empty.
    if (!m_waiting.isEmpty()) {
        run(m_waiting.takeFirst());
        return;
    }
    emit idle();
}

RefreshCycle::Outcome RefreshCycle::runStep(Step step)
{
    switch (step) {
    case Step::StartFace:
        m_window.showTrayIcon();
        m_state.online = true;
        // Only the place, the temperature and the sun and moon times are cleared; the sky, the
        // last temperature and the phase stay as they were.
        changeReading([](Reading &r) {
            r.place.clear();
            r.temperature.reset();
            r.sun.reset();
            r.moon.reset();
        });
        return Outcome::Next;
    case Step::LoadSettings: loadSettings(); return Outcome::Next;
    case Step::ForgetFeed:
        m_state.WeatherLines.clear();
        m_state.WeatherUnread = 0;
        return Outcome::Next;
    case Step::TakePlace:
        // A favourite outside 1 to 4, or one left empty, keeps the current place, and the sequence
        // still saves, hides and fetches for it.
        if (m_command.favorite == 0)
            m_state.Varos = m_command.place;
        else if (m_command.favorite >= 1 && m_command.favorite <= 4 && !m_state.favorite(m_command.favorite).isEmpty())
            m_state.Varos = m_state.favorite(m_command.favorite);
        return Outcome::Next;
    case Step::SaveSettings: saveSettings(); return Outcome::Next;
    case Step::NamePlace: changeReading([this](Reading &r) { r.place = m_state.Varos; }); return Outcome::Next;
    case Step::TimerOff: m_timer.setEnabled(false); return Outcome::Next;
    case Step::TimerOn: m_timer.setEnabled(true); return Outcome::Next;
    case Step::HideForPlace:
    case Step::HideForFavorite:
        changeReading([step](Reading &r) { hideUntilRead(r, step == Step::HideForFavorite); });
        return Outcome::Next;
    case Step::ProbeFeed: {
        // The address probed is handed to feedProbed, which keeps it as m_feedUrl for FetchFeed to
        // download.
        const QString url = feedAddress(m_state.Varos);
        probe(url, [this, url](bool reachable) { return feedProbed(url, reachable); });
        return Outcome::Wait;
    }
    case Step::FetchFeed:
        // With the probe failed no download is made, and the read that follows uses the lines
        // already held, which at start ForgetFeed has emptied.
        if (!m_feedReachable)
            return Outcome::Next;
        fetch(m_feedUrl, [this](const QByteArray &body) { return feedFetched(m_feedUrl, body); });
        return Outcome::Wait;
    case Step::ReadFeed: m_feedFailed = !readFeedLines(); return Outcome::Next;
    case Step::ProbeFeedAgain:
        // The address is built afresh.
        probe(feedAddress(m_state.Varos), [this](bool reachable) {
            // Unlike feedProbed, this answer changes neither the online state nor the timer; it
            // only gates HideIfReachable and ReadIfReachable.
            m_feedReachableAgain = reachable;
            return Outcome::Next;
        });
        return Outcome::Wait;
    case Step::HideIfReachable:
        if (m_feedReachableAgain)
            changeReading([](Reading &r) { hideUntilRead(r, true); });
        return Outcome::Next;
    case Step::ReadIfReachable:
        if (m_feedReachableAgain)
            m_feedFailed = !readFeedLines();
        return Outcome::Next;
    case Step::AnnounceStart: emit startFeedShown(); return Outcome::Next;
    case Step::EndIfFeedFailed: return m_feedFailed ? Outcome::End : Outcome::Next;
    case Step::ProbeAlmanac: {
        // The date is fixed here and kept in m_state.Today, so almanacFetched reads the page for
        // the same day whose month built the address.
        m_state.Today = m_clock.now().date();
        m_state.TodayMonth = quint16(m_state.Today.month());
        m_state.TodayDay = quint16(m_state.Today.day());
        m_almanacUrl = almanacAddress(m_state.TodayMonth);
        probe(m_almanacUrl, [this](bool reachable) {
            m_almanacReachable = reachable;
            // The bit set here is cleared only by a month page read in full.
            if (!reachable && shouldReport(AlmanacUnreachable))
                tell(MonthPageUnreachable());
            return Outcome::Next;
        });
        return Outcome::Wait;
    }
    case Step::FetchAlmanac:
        if (!m_almanacReachable)
            return Outcome::Next;
        fetch(m_almanacUrl, [this](const QByteArray &body) { return almanacFetched(m_almanacUrl, body); });
        return Outcome::Wait;
    case Step::ShowStartCount: m_window.showStartCount(m_state.StartCount); return Outcome::Next;
    }
    return Outcome::Next;
}

bool RefreshCycle::shouldReport(Failure failure)
{
    // A command the user gives reports its own failure every time; the
    // timer only the first time since the step last succeeded.
    const bool show = m_command.sequence != Sequence::Tick || !(m_reported & failure);
    // A tick whose month-page probe fails twice tells only the first time; a refresh failing the
    // same way tells every time and still sets the bit, so the ticks after it stay silent.
    m_reported |= failure;
    return show;
}

void RefreshCycle::changeReading(const std::function<void(Reading &)> &change)
{
    // The whole reading is compared before and after, so one change call emits changed at most
    // once however many fields it sets.
    const Reading before = m_reading;
    change(m_reading);
    if (!(m_reading == before))
        emit changed();
}

void RefreshCycle::probe(const QString &url, std::function<Outcome(bool)> then)
{
    // The QPointer drops an answer that comes after the cycle is destroyed; the handler runs
    // inside answered, while the captured answer still exists.
    m_transport.check(url, [self = QPointer(this), then = std::move(then)](bool reachable) {
        if (self)
            self->answered([&] { return then(reachable); });
    });
}

void RefreshCycle::fetch(const QString &url, std::function<Outcome(const QByteArray &)> then)
{
    m_transport.download(url, [self = QPointer(this), then = std::move(then)](const QByteArray &body) {
        if (self)
            self->answered([&] { return then(body); });
    });
}

// ---------------------------------------------------------------- the feed

RefreshCycle::Outcome RefreshCycle::feedProbed(const QString &url, bool reachable)
{
    m_feedReachable = reachable;
    m_feedUrl = url;
    if (!reachable) {
        goOffline();
        return Outcome::Next;
    }
    // A feed that answers again restores the online interval and state; the timer itself is not
    // restarted here.
    m_timer.setInterval(OnlineIntervalMs);
    m_state.online = true;
    return Outcome::Next;
}

void RefreshCycle::goOffline()
{
    // Only the change from online to offline tells FeedUnreachable, so an outage is told once
    // however many probes fail during it.
    if (!m_state.online)
        return;
    m_state.online = false;
    // Off and on again, so the three-minute countdown starts now.
    m_timer.setEnabled(false);
    m_timer.setInterval(OfflineIntervalMs);
    m_timer.setEnabled(true);
    tell(FeedUnreachable());
}

RefreshCycle::Outcome RefreshCycle::feedFetched(const QString &url, const QByteArray &body)
{
    // A new body replaces the lines, and the read position goes back to the first one.
    m_state.WeatherLines = feedLines(body);
    m_state.WeatherUnread = 0;

    if (IsDebugRun()) {
        std::optional<DumpFailure> failed = writeTextDump(
            QStringLiteral("_debug_nimbora_2.txt"),
            {QStringLiteral("=== URL === URL === URL === URL === URL ==="), url, QString(),
             QStringLiteral("=== Lista1 === Lista1 === Lista1 === Lista1 === Lista1 ==="),
             LinesToText(m_state.WeatherLines)});
        // The raw dump is written only when the text dump was, so at most one DumpFailure is told
        // per download.
        if (!failed)
            failed = writeRawDump(QStringLiteral("_debug_nimbora_1.txt"), body);
        // The sequence ends there, the refresh time unchanged.
        if (failed) {
            tell(DumpNotWritten{*failed});
            return Outcome::End;
        }
    }

    // The time is the download's, set before the feed is read, so it changes even when the reading
    // that follows fails.
    const QTime now = m_clock.now().time();
    changeReading([now](Reading &r) { r.refreshed = now; });
    return Outcome::Next;
}

bool RefreshCycle::readFeedLines()
{
    // Reading starts at WeatherUnread and stores conditions.rest back, so a later read of the same
    // lines goes on from where this one stopped.
    const Conditions conditions = readFeed(m_state.WeatherLines, m_state.WeatherUnread);
    m_state.WeatherUnread = conditions.rest;
    std::optional<Notice> failure;
    changeReading([&](Reading &r) { failure = takeConditions(r, conditions, m_state.Varos, m_state.Theme); });
    if (failure) {
        if (shouldReport(FeedUnreadableFailure))
            tell(*failure);
        return false;
    }
    // Only the unreadable bit is cleared; an unreachable feed is told through goOffline instead.
    m_reported &= ~FeedUnreadableFailure;
    return true;
}

// ---------------------------------------------------------------- the almanac

RefreshCycle::Outcome RefreshCycle::almanacFetched(const QString &address, const QByteArray &body)
{
    if (IsDebugRun()) {
        // The dump shows the page's every line.
        std::optional<DumpFailure> failed = writeTextDump(
            QStringLiteral("_debug_nap_hold_2_.txt"),
            {QStringLiteral("=== URL === URL === URL === URL === URL ==="), address, QString(),
             QStringLiteral("=== MAI NAP === MAI NAP === MAI NAP === MAI NAP === MAI NAP ==="),
             QString::number(m_state.TodayDay), QString(),
             QStringLiteral("=== ListaNapHold === ListaNapHold=== ListaNapHold === ListaNapHold === ListaNapHold ==="),
             LinesToText(almanacLines(body))});
        if (!failed)
            failed = writeRawDump(QStringLiteral("_debug_nap_hold_1_.txt"), body);
        // The page is then not read; the sequence goes on.
        if (failed) {
            // A dump failure counts as an unreadable page, and the reading keeps the times it had.
            if (shouldReport(AlmanacUnreadable))
                tell(DumpNotWritten{*failed});
            return Outcome::Next;
        }
    }

    const SunAndMoon sunAndMoon = readAlmanac(body, m_state.Today);
    std::optional<Notice> failure;
    changeReading([&](Reading &r) { failure = takeSunAndMoon(r, sunAndMoon); });
    if (failure) {
        if (shouldReport(AlmanacUnreadable))
            tell(*failure);
        return Outcome::Next;
    }
    // A page read in full clears both month-page bits, so the next failure is told again even by a
    // tick.
    m_reported &= ~(AlmanacUnreachable | AlmanacUnreadable);
    return Outcome::Next;
}

// ---------------------------------------------------------------- settings

void RefreshCycle::loadSettings()
{
    const QSize size = m_window.size();
    // Defaults first: moving the window to the top edge and then against the right edge puts it in
    // the top right corner, e.g. at x 1720 for a 200-pixel widget on a 1920-pixel desktop.
    m_state.Theme = DefaultTheme;
    m_state.Transparency = DefaultTransparency;
    m_window.placeAt(QPoint(m_window.position().x(), 0));
    m_window.placeAt(QPoint(m_window.desktopWidth() - size.width(), m_window.position().y()));
    m_state.StartCount = 0;
    m_state.Varos = QString::fromUtf8(DefaultVaros);
    for (int k = 1; k <= 4; ++k)
        m_state.favorite(k).clear();

    // The placeholder sky until the feed is read.
    changeReading([this](Reading &r) {
        // The theme here is still DefaultTheme; the loaded theme reaches the sky only with the
        // next sky code read.
        r.sky = SkyShown{0, m_state.Theme};
        r.skyHidden = false;
    });

    LoadedSettings loaded;
    // Without a store, the values below come from a default-constructed LoadedSettings, the place
    // included, which replaces DefaultVaros.
    if (m_store)
        loaded = nimbora::loadSettings(*m_store);
    m_state.Varos = loaded.varos;
    // A stored coordinate moves only its own axis, so one not stored keeps the top-right default.
    if (loaded.windowLeft)
        m_window.placeAt(QPoint(*loaded.windowLeft, m_window.position().y()));
    if (loaded.windowTop)
        m_window.placeAt(QPoint(m_window.position().x(), *loaded.windowTop));
    m_state.StartCount = loaded.startCount;
    m_state.Transparency = loaded.transparency;
    m_state.Theme = loaded.theme;
    for (int k = 1; k <= 4; ++k)
        m_state.favorite(k) = loaded.favorites[k - 1];
    // A load with errors is reported and goes on with the values it holds.
    if (!loaded.errors.isEmpty())
        tell(SettingsProblem{loadReport(loaded)});

    const QPoint at = m_window.position();
    // The left edge is checked against the desktop width and the top against the bottom of the
    // primary work area before the monitor check below.
    m_window.placeAt(QPoint(repairLeft(at.x(), size.width(), m_window.desktopWidth()), at.y()));
    const QRect workArea = m_window.primaryWorkArea();
    m_window.placeAt(QPoint(m_window.position().x(),
                            repairTop(m_window.position().y(), size.height(), workArea.y() + workArea.height())));
    // The rules above know one desktop width and one work-area height; on
    // monitors of different sizes they can leave the widget where no
    // monitor shows it.
    const QPoint shown = repairOffMonitors(m_window.position(), size, m_window.monitors(), m_window.primaryWorkArea());
    if (shown != m_window.position())
        m_window.placeAt(shown);
    m_state.Theme = repairTheme(m_state.Theme);

    if (loaded.napHold != NapHoldMenu::Leave)
        setSunMoonShown(loaded.napHold == NapHoldMenu::Show);

    // The count is advanced on every load; the start sequence's SaveSettings writes it back after
    // the first download, and ShowStartCount shows it at the end.
    m_state.StartCount = nextStartCount(m_state.StartCount);
    changeReading([this](Reading &r) { r.place = m_state.Varos; });
}

void RefreshCycle::saveSettings()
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
    values.napHoldShown = m_state.sunMoonShown;
    if (nimbora::saveSettings(*m_store, values)) {
        // A working save clears the flag, so the next failing save is told again.
        m_saveFailing = false;
        // What the save had to leave out of the file, once.
        if (const QString notice = saveNotice(*m_store); !notice.isEmpty())
            tell(SettingsProblem{notice});
        return;
    }
    // Every release of the mouse button saves: a store that stays unwritable
    // is said once, and again only after a save has worked in between.
    if (m_saveFailing)
        return;
    m_saveFailing = true;
    tell(SettingsProblem{saveFailureMessage(m_store->filePath())});
}

} // namespace nimbora
