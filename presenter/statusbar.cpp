/*
 * Renders a reading and its notices as a status bar record in one of three formats: a plain line,
 * a JSON object, or the JSON of Waybar's custom module. statusOutput first gathers everything into
 * BarValues through valuesOf, which reuses the widget's own texts from presenter.h, skycodes.h and
 * warnings.h. It then passes that to textLine, json or waybar and appends a newline.
 * statusFailures reports at most one failure per source (feed and almanac), based on the notices
 * and the reading. A missing value becomes a JSON null in the json format and is left out of the
 * Waybar tooltip.
 */
#include "statusbar.h"

#include "common/sites.h"
#include "presenter/presenter.h"
#include "presenter/skycodes.h"
#include "presenter/warnings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nimbora {

namespace {

// These source names fill the "failed" array, which is matched by position with the "errors"
// array.
const QString FeedSource = QStringLiteral("feed");
const QString AlmanacSource = QStringLiteral("almanac");

// Returns the first notice of type T, so any later ones of the same type are ignored; nullptr when
// there is none.
template <typename T> const T *find(const QList<Notice> &notices)
{
    for (const Notice &n : notices)
        if (const T *found = std::get_if<T>(&n))
            return found;
    return nullptr;
}

// The widget's hints break their lines with a CR; a status bar wants LF.
QString withLineFeeds(QString text) { return text.replace(u'\r', u'\n'); }

// What a bar shows of a reading, in the widget's own texts.
struct BarValues {
    QString place;
    std::optional<QString> temperature; // "5 ˙C"
    QString temperatureHint;            // "Hőmérséklet: 5 ˙C"
    std::optional<double> celsius;
    std::optional<int> skyCode;
    QString sky;
    // A band with index -1 and an empty hint stands for no warning, which is what a reading
    // without celsius keeps.
    WarningBand band{-1, QString()};
    QString moonPhase;
    std::optional<RiseAndSet> sun;
    std::optional<RiseAndSet> moon;
    QString stamp;
    QString stampHint;
    QList<StatusFailure> failures;
};

BarValues valuesOf(const Reading &r, const QList<Notice> &notices)
{
    BarValues v;
    v.place = r.place;
    // The temperature and its hint are set together or not at all.
    if (r.temperature) {
        v.temperature = shownTemperature(*r.temperature);
        v.temperatureHint = temperatureHint(*r.temperature);
    }
    v.celsius = r.celsius;
    if (r.celsius)
        v.band = warningBandFor(*r.celsius);
    if (r.sky) {
        v.skyCode = r.sky->code;
        v.sky = skyLook(r.sky->code, r.sky->theme).description;
    }
    // A single reading has no earlier phase to show for a name that is
    // none of the four.
    if (r.phaseShown && r.phase)
        v.moonPhase = moonPhaseHint(*r.phase);
    // The sun and moon pairs are copied as they stand; each format decides how it shows a missing
    // pair.
    v.sun = r.sun;
    v.moon = r.moon;
    // The time of the temperature shown: an answer that held none
    // refreshed nothing on the bar.
    if (r.refreshed && r.temperature) {
        v.stamp = refreshStamp(*r.refreshed);
        v.stampHint = refreshHint(*r.refreshed);
    }
    // The failures are computed once here, so all three formats report the same list.
    v.failures = statusFailures(r, notices);
    return v;
}

QString textLine(const BarValues &v)
{
    // The place always comes first; a missing temperature or sky is left out, e.g. "Budapest 5 ˙C
    // Derült" or just "Budapest".
    QStringList parts{v.place};
    if (v.temperature)
        parts.append(*v.temperature);
    if (!v.sky.isEmpty())
        parts.append(v.sky);
    return parts.join(u' ');
}

QString warningClass(const BarValues &v)
{
    // Kind None gives an empty string, which orNull turns into null in the json format.
    switch (v.band.kind) {
    case WarningBand::Kind::Cold: return QStringLiteral("cold");
    case WarningBand::Kind::Hot: return QStringLiteral("hot");
    case WarningBand::Kind::None: break;
    }
    return QString();
}

// An empty text becomes a JSON null, so consumers never see "".
QJsonValue orNull(const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QByteArray json(const BarValues &v)
{
    QStringList sources, words;
    // The two parallel lists keep the order of the failures, so sources[i] matches words[i].
    for (const StatusFailure &f : v.failures) {
        sources.append(f.source);
        words.append(f.words);
    }
    QJsonObject o;
    o.insert(QStringLiteral("place"), v.place);
    o.insert(QStringLiteral("temperature"), v.temperature ? QJsonValue(*v.temperature) : QJsonValue());
    o.insert(QStringLiteral("celsius"), v.celsius ? QJsonValue(*v.celsius) : QJsonValue());
    o.insert(QStringLiteral("skyCode"), v.skyCode ? QJsonValue(*v.skyCode) : QJsonValue());
    o.insert(QStringLiteral("sky"), orNull(v.sky));
    // The band hint's CR line breaks become LF.
    o.insert(QStringLiteral("warning"), orNull(withLineFeeds(v.band.hint)));
    o.insert(QStringLiteral("warningClass"), orNull(warningClass(v)));
    o.insert(QStringLiteral("moonPhase"), orNull(v.moonPhase));
    o.insert(QStringLiteral("sunrise"), v.sun ? QJsonValue(v.sun->rise) : QJsonValue());
    o.insert(QStringLiteral("sunset"), v.sun ? QJsonValue(v.sun->set) : QJsonValue());
    o.insert(QStringLiteral("moonrise"), v.moon ? QJsonValue(v.moon->rise) : QJsonValue());
    o.insert(QStringLiteral("moonset"), v.moon ? QJsonValue(v.moon->set) : QJsonValue());
    o.insert(QStringLiteral("refreshed"), orNull(v.stamp));
    o.insert(QStringLiteral("failed"), QJsonArray::fromStringList(sources));
    o.insert(QStringLiteral("errors"), QJsonArray::fromStringList(words));
    // Compact output fits on one line, so the newline that statusOutput appends ends the record.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Waybar's custom module takes text and tooltip as Pango markup: a place
// or a message with "&" or "<" must not break it.
QByteArray waybar(const BarValues &v)
{
    QStringList tip{v.place};
    if (v.temperature)
        tip.append(v.temperatureHint);
    if (!v.sky.isEmpty())
        tip.append(v.sky);
    if (!v.band.hint.isEmpty())
        tip.append(withLineFeeds(v.band.hint));
    // A pair adds its two lines only when present, e.g. "A napkelte időpontja: 06:12" and then the
    // sunset line.
    const auto times = [&](const std::optional<RiseAndSet> &t, TimeOfDay rise, TimeOfDay set) {
        if (!t)
            return;
        tip.append(timeHint(rise, t->rise));
        tip.append(timeHint(set, t->set));
    };
    times(v.sun, TimeOfDay::Sunrise, TimeOfDay::Sunset);
    times(v.moon, TimeOfDay::Moonrise, TimeOfDay::Moonset);
    if (!v.moonPhase.isEmpty())
        tip.append(v.moonPhase);
    if (!v.stampHint.isEmpty())
        tip.append(v.stampHint);
    for (const StatusFailure &f : v.failures)
        tip.append(f.words);

    QJsonObject o;
    // The text is escaped after joining, so a place containing "&" goes out as "&amp;".
    o.insert(QStringLiteral("text"), textLine(v).toHtmlEscaped());
    o.insert(QStringLiteral("tooltip"), tip.join(u'\n').toHtmlEscaped());
    // Without a temperature the class is "unavailable"; otherwise it is "cold", "hot" or an empty
    // string (not null here).
    o.insert(QStringLiteral("class"), v.temperature ? warningClass(v) : QStringLiteral("unavailable"));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

QList<StatusFailure> statusFailures(const Reading &r, const QList<Notice> &notices)
{
    QList<StatusFailure> failures;
    const FeedUnreadable *unreadable = find<FeedUnreadable>(notices);
    // The order is fixed: an unreachable feed comes first, then a temperature that failed to parse
    // (with its text), then any other unreadable feed or a missing temperature. Example: a reading
    // with no temperature and no notice still gets the generic feed failure.
    if (find<FeedUnreachable>(notices)) {
        // The balloon's own text is reused, so the widget and the bar say the same thing.
        failures.append({FeedSource, widgetNotice(FeedUnreachable()).text});
    } else if (unreadable && unreadable->failed == Conditions::Failure::Temperature) {
        failures.append({FeedSource, QStringLiteral("A hőmérséklet nem értelmezhető: ") + unreadable->text});
    } else if (unreadable || !r.temperature) {
        failures.append({FeedSource, QStringLiteral("Az ") + portalSiteName()
                                         + QStringLiteral(" oldal válasza nem értelmezhető.")});
    }
    // For the almanac, unreachable takes precedence over unreadable; with neither notice there is
    // no almanac entry.
    if (find<MonthPageUnreachable>(notices)) {
        failures.append({AlmanacSource, widgetNotice(MonthPageUnreachable()).text});
    } else if (find<MonthPageUnreadable>(notices)) {
        failures.append({AlmanacSource, QStringLiteral("A ") + serviceSiteName()
                                            + QStringLiteral(" oldal válasza nem értelmezhető.")});
    }
    return failures;
}

QByteArray statusOutput(const Reading &reading, const QList<Notice> &notices, StatusFormat format)
{
    const BarValues v = valuesOf(reading, notices);
    QByteArray out;
    switch (format) {
    case StatusFormat::Text: out = textLine(v).toUtf8(); break;
    case StatusFormat::Json: out = json(v); break;
    case StatusFormat::Waybar: out = waybar(v); break;
    }
    // Every format ends with a newline, so each call yields exactly one line.
    return out + '\n';
}

} // namespace nimbora
