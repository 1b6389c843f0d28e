/*
 * Applies what one feed or month-page reading found to a Reading and returns that step's failure
 * as a Notice, for the refresh cycle and for a status bar's single reading alike. The take
 * functions overwrite only what a reading found, so values from earlier readings outlive a partial
 * one, and each lifts a hide flag that hideUntilRead set. readOnce runs both for one body of each
 * source, the feed first, so its notices keep that order.
 */
#include "reading.h"

namespace nimbora {

void hideUntilRead(Reading &reading, bool moonToo)
{
    // Each flag is lifted by a later take: skyHidden by the next sky code, warningHidden by the
    // next temperature that converts, phaseShown by whatever the next month page says of today.
    reading.warningHidden = true;
    if (moonToo)
        reading.phaseShown = false;
    reading.skyHidden = true;
}

std::optional<Notice> takeConditions(Reading &reading, const Conditions &conditions, const QString &place, int theme)
{
    // The icon's hint starts again from the title at every reading.
    reading.temperatureFor.reset();
    if (conditions.skyCode) {
        reading.sky = SkyShown{*conditions.skyCode, theme};
        reading.skyHidden = false;
    }
    // A reading that got as far as the temperature clears the old one first, so a feed answered
    // without one leaves temperature empty while lastTemperature keeps the earlier value.
    if (conditions.reachedTemperature())
        reading.temperature.reset();
    if (conditions.temperature) {
        reading.temperature = conditions.temperature;
        reading.lastTemperature = conditions.temperature;
        reading.temperatureFor = place;
    }
    if (conditions.celsius) {
        reading.celsius = conditions.celsius;
        reading.warningHidden = false;
    }
    if (conditions.failed != Conditions::Failure::None)
        return FeedUnreadable{conditions.failed, conditions.unconverted};
    return std::nullopt;
}

std::optional<Notice> takeSunAndMoon(Reading &reading, const SunAndMoon &sunAndMoon)
{
    // Set from every page read, also from one that ran out before today's times.
    reading.phaseShown = sunAndMoon.phaseLinked;
    // A phase whose name is none of the four shows the one named before.
    if (sunAndMoon.phase)
        reading.phase = sunAndMoon.phase;
    if (sunAndMoon.sun)
        reading.sun = sunAndMoon.sun;
    if (sunAndMoon.moon)
        reading.moon = sunAndMoon.moon;
    if (sunAndMoon.missing != SunAndMoon::Missing::Nothing)
        return MonthPageUnreadable{sunAndMoon.missing};
    return std::nullopt;
}

SingleReading readOnce(const QString &place, const std::optional<QByteArray> &feed,
                       const std::optional<QByteArray> &monthPage, const QDateTime &at, int theme)
{
    SingleReading one;
    one.reading.place = place;
    const auto told = [&](const std::optional<Notice> &notice) {
        if (notice)
            one.notices.append(*notice);
    };
    if (feed) {
        // Only a fetched feed sets the refresh time; without one the reading has none, and the
        // month page is still read.
        one.reading.refreshed = at.time();
        told(takeConditions(one.reading, readFeed(*feed), place, theme));
    } else {
        one.notices.append(FeedUnreachable());
    }
    if (monthPage)
        told(takeSunAndMoon(one.reading, readAlmanac(*monthPage, at.date())));
    else
        one.notices.append(MonthPageUnreachable());
    return one;
}

} // namespace nimbora
