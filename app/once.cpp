#include "once.h"

#include "almanac/almanac.h"
#include "common/clock.h"
#include "common/convert.h"
#include "common/display.h"
#include "common/sites.h"
#include "feed/feed.h"
#include "feed/skycodes.h"
#include "feed/warnings.h"
#include "net/http.h"
#include "places/catalogue.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace nimbora;

namespace {

enum class Format { Text, Json, Waybar };

struct OnceOptions {
    std::optional<QString> place;
    Format format = Format::Text;
};

const char *const Usage = "Usage: nimbora --once [--place NAME] [--format text|json|waybar]\n";

void say(const QString &line) { std::fprintf(stderr, "Nimbora+: %s\n", line.toUtf8().constData()); }

// nullopt (and a line on standard error) for arguments that do not parse.
std::optional<OnceOptions> parseArguments(int argc, char *argv[])
{
    OnceOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--once"))
            continue;
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype equals = argument.indexOf(u'='); argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.first(equals);
            value = argument.sliced(equals + 1);
        }
        if (name != QLatin1String("--place") && name != QLatin1String("--format")) {
            say(QStringLiteral("unknown argument \"%1\" with --once").arg(argument));
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= argc) {
                say(QStringLiteral("%1 needs a value").arg(name));
                return std::nullopt;
            }
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (name == QLatin1String("--place")) {
            options.place = *value;
        } else if (*value == QLatin1String("text")) {
            options.format = Format::Text;
        } else if (*value == QLatin1String("json")) {
            options.format = Format::Json;
        } else if (*value == QLatin1String("waybar")) {
            options.format = Format::Waybar;
        } else {
            say(QStringLiteral("unknown format \"%1\" (text, json or waybar)").arg(*value));
            return std::nullopt;
        }
    }
    return options;
}

// The place as the place list takes a typed name: equal to a catalogue
// entry, letter case ignored, and then in the catalogue's spelling.
std::optional<QString> catalogueSpelling(const QString &typed)
{
    const QStringList catalogue = settlementCatalogue();
    if (const int found = firstEntryEqualTo(catalogue, typed); found >= 0)
        return catalogue.at(found);
    const QStringList closest = closestEntries(catalogue, typed, 5);
    say(QStringLiteral("unknown place \"%1\"; the closest in the list: %2")
            .arg(typed, closest.join(QStringLiteral(", "))));
    return std::nullopt;
}

// What one reading found, in the texts the widget shows them in.
struct Reading {
    QString place;
    std::optional<QString> temperature; // "5 ˙C"
    std::optional<double> celsius;
    std::optional<int> skyCode;
    QString sky;
    WarningBand band{-1, QString()};
    QString moonPhase;
    std::optional<RiseAndSet> sun;
    std::optional<RiseAndSet> moon;
    QString stamp;
    QStringList failedSources; // "feed", "almanac"
    QStringList failures;      // what the widget would have said of each
};

// The widget's hints break their lines with a CR; a status bar wants LF.
QString withLineFeeds(QString text) { return text.replace(u'\r', u'\n'); }

void readFeedInto(Reading &reading, const Clock &clock)
{
    const QString url = feedAddress(reading.place);
    const QString outage = QStringLiteral("Az ") + portalSiteName()
                         + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat.");
    if (!CheckUrl(url)) {
        reading.failedSources.append(QStringLiteral("feed"));
        reading.failures.append(outage);
        return;
    }
    const QByteArray body = DownloadUrl(url);
    const QTime now = clock.now().time();
    reading.stamp = formatLongTime(now.hour(), now.minute(), now.second());
    // Without the seconds (or an AM/PM designator with its space), as the widget shows it.
    reading.stamp.chop(3);

    const FeedReading r = readFeed(body);
    if (r.skyCode) {
        reading.skyCode = r.skyCode;
        reading.sky = skyLook(*r.skyCode, DefaultTheme).description;
    }
    if (r.temperature)
        reading.temperature = shownTemperature(*r.temperature);
    if (r.celsius) {
        reading.celsius = r.celsius;
        reading.band = warningBandFor(*r.celsius);
    }
    // The widget shows an answer without a temperature as an empty label;
    // here it is a source that could not be read, for the bar to tell.
    if (r.failed != FeedReading::Failed::Nothing || !r.temperature) {
        reading.failedSources.append(QStringLiteral("feed"));
        reading.failures.append(r.failed != FeedReading::Failed::Nothing ? r.failure : outage);
    }
}

void readAlmanacInto(Reading &reading, const Clock &clock)
{
    const QDate today = clock.now().date();
    const QString address = almanacAddress(today.month());
    if (!CheckUrl(address)) {
        reading.failedSources.append(QStringLiteral("almanac"));
        reading.failures.append(QStringLiteral("A ") + serviceSiteName() + QStringLiteral(" oldal nem elérhető."));
        return;
    }
    const AlmanacReading r = readAlmanac(DownloadUrl(address), today);
    // An unknown phase keeps the widget's earlier picture; a single reading
    // has none, so it says nothing of the phase.
    if (r.phaseShown && r.phasePicture)
        reading.moonPhase = r.phaseHint;
    reading.sun = r.sun;
    reading.moon = r.moon;
    if (!r.failure.isEmpty()) {
        reading.failedSources.append(QStringLiteral("almanac"));
        reading.failures.append(r.failure);
    }
}

