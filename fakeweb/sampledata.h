#pragma once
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
// stand indented on lines of their own.
QByteArray sampleFeedDocument(const QString &place);

// The almanac page for the day, or a short stand-in page when the almanac
// sample is not part of the build (hasAlmanacSample()). With phaseToday the
// day shows a moon phase whatever the date; with pageBytes the page is grown
// to about that size (see AlmanacPageOptions).
QByteArray sampleAlmanacPage(const QDate &today, bool phaseToday = false, qsizetype pageBytes = 0);
bool hasAlmanacSample();

// Routes the feed path (place from its "varos" field) and the almanac path;
// every answer waits delayMs first.
void serveSampleData(FakeWeb &web, int delayMs = 0, bool phaseToday = false, qsizetype pageBytes = 0);

} // namespace nimbora::testing
