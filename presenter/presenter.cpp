/*
 * Turns a Reading and a Notice into what the widget shows: each element's text, tooltip hint,
 * picture reference and visibility, gathered in a WidgetFace. A fixed table maps the four moon
 * phases to a picture index and a hint, while sky codes, warning bands and site names come from
 * the included helpers. widgetFace fills the elements one after another and ends with trayHint.
 * widgetNotice uses std::visit to choose a balloon, the message box or the error report for each
 * kind of notice. The functions keep no state of their own.
 */
#include "presenter.h"

#include "common/convert.h"
#include "common/sites.h"
#include "presenter/skycodes.h"
#include "presenter/warnings.h"

namespace nimbora {

namespace {

// How long the outage balloon shows.
constexpr int OutageBalloonMs = 5000;

struct PhaseLook {
    MoonPhase phase;
    int pictureIndex;
    const char *hint; // UTF-8
};

// pictureIndex points into the moon-phase collection (PngCollectionHold in widgetFace). The hints
// are stored as UTF-8 bytes and are decoded by moonPhaseHint.
constexpr PhaseLook PhaseLooks[] = {
    {MoonPhase::NewMoon, 0, "Holdfázis: Újhold"},
    {MoonPhase::FirstQuarter, 1, "Holdfázis: Első negyed"},
    {MoonPhase::FullMoon, 2, "Holdfázis: Telehold"},
    {MoonPhase::LastQuarter, 3, "Holdfázis: Utolsó negyed"},
};

// A phase that is missing from the table falls back to the first row instead of failing.
const PhaseLook &lookOf(MoonPhase phase)
{
    for (const PhaseLook &p : PhaseLooks)
        if (p.phase == phase)
            return p;
    return PhaseLooks[0];
}

// Without a rise-and-set pair the text is empty and the hint is the bare wording, but visibility
// still follows the switch. Sunrise and moonrise take the rise time, the other two the set time.
TextShown timeShown(TimeOfDay which, const std::optional<RiseAndSet> &times, bool visible)
{
    if (!times)
        return {QString(), timeHint(which), visible};
    const bool rise = which == TimeOfDay::Sunrise || which == TimeOfDay::Moonrise;
    const QString &time = rise ? times->rise : times->set;
    return {time, timeHint(which, time), visible};
}

struct DumpWords {
    QString operator()(const DumpFailure &f) const
    {
        // %1 is the file and %2 the reason, in one of two fixed English forms chosen by the
        // failing stage.
        const QString form = f.stage == DumpFailure::Stage::Create ? QStringLiteral("Cannot create file \"%1\". %2")
                                                                   : QStringLiteral("Cannot write to file \"%1\". %2");
        return form.arg(f.file, f.reason);
    }
};

} // namespace

// Example: "5" becomes "5 ˙C".
QString shownTemperature(const QString &temperature) { return temperature + QStringLiteral(" \u02D9C"); }

QString refreshStamp(QTime time)
{
    // Example: "14:05:33" is chopped to "14:05".
    QString stamp = formatLongTime(time.hour(), time.minute(), time.second());
    stamp.chop(3);
    return stamp;
}

QString refreshHint(QTime time) { return QStringLiteral("Adatok frissítve: ") + refreshStamp(time); }

QString temperatureHint(const QString &temperature)
{
    return QStringLiteral("Hőmérséklet: ") + shownTemperature(temperature);
}

int moonPhasePicture(MoonPhase phase) { return lookOf(phase).pictureIndex; }
QString moonPhaseHint(MoonPhase phase) { return QString::fromUtf8(lookOf(phase).hint); }

QString timeHint(TimeOfDay which, const std::optional<QString> &time)
{
    QString hint;
    switch (which) {
    case TimeOfDay::Sunrise: hint = QStringLiteral("A napkelte időpontja"); break;
    case TimeOfDay::Sunset: hint = QStringLiteral("A napnyugta időpontja"); break;
    case TimeOfDay::Moonrise: hint = QStringLiteral("A holdkelte időpontja"); break;
    case TimeOfDay::Moonset: hint = QStringLiteral("A holdnyugta időpontja"); break;
    }
    // Example: Sunrise with "06:12" gives "A napkelte időpontja: 06:12".
    if (time)
        hint += QStringLiteral(": ") + *time;
    return hint;
}

WidgetFace widgetFace(const Reading &r, bool sunMoonShown)
{
    WidgetFace f;
    // The place is both the text and the hint, and it is always visible.
    f.place = {r.place, r.place, true};

    // The label text comes from temperature, but the hint comes from lastTemperature.
    f.temperature.text = r.temperature ? shownTemperature(*r.temperature) : QString();
    // A reading without a temperature empties the label but leaves its hint.
    f.temperature.hint = r.lastTemperature ? temperatureHint(*r.lastTemperature) : QString();

    if (r.sky) {
        // skyLook picks the collection by theme; an unknown code gets the placeholder picture and
        // an empty description.
        const SkyLook look = skyLook(r.sky->code, r.sky->theme);
        f.sky = {look.picture, look.hint, !r.skyHidden};
        // Hidden with the picture, the description keeps its hint.
        f.skyText = {r.skyHidden ? QString() : look.description, look.description, true};
    } else {
        // Without a sky, the picture, its hint and skyText keep their defaults; only the picture's
        // visibility is set.
        f.sky.visible = !r.skyHidden;
    }

    // Without a celsius value the warning stays hidden. A band with a negative index sets no
    // picture, yet it still supplies its hint.
    f.warning.visible = false;
    if (r.celsius) {
        const WarningBand band = warningBandFor(*r.celsius);
        if (band.pictureIndex >= 0)
            f.warning.picture = {Collection::PngCollectionAlert, band.pictureIndex};
        f.warning.hint = band.hint;
        f.warning.visible = band.pictureIndex >= 0 && !r.warningHidden;
    }

    f.sunrise = timeShown(TimeOfDay::Sunrise, r.sun, sunMoonShown);
    f.sunset = timeShown(TimeOfDay::Sunset, r.sun, sunMoonShown);
    f.moonrise = timeShown(TimeOfDay::Moonrise, r.moon, sunMoonShown);
    f.moonset = timeShown(TimeOfDay::Moonset, r.moon, sunMoonShown);

    // Without a refresh time, the element shows a fixed word and hint instead of a stamp.
    if (r.refreshed)
        f.refreshed = {refreshStamp(*r.refreshed), refreshHint(*r.refreshed), true};
    else
        f.refreshed = {QStringLiteral("frissítve"), QStringLiteral("Adatok frissítve ekkor"), true};

    // The picture and hint of the last phase named stay while it is hidden,
    // and show again for a phase whose name is none of the four.
    if (r.phase)
        f.moonPhase = {{Collection::PngCollectionHold, moonPhasePicture(*r.phase)}, moonPhaseHint(*r.phase), true};
    // Visibility follows phaseShown even when the reading names no phase.
    f.moonPhase.visible = r.phaseShown;

    f.trayHint = trayHint(r);
    return f;
}

QString trayHint(const Reading &r)
{
    const QString title = QString::fromUtf8(ApplicationTitle);
    // A temperature is found only after a sky code in the same reading, so
    // the sky is the one read with it.
    if (!r.temperatureFor || !r.temperature)
        return title;
    const QString sky = r.sky ? skyLook(r.sky->code, r.sky->theme).description : QString();
    // Example: the title, then "  [Budapest]", a CR, "5 ˙C  -  Derült"; with no sky, the text
    // after the dash is empty.
    return title + QStringLiteral("  [") + *r.temperatureFor + QStringLiteral("]\r") + shownTemperature(*r.temperature)
         + QStringLiteral("  -  ") + sky;
}

NoticeShown widgetNotice(const Notice &notice)
{
    using Way = NoticeShown::Way;
    struct Words {
        NoticeShown operator()(const FeedUnreachable &) const
        {
            // The balloon names the portal site and shows for OutageBalloonMs.
            return {Way::Balloon,
                    QStringLiteral("Az ") + portalSiteName()
                        + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat."),
                    OutageBalloonMs};
        }
        NoticeShown operator()(const FeedUnreadable &n) const
        {
            // A failed sky code gets the integer message; any other failure gets the real-number
            // message, each with the text that failed.
            return {Way::ErrorReport,
                    n.failed == Conditions::Failure::SkyCode ? notIntegerMessage(n.text) : notRealMessage(n.text)};
        }
        NoticeShown operator()(const MonthPageUnreachable &) const
        {
            // A message box has no timeout, so timeoutMs stays 0.
            return {Way::MessageBox, QStringLiteral("A ") + serviceSiteName() + QStringLiteral(" oldal nem elérhető.")};
        }
        // The page is read as a list of lines from its top; one that runs
        // out is told as the run time tells a list read past its end, at
        // its first line.
        NoticeShown operator()(const MonthPageUnreadable &) const
        {
            return {Way::ErrorReport, QStringLiteral("List index out of bounds (0)")};
        }
        // Dump failures are worded by DumpWords, and a settings problem passes its report on
        // unchanged.
        NoticeShown operator()(const DumpNotWritten &n) const { return {Way::ErrorReport, DumpWords()(n.failure)}; }
        NoticeShown operator()(const SettingsProblem &n) const { return {Way::ErrorReport, n.report}; }
    };
    // std::visit needs an operator() in Words for every Notice alternative; a missing one does not
    // compile.
    return std::visit(Words(), notice);
}

} // namespace nimbora