QString textLine(const Reading &r)
{
    QStringList parts{r.place};
    if (r.temperature)
        parts.append(*r.temperature);
    if (!r.sky.isEmpty())
        parts.append(r.sky);
    return parts.join(u' ');
}

QString warningClass(const Reading &r)
{
    switch (r.band.kind) {
    case WarningBand::Kind::Cold: return QStringLiteral("cold");
    case WarningBand::Kind::Hot: return QStringLiteral("hot");
    case WarningBand::Kind::None: break;
    }
    return QString();
}

QJsonValue orNull(const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QJsonDocument jsonReading(const Reading &r)
{
    QJsonObject o;
    o.insert(QStringLiteral("place"), r.place);
    o.insert(QStringLiteral("temperature"), r.temperature ? QJsonValue(*r.temperature) : QJsonValue());
    o.insert(QStringLiteral("celsius"), r.celsius ? QJsonValue(*r.celsius) : QJsonValue());
    o.insert(QStringLiteral("skyCode"), r.skyCode ? QJsonValue(*r.skyCode) : QJsonValue());
    o.insert(QStringLiteral("sky"), orNull(r.sky));
    o.insert(QStringLiteral("warning"), orNull(withLineFeeds(r.band.hint)));
    o.insert(QStringLiteral("warningClass"), orNull(warningClass(r)));
    o.insert(QStringLiteral("moonPhase"), orNull(r.moonPhase));
    o.insert(QStringLiteral("sunrise"), r.sun ? QJsonValue(r.sun->rise) : QJsonValue());
    o.insert(QStringLiteral("sunset"), r.sun ? QJsonValue(r.sun->set) : QJsonValue());
    o.insert(QStringLiteral("moonrise"), r.moon ? QJsonValue(r.moon->rise) : QJsonValue());
    o.insert(QStringLiteral("moonset"), r.moon ? QJsonValue(r.moon->set) : QJsonValue());
    o.insert(QStringLiteral("refreshed"), orNull(r.stamp));
    o.insert(QStringLiteral("failed"), QJsonArray::fromStringList(r.failedSources));
    o.insert(QStringLiteral("errors"), QJsonArray::fromStringList(r.failures));
    return QJsonDocument(o);
}

// Waybar's custom module takes text and tooltip as Pango markup: a place
// or a message with "&" or "<" must not break it.
QJsonDocument waybarReading(const Reading &r)
{
    QStringList tip{r.place};
    if (r.temperature)
        tip.append(QStringLiteral("Hőmérséklet: ") + *r.temperature);
    if (!r.sky.isEmpty())
        tip.append(r.sky);
    if (!r.band.hint.isEmpty())
        tip.append(withLineFeeds(r.band.hint));
    const auto times = [&](const std::optional<RiseAndSet> &t, Element rise, Element set) {
        if (!t)
            return;
        tip.append(timeLabelHint(rise) + QStringLiteral(": ") + t->rise);
        tip.append(timeLabelHint(set) + QStringLiteral(": ") + t->set);
    };
    times(r.sun, Element::LabelNapkelte, Element::LabelNapnyugta);
    times(r.moon, Element::LabelHoldkelte, Element::LabelHoldnyugta);
    if (!r.moonPhase.isEmpty())
        tip.append(r.moonPhase);
    if (!r.stamp.isEmpty())
        tip.append(QStringLiteral("Adatok frissítve: ") + r.stamp);
    tip.append(r.failures);

    QString cssClass = warningClass(r);
    if (r.failedSources.contains(QStringLiteral("feed")))
        cssClass = QStringLiteral("unavailable");
    QJsonObject o;
    o.insert(QStringLiteral("text"), textLine(r).toHtmlEscaped());
    o.insert(QStringLiteral("tooltip"), tip.join(u'\n').toHtmlEscaped());
    o.insert(QStringLiteral("class"), cssClass);
    return QJsonDocument(o);
}

} // namespace

bool isOnceRun(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0)
            return true;
    }
    return false;
}

int runOnce(int argc, char *argv[])
{
    // Qt Core alone: no platform plugin, no display.
    QCoreApplication app(argc, argv);
    const std::optional<OnceOptions> options = parseArguments(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    initLocaleFormats();

    Reading reading;
    if (options->place) {
        const std::optional<QString> place = catalogueSpelling(*options->place);
        if (!place)
            return 2;
        reading.place = *place;
    } else {
        SettingsStore store;
        reading.place = storedPlace(store);
    }

    // The widget's order: the feed, then the month page.
    const SystemClock clock;
    readFeedInto(reading, clock);
    readAlmanacInto(reading, clock);

    QByteArray out;
    switch (options->format) {
    case Format::Text: out = textLine(reading).toUtf8(); break;
    case Format::Json: out = jsonReading(reading).toJson(QJsonDocument::Compact); break;
    case Format::Waybar: out = waybarReading(reading).toJson(QJsonDocument::Compact); break;
    }
    out += '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    for (const QString &failure : std::as_const(reading.failures))
        say(withLineFeeds(failure));
    return reading.failures.isEmpty() ? 0 : 1;
}
