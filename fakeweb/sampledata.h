#pragma once
#include <optional>
// The sample data the demo server answers with: a feed document for any
// place and the almanac's month page.
#include "fakeweb/fakeweb.h"
#include <QByteArray>
#include <QDate>
#include <QString>

namespace nimbora::testing {

inline constexpr const char *SampleFeedPath = "/rss/localweather.php";
inline constexpr const char *SampleAlmanacPath = "/ismeret-tar/naphold/index.php";

struct SampleWeather {
    int skyCode = 0;
    int temperature = 0;
};

// Deterministic per place name; "Budapest I. ker" is a mild, lightly
// clouded day.
SampleWeather sampleWeatherFor(const QString &place);

// A small rss-like document (UTF-8, CR LF) whose <sky> and <temp> elements
// stand indented on lines of their own; temperature, when given, stands in
// <temp> as it is.
QByteArray sampleFeedDocument(const QString &place, const std::optional<QByteArray> &temperature = std::nullopt);

// The almanac page for the day, or a short stand-in page when the almanac
// sample is not part of the build (hasAlmanacSample()). With phaseToday the
// day shows a moon phase whatever the date; with pageBytes the page is grown
// to about that size (see AlmanacPageOptions).
QByteArray sampleAlmanacPage(const QDate &today, bool phaseToday = false, qsizetype pageBytes = 0);
bool hasAlmanacSample();

// Routes the feed path (place from its "varos" field) and the almanac path;
// every answer waits delayMs first. A feed control file, while it exists,
// holds "DELAY_MS [TEMPERATURE]": the next feed request waits DELAY_MS
// (once: the file is rewritten with 0), and every feed answer gives
// TEMPERATURE as it is written there (a number, or any word), so that a
// test can hold a request and tell its late answer, or send a value that
// does not convert.
void serveSampleData(FakeWeb &web, int delayMs = 0, bool phaseToday = false, qsizetype pageBytes = 0,
                     const QString &feedControl = QString());

} // namespace nimbora::testing
