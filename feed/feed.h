#pragma once
// The portal's per-place feed: its address and its reading.
#include "common/lines.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nimbora {

// The refresh intervals of the feed's two states.
inline constexpr int OnlineIntervalMs = 60000;
inline constexpr int OfflineIntervalMs = 180000;

QString VarosToUrl(const QString &name);

// FeedUrlPrefix followed by VarosToUrl(varos), built afresh at every use.
QString feedAddress(const QString &varos);

// The body's lines as LinesFromBytes splits them, each without its tabs and
// spaces; a line of blanks becomes an empty line.
LineList feedLines(const QByteArray &body);

// What a feed document says of the current conditions: the first "<sky>"
// line's code, then the first "<temp>" line after it. A value that does
// not convert ends the reading there; what failed is part of the value.
struct Conditions {
    enum class Failure { None, SkyCode, Temperature };

    // The sky line's code; absent without a sky line or when it failed.
    std::optional<int> skyCode;
    // The temperature as the feed gives it ("-0" is "0"); absent without a
    // temp line.
    std::optional<QString> temperature;
    // Its value; absent when the text does not convert.
    std::optional<double> celsius;
    // Which value did not convert, and its text as it stood.
    Failure failed = Failure::None;
    QString unconverted;
    // Where the lines' unread rest begins: reading the same lines again
    // starts there, as a reading consumes a list from the top.
    qsizetype rest = 0;

    // Whether the reading got as far as the temperature: the sky code, if
    // any, converted.
    bool reachedTemperature() const { return failed != Failure::SkyCode; }
};

Conditions readFeed(const LineList &lines, qsizetype from = 0);
inline Conditions readFeed(const QByteArray &body) { return readFeed(feedLines(body)); }

} // namespace nimbora
