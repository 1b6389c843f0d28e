#pragma once
// The portal's per-place feed: its address and its reading.
#include "common/lines.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nimbora {

// The refresh intervals of the feed's two states, and how long the outage
// balloon shows.
inline constexpr int OnlineIntervalMs = 60000;
inline constexpr int OfflineIntervalMs = 180000;
inline constexpr int OutageBalloonMs = 5000;

QString VarosToUrl(const QString &name);

// FeedUrlPrefix followed by VarosToUrl(varos), built afresh at every use.
QString feedAddress(const QString &varos);

// The body's lines as LinesFromBytes splits them, each without its tabs and
// spaces; a line of blanks becomes an empty line.
LineList feedLines(const QByteArray &body);

// What a reading of the feed's lines found. It reads the first "<sky>" line,
// then the first "<temp>" line after it, and stops at the first value that
// does not convert.
struct FeedReading {
    enum class Failed { Nothing, SkyCode, Temperature };

    // The sky line's code; absent without a sky line or when it failed.
    std::optional<int> skyCode;
    // Whether the reading got as far as the temperature (the sky code, if
    // any, converted).
    bool temperatureRead = false;
    // The temperature as shown ("-0" is "0"); absent without a temp line.
    std::optional<QString> temperature;
    // Its value; absent when the text does not convert.
    std::optional<double> celsius;
    Failed failed = Failed::Nothing;
    // The conversion's error message when something failed.
    QString failure;
    // Where the lines' unread rest begins: reading the same lines again
    // starts there, as a reading consumes a list from the top.
    qsizetype rest = 0;
};

FeedReading readFeed(const LineList &lines, qsizetype from = 0);

// A read temperature as it is shown: the text, a space and the unit, which
// is a dot above (U+02D9) and C, not the degree sign.
QString shownTemperature(const QString &temperature);
inline FeedReading readFeed(const QByteArray &body) { return readFeed(feedLines(body)); }

} // namespace nimbora
