// What each reading does to the widget's reading of the weather, by
// meaning: a table of readings from one reading to the next, and a single
// reading made from the bytes each source answered with.
#include "refresh/reading.h"

#include "tests/feed/printers.h"
#include "tests/support/readings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimbora;
using nimbora::testing::fullReading;

namespace {

Conditions conditions(std::optional<int> sky, std::optional<QString> temperature, std::optional<double> celsius,
                      Conditions::Failure failed = Conditions::Failure::None, const QString &unconverted = {})
{
    Conditions c;
    c.skyCode = sky;
    c.temperature = temperature;
    c.celsius = celsius;
    c.failed = failed;
    c.unconverted = unconverted;
    return c;
}

struct FeedCase {
    const char *name;
    std::function<void(Reading &)> before; // applied to the full reading first
    Conditions read;
    std::function<void(Reading &)> after; // the full reading's changes
    std::optional<Notice> notice;
};
void PrintTo(const FeedCase &c, std::ostream *os) { *os << c.name; }

class TakeConditionsTest : public ::testing::TestWithParam<FeedCase> { };

TEST_P(TakeConditionsTest, WhatTheFeedChanges)
{
    const FeedCase &c = GetParam();
    Reading reading = fullReading();
    c.before(reading);
    Reading expected = reading;
    c.after(expected);
    const std::optional<Notice> notice = takeConditions(reading, c.read, QStringLiteral("Pécs"), 2);
    EXPECT_EQ(notice, c.notice);
    EXPECT_EQ(reading.sky, expected.sky);
    EXPECT_EQ(reading.skyHidden, expected.skyHidden);
    EXPECT_EQ(reading.temperature, expected.temperature);
    EXPECT_EQ(reading.lastTemperature, expected.lastTemperature);
    EXPECT_EQ(reading.temperatureFor, expected.temperatureFor);
    EXPECT_EQ(reading.celsius, expected.celsius);
    EXPECT_EQ(reading.warningHidden, expected.warningHidden);
    EXPECT_TRUE(reading == expected) << "and nothing else changed";
}

const auto Nothing = [](Reading &) {};
const auto HiddenByAFavourite = [](Reading &r) { hideUntilRead(r, true); };

INSTANTIATE_TEST_SUITE_P(
    Readings, TakeConditionsTest,
    ::testing::Values(
        // The sky in the theme of the moment, the temperature for the place
        // read.
        FeedCase{"FullReading", Nothing, conditions(10, "31", 31.0),
                 [](Reading &r) {
                     r.sky = SkyShown{10, 2};
                     r.temperature = r.lastTemperature = QStringLiteral("31");
                     r.temperatureFor = QStringLiteral("Pécs");
                     r.celsius = 31;
                 },
                 std::nullopt},
        FeedCase{"FullReadingShowsWhatACommandHid", HiddenByAFavourite, conditions(10, "31", 31.0),
                 [](Reading &r) {
                     r.sky = SkyShown{10, 2};
                     r.skyHidden = false;
                     r.temperature = r.lastTemperature = QStringLiteral("31");
                     r.temperatureFor = QStringLiteral("Pécs");
                     r.celsius = 31;
                     r.warningHidden = false;
                 },
                 std::nullopt},
        // A sky line without a temperature: the temperature empties, its
        // hint's and the warning stay, the icon says the title alone.
        FeedCase{"SkyWithoutTemperature", Nothing, conditions(62, std::nullopt, std::nullopt),
                 [](Reading &r) {
                     r.sky = SkyShown{62, 2};
                     r.temperature.reset();
                     r.temperatureFor.reset();
                 },
                 std::nullopt},
        // Nothing read: the document held neither line (or the lines were
        // read before).
        FeedCase{"NothingRead", HiddenByAFavourite, conditions(std::nullopt, std::nullopt, std::nullopt),
                 [](Reading &r) {
                     r.temperature.reset();
                     r.temperatureFor.reset();
                 },
                 std::nullopt},
        // A sky code that does not convert stops the reading before the
        // temperature, which stays shown.
        FeedCase{"SkyCodeThatDoesNotConvert", HiddenByAFavourite,
                 conditions(std::nullopt, std::nullopt, std::nullopt, Conditions::Failure::SkyCode, "x"),
                 [](Reading &r) { r.temperatureFor.reset(); }, FeedUnreadable{Conditions::Failure::SkyCode, "x"}},
        // A temperature that does not convert is shown; the warning stays
        // as the last one that converted left it, hidden if hidden.
        FeedCase{"TemperatureThatDoesNotConvert", HiddenByAFavourite,
                 conditions(21, "5.5", std::nullopt, Conditions::Failure::Temperature, "5.5"),
                 [](Reading &r) {
                     r.sky = SkyShown{21, 2};
                     r.skyHidden = false;
                     r.temperature = r.lastTemperature = QStringLiteral("5.5");
                     r.temperatureFor = QStringLiteral("Pécs");
                 },
                 FeedUnreadable{Conditions::Failure::Temperature, "5.5"}}),
    [](const auto &info) { return std::string(info.param.name); });

SunAndMoon page(bool linked, std::optional<MoonPhase> phase, std::optional<RiseAndSet> sun,
                std::optional<RiseAndSet> moon, SunAndMoon::Missing missing = SunAndMoon::Missing::Nothing)
{
    return {linked, phase, sun, moon, missing};
}
const RiseAndSet NewSun{QStringLiteral("06:00"), QStringLiteral("18:00")};
const RiseAndSet NewMoon{QStringLiteral("20:00"), QStringLiteral("08:00")};

struct PageCase {
    const char *name;
    SunAndMoon read;
    std::function<void(Reading &)> after;
    std::optional<Notice> notice;
};
void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class TakeSunAndMoonTest : public ::testing::TestWithParam<PageCase> { };

TEST_P(TakeSunAndMoonTest, WhatTheMonthPageChanges)
{
    const PageCase &c = GetParam();
    Reading reading = fullReading();
    Reading expected = reading;
    c.after(expected);
    EXPECT_EQ(takeSunAndMoon(reading, c.read), c.notice);
    EXPECT_EQ(reading.phaseShown, expected.phaseShown);
    EXPECT_EQ(reading.phase, expected.phase);
    EXPECT_EQ(reading.sun, expected.sun);
    EXPECT_EQ(reading.moon, expected.moon);
    EXPECT_TRUE(reading == expected) << "and nothing else changed";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TakeSunAndMoonTest,
    ::testing::Values(PageCase{"APlainDay", page(false, std::nullopt, NewSun, NewMoon),
                               [](Reading &r) {
                                   r.phaseShown = false;
                                   r.sun = NewSun;
                                   r.moon = NewMoon;
                               },
                               std::nullopt},
                      PageCase{"ANewMoon", page(true, MoonPhase::NewMoon, NewSun, NewMoon),
                               [](Reading &r) {
                                   r.phase = MoonPhase::NewMoon;
                                   r.sun = NewSun;
                                   r.moon = NewMoon;
                               },
                               std::nullopt},
                      // A phase named by none of the four shows the one named before.
                      PageCase{"APhaseOfAnotherName", page(true, std::nullopt, NewSun, NewMoon),
                               [](Reading &r) {
                                   r.sun = NewSun;
                                   r.moon = NewMoon;
                               },
                               std::nullopt},
                      // A page that ran out keeps what it read before, and what was
                      // shown of the rest.
                      PageCase{"RanOutBeforeTheMoon",
                               page(false, std::nullopt, NewSun, std::nullopt, SunAndMoon::Missing::MoonLine),
                               [](Reading &r) {
                                   r.phaseShown = false;
                                   r.sun = NewSun;
                               },
                               MonthPageUnreadable{SunAndMoon::Missing::MoonLine}},
                      PageCase{"RanOutBeforeTodaysCell",
                               page(false, std::nullopt, std::nullopt, std::nullopt, SunAndMoon::Missing::TodaysCell),
                               [](Reading &r) { r.phaseShown = false; },
                               MonthPageUnreadable{SunAndMoon::Missing::TodaysCell}}),
    [](const auto &info) { return std::string(info.param.name); });

// The place list's OK leaves the moon alone; a favourite and the refresh
// command hide it too. What is hidden keeps its value for when it shows.
TEST(HideUntilRead, HidesWithoutForgetting)
{
    for (const bool moonToo : {false, true}) {
        Reading reading = fullReading();
        hideUntilRead(reading, moonToo);
        Reading expected = fullReading();
        expected.skyHidden = true;
        expected.warningHidden = true;
        expected.phaseShown = !moonToo;
        EXPECT_TRUE(reading == expected) << (moonToo ? "with the moon" : "without the moon");
    }
}

// A single reading as a status bar makes it: the feed's answer stamped at
// the moment given, the month page read for that day, and a notice for
// each source whose probe failed or whose answer did not read.
TEST(ReadOnce, FromTheAnswersAsTheRefreshReadsThem)
{
    const QDateTime at(QDate(2024, 3, 25), QTime(9, 5, 7));
    const QByteArray feed = "<rss>\r\n<sky>10</sky>\r\n<temp>-0</temp>\r\n</rss>\r\n";
    const QByteArray monthPage
        = "<div class='nap'>25<a href='#' title=\"Telehold: 08:00\"></a></div>\r\n"
          "<div class='nap_adat'>\r\n05:39&nbsp;18:02</div>\r\nx\r\n18:27&nbsp;&#8212;</div>\r\n";

    const SingleReading full = readOnce(QStringLiteral("Baja"), feed, monthPage, at, 1);
    EXPECT_TRUE(full.notices.isEmpty());
    EXPECT_EQ(full.reading.place, QStringLiteral("Baja"));
    EXPECT_EQ(full.reading.refreshed, QTime(9, 5, 7));
    EXPECT_EQ(full.reading.sky, (SkyShown{10, 1}));
    EXPECT_EQ(full.reading.temperature, QStringLiteral("0"));
    EXPECT_EQ(full.reading.temperatureFor, QStringLiteral("Baja"));
    EXPECT_EQ(full.reading.celsius, 0.0);
    EXPECT_TRUE(full.reading.phaseShown);
    EXPECT_EQ(full.reading.phase, MoonPhase::FullMoon);
    EXPECT_EQ(full.reading.sun, (RiseAndSet{"05:39", "18:02"}));
    EXPECT_EQ(full.reading.moon, (RiseAndSet{"18:27", "--:--"}));

    const SingleReading neither = readOnce(QStringLiteral("Baja"), std::nullopt, std::nullopt, at, 1);
    EXPECT_EQ(neither.notices, (QList<Notice>{FeedUnreachable(), MonthPageUnreachable()}));
    EXPECT_FALSE(neither.reading.refreshed.has_value());
    EXPECT_FALSE(neither.reading.sun.has_value());

    const SingleReading unread = readOnce(QStringLiteral("Baja"), QByteArray("<html/>"), QByteArray("<html/>"), at, 1);
    EXPECT_EQ(unread.notices, (QList<Notice>{MonthPageUnreadable{SunAndMoon::Missing::TodaysCell}}))
        << "a feed without its lines is no failure to the widget";
    EXPECT_EQ(unread.reading.refreshed, QTime(9, 5, 7));
    EXPECT_FALSE(unread.reading.temperature.has_value());
}

} // namespace
