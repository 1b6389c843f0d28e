#pragma once
// The weather as the widget has read it, by meaning: what the last feed
// and month page said, when, for which place, and what a command has
// hidden until the next reading shows it again. The refresh cycle keeps
// one; a status bar's single reading makes one the same way. The
// presenter turns it into what every face shows.
#include "almanac/almanac.h"
#include "feed/feed.h"
#include "refresh/notice.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace nimbora {

// A sky code and the icon theme it was shown in: a theme chosen later shows
// with the next reading.
struct SkyShown {
    int code = 0;
    int theme = 1;
    bool operator==(const SkyShown &) const = default;
};

struct Reading {
    // The place the widget names (set by the start and by a place change;
    // a favourite's tile in the place list changes the place fetched, not
    // the one named).
    QString place;

    // The feed. When it was last fetched.
    std::optional<QTime> refreshed;
    // The last sky code read, and whether a command has hidden it (with
    // its description) until the next sky code is read.
    std::optional<SkyShown> sky;
    bool skyHidden = false;
    // The temperature as the last reading that looked for it found it
    // (none: that reading found none), the last one ever found, and the
    // place the last reading found one for (none: the last reading found
    // none, or stopped at a sky code that did not convert).
    std::optional<QString> temperature;
    std::optional<QString> lastTemperature;
    std::optional<QString> temperatureFor;
    // The last temperature that converted, whose warning shows unless a
    // command has hidden it until the next one converts.
    std::optional<double> celsius;
    bool warningHidden = false;

    // The month page. Whether today links a phase of the moon (and no
    // command has hidden it since), the last phase named, and the last
    // times read.
    bool phaseShown = false;
    std::optional<MoonPhase> phase;
    std::optional<RiseAndSet> sun;
    std::optional<RiseAndSet> moon;

    bool operator==(const Reading &) const = default;
};

// What a command does before it reads the feed again: the sky, its
// description and the warning (and with moonToo the moon's phase) are
// hidden until a reading shows them again.
void hideUntilRead(Reading &reading, bool moonToo);

// What a feed reading for the place changes; its failure, if any.
std::optional<Notice> takeConditions(Reading &reading, const Conditions &conditions, const QString &place, int theme);

// What a month page's reading changes; its failure, if any. A page that
// ran out keeps what was read before it did.
std::optional<Notice> takeSunAndMoon(Reading &reading, const SunAndMoon &sunAndMoon);

// One reading of both sources, as a status bar makes it: each source's
// body as fetched (none where its probe failed), read as the refresh reads
// them, at the moment given, in the theme given.
struct SingleReading {
    Reading reading;
    QList<Notice> notices;
};
SingleReading readOnce(const QString &place, const std::optional<QByteArray> &feed,
                       const std::optional<QByteArray> &monthPage, const QDateTime &at, int theme);

} // namespace nimbora
