#include "refreshcycle.h"

#include "almanac/almanac.h"
#include "common/convert.h"
#include "common/errorreport.h"
#include "common/errors.h"
#include "common/sites.h"
#include "feed/feed.h"
#include "feed/skycodes.h"
#include "feed/warnings.h"
#include "net/debugrun.h"
#include "net/textlines.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QPointer>

namespace nimbora {

namespace {

// A reading that stopped at an error carries the error's message.
class ReadingError : public Error {
public:
    using Error::Error;
};

} // namespace

RefreshCycle::RefreshCycle(WindowHost &window, Clock &clock, Transport &transport, SettingsStore *store)
    : m_window(window)
    , m_clock(clock)
    , m_transport(transport)
    , m_store(store)
    , m_timer(clock, OnlineIntervalMs, true)
{
    connect(&m_timer, &RefreshTimer::timeout, this, [this] { request({Sequence::Tick}); });
}

RefreshCycle::~RefreshCycle() = default;

void RefreshCycle::start() { request({Sequence::Start}); }
void RefreshCycle::refreshNow() { request({Sequence::Refresh}); }
void RefreshCycle::choosePlace(const QString &place) { request({Sequence::PlaceChange, place, 0}); }
void RefreshCycle::chooseFavorite(int k) { request({Sequence::PlaceChange, QString(), k}); }

void RefreshCycle::request(Command command)
{
    if (!m_running) {
        run(command);
        return;
    }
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
    m_sequence = command.sequence;
    step([&] {
        switch (command.sequence) {
        case Sequence::Start: startSequence(); break;
        case Sequence::Tick: tick(); break;
        case Sequence::Refresh: refreshSequence(); break;
        case Sequence::PlaceChange:
            if (command.favorite == 0) {
                m_state.Varos = command.place;
                changePlace(false);
                break;
            }
            if (command.favorite >= 1 && command.favorite <= 4 && !m_state.favorite(command.favorite).isEmpty())
                m_state.Varos = m_state.favorite(command.favorite);
            saveSettings();
            changePlace(true);
            break;
        }
    });
}

void RefreshCycle::step(const std::function<void()> &body)
{
    try {
        body();
        return;
    } catch (const Error &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
    // One broken page must not stop every later refresh.
    finish();
}

void RefreshCycle::finish()
{
    // Switched on at the end, so the next tick comes a full interval after
    // the sequence ends. The start sequence leaves alone the timer it found
    // running, also when it ends early.
    if (m_sequence != Sequence::Start)
        m_timer.setEnabled(true);
    m_running = false;
    if (!m_waiting.isEmpty()) {
        run(m_waiting.takeFirst());
        return;
    }
    emit idle();
}

bool RefreshCycle::shouldReport(Failure failure)
{
    // A command the user gives reports its own failure every time; the
    // timer only the first time since the step last succeeded.
    const bool show = m_sequence != Sequence::Tick || !(m_reported & failure);
    m_reported |= failure;
    return show;
}

// ---------------------------------------------------------------- sequences

void RefreshCycle::startSequence()
{
    m_window.showTrayIcon();
    m_model.setOnline(true);
    for (Element e : {Element::LabelVaros, Element::LabelNimbora, Element::LabelHom, Element::LabelNapkelte,
                      Element::LabelNapnyugta, Element::LabelHoldkelte, Element::LabelHoldnyugta})
        m_model.setText(e, QString());
    for (Element e : TimeLabels)
        m_model.setHint(e, timeLabelHint(e));
    loadSettings();
    m_state.WeatherLines.clear();
    m_state.WeatherUnread = 0;
    downloadWeather([this] {
        saveSettings();
        const bool read = feedReading();
        emit startFeedShown();
        if (!read) {
            finish();
            return;
        }
        m_timer.setEnabled(true);
        almanacStep([this] {
            m_window.showStartCount(m_state.StartCount);
            finish();
        });
    });
}

void RefreshCycle::tick()
{
    m_timer.setEnabled(false);
    almanacStep([this] {
        downloadWeather([this] {
            probe(feedAddress(m_state.Varos), [this](bool reachable) {
                if (reachable)
                    feedReading();
                finish();
            });
        });
    });
}

void RefreshCycle::refreshSequence()
{
    m_timer.setEnabled(false);
    downloadWeather([this] {
        probe(feedAddress(m_state.Varos), [this](bool reachable) {
            if (reachable) {
                m_model.setShown(Element::ImageAlertHom, false);
                m_model.setShown(Element::ImageHoldFazis, false);
                m_model.setShown(Element::ImageNimbora, false);
                m_model.setText(Element::LabelNimbora, QString());
                if (!feedReading()) {
                    finish();
                    return;
                }
            }
            almanacStep([this] { finish(); });
        });
    });
}

void RefreshCycle::changePlace(bool hideMoonPhase)
{
    m_model.setText(Element::LabelVaros, m_state.Varos);
    m_model.setHint(Element::LabelVaros, m_state.Varos);
    m_timer.setEnabled(false);
    m_model.setShown(Element::ImageAlertHom, false);
    if (hideMoonPhase)
        m_model.setShown(Element::ImageHoldFazis, false);
    m_model.setShown(Element::ImageNimbora, false);
    m_model.setText(Element::LabelNimbora, QString());
    downloadWeather([this] {
        feedReading();
        finish();
    });
}

void RefreshCycle::probe(const QString &url, std::function<void(bool)> then)
{
    m_transport.check(url, [self = QPointer(this), then = std::move(then)](bool reachable) {
        if (self)
            self->step([&] { then(reachable); });
    });
}

void RefreshCycle::fetch(const QString &url, std::function<void(const QByteArray &)> then)
{
    m_transport.download(url, [self = QPointer(this), then = std::move(then)](const QByteArray &body) {
        if (self)
            self->step([&] { then(body); });
    });
}

// ---------------------------------------------------------------- the feed

void RefreshCycle::downloadWeather(Next next)
{
    const QString url = feedAddress(m_state.Varos);
    probe(url, [this, url, next = std::move(next)](bool reachable) {
        if (!reachable) {
            goOffline();
            next();
            return;
        }
        m_timer.setInterval(OnlineIntervalMs);
        m_model.setOnline(true);
        fetch(url, [this, url, next](const QByteArray &body) {
            takeFeed(url, body);
            next();
        });
    });
}

void RefreshCycle::goOffline()
{
    if (!m_model.online())
        return;
    m_model.setOnline(false);
    // Off and on again, so the three-minute countdown starts now.
    m_timer.setEnabled(false);
    m_timer.setInterval(OfflineIntervalMs);
    m_timer.setEnabled(true);
    m_model.showBalloon(QStringLiteral("Az ") + portalSiteName()
                            + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat."),
                        OutageBalloonMs);
}

void RefreshCycle::takeFeed(const QString &url, const QByteArray &body)
{
    m_state.WeatherLines = feedLines(body);
    m_state.WeatherUnread = 0;

    if (IsDebugRun()) {
        writeTextDump(QStringLiteral("_debug_nimbora_2.txt"),
                      {QStringLiteral("=== URL === URL === URL === URL === URL ==="), url, QString(),
                       QStringLiteral("=== Lista1 === Lista1 === Lista1 === Lista1 === Lista1 ==="),
                       LinesToText(m_state.WeatherLines)});
        writeRawDump(QStringLiteral("_debug_nimbora_1.txt"), body);
    }

    const QTime now = m_clock.now().time();
    QString stamp = formatLongTime(now.hour(), now.minute(), now.second());
    // Drops the seconds, or an AM/PM designator with its space.
    stamp.chop(3);
    m_model.setText(Element::LabelFrissitve, stamp);
    m_model.setHint(Element::LabelFrissitve, QStringLiteral("Adatok frissítve: ") + stamp);
}

bool RefreshCycle::feedReading()
{
    const FeedReading r = readFeed(m_state.WeatherLines, m_state.WeatherUnread);
    m_state.WeatherUnread = r.rest;

    m_model.setTrayHint(QStringLiteral("Nimbora+"));
    if (r.skyCode)
        showSky(*r.skyCode);
    if (r.temperatureRead)
        m_model.setText(Element::LabelHom, QString());
    if (r.temperature) {
        const QString shown = shownTemperature(*r.temperature);
        m_model.setText(Element::LabelHom, shown);
        m_model.setHint(Element::LabelHom, QStringLiteral("Hőmérséklet: ") + shown);
        m_model.setTrayHint(QStringLiteral("Nimbora+  [") + m_state.Varos + QStringLiteral("]\r") + shown
                            + QStringLiteral("  -  ") + m_model.text(Element::LabelNimbora));
    }
    if (r.celsius) {
        const WarningBand band = warningBandFor(*r.celsius);
        if (band.pictureIndex >= 0) {
            m_model.setPicture(Element::ImageAlertHom, {Collection::PngCollectionAlert, band.pictureIndex});
            m_model.setShown(Element::ImageAlertHom, true);
            m_model.setHint(Element::ImageAlertHom, band.hint);
        } else {
            // The picture stays; it is only hidden.
            m_model.setShown(Element::ImageAlertHom, false);
            m_model.setHint(Element::ImageAlertHom, QString());
        }
    }

    if (r.failed != FeedReading::Failed::Nothing) {
        if (shouldReport(FeedUnreadable))
            reportError(r.failure);
        return false;
    }
    m_reported &= ~FeedUnreadable;
    return true;
}

void RefreshCycle::showSky(int code)
{
    const SkyLook look = skyLook(code, m_state.Theme);
    m_model.setPicture(Element::ImageNimbora, look.picture);
    m_model.setHint(Element::ImageNimbora, look.hint);
    m_model.setShown(Element::ImageNimbora, true);
    m_model.setText(Element::LabelNimbora, look.description);
    m_model.setHint(Element::LabelNimbora, look.description);
}

// ---------------------------------------------------------------- the almanac

void RefreshCycle::almanacStep(Next next)
{
    m_state.Today = m_clock.now().date();
    m_state.TodayMonth = quint16(m_state.Today.month());
    m_state.TodayDay = quint16(m_state.Today.day());

    const QString address = almanacAddress(m_state.TodayMonth);
    probe(address, [this, address, next = std::move(next)](bool reachable) {
        if (!reachable) {
            if (shouldReport(AlmanacUnreachable))
                m_model.showMessage(QStringLiteral("A ") + serviceSiteName() + QStringLiteral(" oldal nem elérhető."));
            next();
            return;
        }
        fetch(address, [this, address, next](const QByteArray &body) {
            try {
                takeAlmanac(address, body);
                m_reported &= ~(AlmanacUnreachable | AlmanacUnreadable);
            } catch (const Error &e) {
                if (shouldReport(AlmanacUnreadable))
                    reportError(e.message());
            }
            next();
        });
    });
}

void RefreshCycle::takeAlmanac(const QString &address, const QByteArray &body)
{
    const QDate today = m_state.Today;
    if (IsDebugRun()) {
        // The dump shows the page's every line.
        const LineList lines = almanacLines(body);
        writeTextDump(QStringLiteral("_debug_nap_hold_2_.txt"),
                      {QStringLiteral("=== URL === URL === URL === URL === URL ==="), address, QString(),
                       QStringLiteral("=== MAI NAP === MAI NAP === MAI NAP === MAI NAP === MAI NAP ==="),
                       QString::number(m_state.TodayDay), QString(),
                       QStringLiteral("=== ListaNapHold === ListaNapHold=== ListaNapHold === "
                                      "ListaNapHold === ListaNapHold ==="),
                       LinesToText(lines)});
        writeRawDump(QStringLiteral("_debug_nap_hold_1_.txt"), body);
    }

    const AlmanacReading r = readAlmanac(body, today);
    m_model.setShown(Element::ImageHoldFazis, false);
    if (r.phaseShown) {
        if (r.phasePicture) {
            m_model.setPicture(Element::ImageHoldFazis, {Collection::PngCollectionHold, *r.phasePicture});
            m_model.setHint(Element::ImageHoldFazis, r.phaseHint);
        }
        // An unknown phase shows whatever picture the image had before.
        m_model.setShown(Element::ImageHoldFazis, true);
    }
    const auto showTimes = [this](const RiseAndSet &t, Element first, const char *firstHint, Element second,
                                  const char *secondHint) {
        m_model.setText(first, t.rise);
        m_model.setHint(first, QString::fromUtf8(firstHint) + t.rise);
        m_model.setText(second, t.set);
        m_model.setHint(second, QString::fromUtf8(secondHint) + t.set);
    };
    if (r.sun)
        showTimes(*r.sun, Element::LabelNapkelte, "A napkelte időpontja: ", Element::LabelNapnyugta,
                  "A napnyugta időpontja: ");
    if (r.moon)
        showTimes(*r.moon, Element::LabelHoldkelte, "A holdkelte időpontja: ", Element::LabelHoldnyugta,
                  "A holdnyugta időpontja: ");
    if (!r.failure.isEmpty())
        throw ReadingError(r.failure);
}

// ---------------------------------------------------------------- settings

void RefreshCycle::loadSettings()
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

    showSky(0);

    LoadedSettings loaded;
    if (m_store)
        loaded = nimbora::loadSettings(*m_store);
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

    const QPoint at = m_window.position();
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
        m_model.setSunMoonShown(loaded.napHold == NapHoldMenu::Show);

    m_state.StartCount = nextStartCount(m_state.StartCount);
    m_model.setText(Element::LabelVaros, m_state.Varos);
    m_model.setHint(Element::LabelVaros, m_state.Varos);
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
    values.napHoldShown = m_model.sunMoonShown();
    if (nimbora::saveSettings(*m_store, values)) {
        m_saveFailing = false;
        // What the save had to leave out of the file, once.
        if (const QString notice = saveNotice(*m_store); !notice.isEmpty())
            reportError(notice);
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
