// One reading for a status bar, from the bytes each source answered with
// (or none, where its probe failed) to what each format prints and what it
// says went wrong; among them what the widget shows of the same answers,
// so that the faces are seen to agree where the widget has its own words and
// to differ only where a bar has nothing earlier to fall back on.
#include "common/convert.h"
#include "common/sites.h"
#include "presenter/presenter.h"
#include "presenter/statusbar.h"
#include "refresh/reading.h"

#include "tests/feed/printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

using namespace nimbora;

namespace nimbora {
// Lets gtest print each failure as its source and words. It sits in namespace nimbora so that
// lookup by argument finds it for StatusFailure.
void PrintTo(const StatusFailure &f, std::ostream *os)
{
    *os << f.source.toStdString() << ": ";
    PrintTo(f.words, os);
}
} // namespace nimbora

namespace {

// Every case reads at this moment. The expected refresh time 14:07 is its hour and minute, and day
// 25 is the month page's full-moon day.
const QDateTime At(QDate(2024, 3, 25), QTime(14, 7, 59));

// The sky code and temperature go in verbatim, so cases can pass text that does not convert, such
// as "x", or "5.5" under a comma separator.
QByteArray feed(const char *sky, const char *temp)
{
    // CR LF line ends and tab indentation are part of the answer the parser must accept.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss>\r\n\t\t<sky>") + sky + "</sky>\r\n\t\t<temp>"
         + temp + "</temp>\r\n</rss>\r\n";
}

// Day 25 is a full moon; then the day's times.
const QByteArray MonthPage = "<html>\r\n<div class='naptar'>\r\n"
                             "\t<div class='nap'>24</div>\r\n"
                             "\t<div class='nap'>25<a href='#' title=\"Telehold: 08:00\"><img /></a></div>\r\n"
                             "</div>\r\n"
                             "<div class='nap_adat'>\r\n"
                             "\t05:39&nbsp;18:02</div>\r\n"
                             "<div class='hold_adat'>\r\n"
                             "\t18:27&nbsp;&#8212;</div>\r\n"
                             "</html>\r\n";
// Neither parser can read this, and cases use it both as a feed and as a month page.
const QByteArray Junk = "<html><body>karbantartás</body></html>\r\n";

// Almanac lines expected whenever the month page is read. The page gives a dash for the moonset,
// which is expected as --:--.
const QStringList Times = {"A napkelte időpontja: 05:39", "A napnyugta időpontja: 18:02",
                           "A holdkelte időpontja: 18:27", "A holdnyugta időpontja: --:--"};

// Fills the {portal} and {service} placeholders with the site names, so expected texts need not
// spell them out.
QString words(QString text)
{
    return text.replace("{portal}", portalSiteName()).replace("{service}", serviceSiteName());
}

// One scenario: the answers given to readOnce, and what each format and the widget must make of
// them.
struct BarCase {
    const char *name;
    // What each source answered (none: its probe failed), and the user's
    // decimal separator.
    std::optional<QByteArray> feed;
    // Defaults to the readable month page, so most cases vary only the feed.
    std::optional<QByteArray> page = MonthPage;
    // Applied as the user's decimal separator in SetUp, before the reading is taken.
    char separator = '.';
    // The text format's line, Waybar's class and its tooltip's lines before
    // the failures' words.
    QString text;
    QString cssClass;
    QStringList tooltip;
    // The json format's values that tell the cases apart.
    QJsonValue temperature, celsius, warningClass, refreshed, sunrise;
    // Kept in the order statusFailures must return them; the placeholders are filled before
    // comparing.
    QList<StatusFailure> failures = {};
    // What the widget's own face and notices make of the same answers.
    QString widgetTemperature = {};
    // When false, the widget's refresh field must read frissítve instead of 14:07.
    bool widgetRefreshed = true;
    // Every notice's widget text in order, with placeholders filled before comparing.
    QStringList widgetSays = {};
};
void PrintTo(const BarCase &c, std::ostream *os) { *os << c.name; }

// Each case changes the global time format and decimal separator. The fixture puts back the values
// found when it was built, so no case leaks them into another.
class StatusBarTest : public ::testing::TestWithParam<BarCase> {
protected:
    void SetUp() override
    {
        setLongTimeFormat(QStringLiteral("%H:%M:%S"));
        // Under ',' only "5,5" converts to a celsius value. "5.5" still shows as text, but it
        // leaves celsius null and adds a feed failure.
        setDecimalSeparator(QLatin1Char(GetParam().separator));
    }
    void TearDown() override
    {
        setLongTimeFormat(m_format);
        setDecimalSeparator(m_separator);
    }

private:
    // Read at construction, before SetUp runs, which is what lets TearDown restore them.
    QString m_format = longTimeFormat();
    QChar m_separator = decimalSeparator();
};

TEST_P(StatusBarTest, EveryFormatAndTheWidgetTellTheSameReading)
{
    const BarCase &c = GetParam();
    // A single read of both answers for Baja. Its reading and notices feed every format below and
    // the widget.
    const SingleReading one = readOnce(QStringLiteral("Baja"), c.feed, c.page, At, 1);
    QList<StatusFailure> failures = c.failures;
    // Placeholders are filled in a copy, leaving the shared parameter untouched.
    for (StatusFailure &f : failures)
        f.words = words(f.words);
    EXPECT_EQ(statusFailures(one.reading, one.notices), failures);

    EXPECT_EQ(statusOutput(one.reading, one.notices, StatusFormat::Text), c.text.toUtf8() + '\n');

    const QByteArray waybarLine = statusOutput(one.reading, one.notices, StatusFormat::Waybar);
    // Each format's line ends in a newline, and the Waybar one is checked for it before parsing.
    ASSERT_TRUE(waybarLine.endsWith('\n'));
    const QJsonObject waybar = QJsonDocument::fromJson(waybarLine).object();
    // Exactly these three keys are allowed. keys() returns them sorted, hence the alphabetical
    // order.
    EXPECT_EQ(waybar.keys(), (QStringList{"class", "text", "tooltip"}));
    EXPECT_EQ(waybar.value("text").toString(), c.text);
    EXPECT_EQ(waybar.value("class").toString(), c.cssClass);
    QStringList tooltip = c.tooltip;
    // The tooltip is the case's lines followed by each failure's words, one per line.
    for (const StatusFailure &f : failures)
        tooltip.append(f.words);
    EXPECT_EQ(waybar.value("tooltip").toString().split('\n'), tooltip);

    const QJsonObject json
        = QJsonDocument::fromJson(statusOutput(one.reading, one.notices, StatusFormat::Json)).object();
    EXPECT_EQ(json.value("place"), QJsonValue("Baja"));
    // A field the case leaves at its default is a null QJsonValue, while a missing key reads as
    // undefined. Such cases therefore require the key to be present with null, e.g. temperature,
    // celsius and refreshed when the feed was unreachable.
    EXPECT_EQ(json.value("temperature"), c.temperature);
    EXPECT_EQ(json.value("celsius"), c.celsius);
    EXPECT_EQ(json.value("warningClass"), c.warningClass);
    EXPECT_EQ(json.value("refreshed"), c.refreshed);
    EXPECT_EQ(json.value("sunrise"), c.sunrise);
    QJsonArray sources, errors;
    // failed and errors are parallel arrays in failure order, feed before almanac when both fail.
    for (const StatusFailure &f : failures) {
        sources.append(f.source);
        errors.append(f.words);
    }
    EXPECT_EQ(json.value("failed"), QJsonValue(sources));
    EXPECT_EQ(json.value("errors"), QJsonValue(errors));

    // The widget face is drawn from the same reading the bars used.
    const WidgetFace face = widgetFace(one.reading, true);
    EXPECT_EQ(face.temperature.text, c.widgetTemperature);
    // The widget shows the hour and minute of At, or frissítve where the case says it did not
    // refresh.
    EXPECT_EQ(face.refreshed.text, c.widgetRefreshed ? QStringLiteral("14:07") : QStringLiteral("frissítve"));
    QStringList says;
    // Every notice becomes widget text, so widgetSays must list them all, raw conversion messages
    // such as "'x' is not a valid integer value" included.
    for (const Notice &n : one.notices)
        says.append(widgetNotice(n).text);
    QStringList widgetSays;
    for (const QString &w : c.widgetSays)
        widgetSays.append(words(w));
    EXPECT_EQ(says, widgetSays);
}

// Failure words with placeholders for the site names, filled by words(). Each source has one text
// for no answer and one for an unreadable answer.
const QString Outage = QStringLiteral("Az {portal} oldal nem elérhető, vagy nincs internetkapcsolat.");
const QString FeedNotRead = QStringLiteral("Az {portal} oldal válasza nem értelmezhető.");
const QString PageGone = QStringLiteral("A {service} oldal nem elérhető.");
const QString PageNotRead = QStringLiteral("A {service} oldal válasza nem értelmezhető.");

// Day 25 is the full moon on the month page, so a read page adds the phase line after the times.
const QStringList FullMoonToday = Times + QStringList{"Holdfázis: Telehold"};

// -3 gives the cold class and warning, 36 the hot ones, and 20 neither; sky code 0 leaves no sky
// text. A failed or unreadable feed leaves only the place in the text and the unavailable class. A
// failed page only drops the almanac lines and sunrise.
INSTANTIATE_TEST_SUITE_P(
    Answers, StatusBarTest,
    ::testing::Values(BarCase{.name = "FullReading",
                              .feed = feed("22", "-3"),
                              .text = "Baja -3 ˙C Közepesen felhős",
                              .cssClass = "cold",
                              .tooltip = QStringList{"Baja", "Hőmérséklet: -3 ˙C", "Közepesen felhős", "Figyelem!",
                                                     "Fagypont alatti hőmérséklet!"}
                                       + FullMoonToday + QStringList{"Adatok frissítve: 14:07"},
                              .temperature = "-3 ˙C",
                              .celsius = -3.0,
                              .warningClass = "cold",
                              .refreshed = "14:07",
                              .sunrise = "05:39",
                              .widgetTemperature = "-3 ˙C"},
                      BarCase{.name = "HotDay",
                              .feed = feed("10", "36"),
                              .text = "Baja 36 ˙C Derült",
                              .cssClass = "hot",
                              .tooltip = QStringList{"Baja", "Hőmérséklet: 36 ˙C", "Derült", "Figyelem!",
                                                     "Extrém magas hőmérséklet!"}
                                       + FullMoonToday + QStringList{"Adatok frissítve: 14:07"},
                              .temperature = "36 ˙C",
                              .celsius = 36.0,
                              .warningClass = "hot",
                              .refreshed = "14:07",
                              .sunrise = "05:39",
                              .widgetTemperature = "36 ˙C"},
                      BarCase{.name = "PlaceholderSkyAndNoWarning",
                              .feed = feed("0", "20"),
                              .text = "Baja 20 ˙C",
                              .tooltip = QStringList{"Baja", "Hőmérséklet: 20 ˙C"} + FullMoonToday
                                       + QStringList{"Adatok frissítve: 14:07"},
                              .temperature = "20 ˙C",
                              .celsius = 20.0,
                              .refreshed = "14:07",
                              .sunrise = "05:39",
                              .widgetTemperature = "20 ˙C"},
                      BarCase{.name = "FeedUnreachable",
                              .text = "Baja",
                              .cssClass = "unavailable",
                              .tooltip = QStringList{"Baja"} + FullMoonToday,
                              .sunrise = "05:39",
                              .failures = {{"feed", Outage}},
                              .widgetRefreshed = false,
                              .widgetSays = {Outage}},
                      // The widget stamps the fetch, empties the temperature and says
                      // nothing; a bar says the answer could not be read, and gives no
                      // refresh time for it.
                      BarCase{.name = "FeedAnsweredWithJunk",
                              .feed = Junk,
                              .text = "Baja",
                              .cssClass = "unavailable",
                              .tooltip = QStringList{"Baja"} + FullMoonToday,
                              .sunrise = "05:39",
                              .failures = {{"feed", FeedNotRead}}},
                      BarCase{.name = "SkyCodeThatDoesNotConvert",
                              .feed = feed("x", "12"),
                              .text = "Baja",
                              .cssClass = "unavailable",
                              .tooltip = QStringList{"Baja"} + FullMoonToday,
                              .sunrise = "05:39",
                              .failures = {{"feed", FeedNotRead}},
                              .widgetSays = {"'x' is not a valid integer value"}},
                      BarCase{.name = "MonthPageUnreachable",
                              .feed = feed("22", "12"),
                              .page = std::nullopt,
                              .text = "Baja 12 ˙C Közepesen felhős",
                              .tooltip = {"Baja", "Hőmérséklet: 12 ˙C", "Közepesen felhős", "Adatok frissítve: 14:07"},
                              .temperature = "12 ˙C",
                              .celsius = 12.0,
                              .refreshed = "14:07",
                              .failures = {{"almanac", PageGone}},
                              .widgetTemperature = "12 ˙C",
                              .widgetSays = {PageGone}},
                      // The widget reports the list's own error; a bar says which page's
                      // answer it could not read.
                      BarCase{.name = "MonthPageOfJunk",
                              .feed = feed("22", "12"),
                              .page = Junk,
                              .text = "Baja 12 ˙C Közepesen felhős",
                              .tooltip = {"Baja", "Hőmérséklet: 12 ˙C", "Közepesen felhős", "Adatok frissítve: 14:07"},
                              .temperature = "12 ˙C",
                              .celsius = 12.0,
                              .refreshed = "14:07",
                              .failures = {{"almanac", PageNotRead}},
                              .widgetTemperature = "12 ˙C",
                              .widgetSays = {"List index out of bounds (0)"}},
                      // A point where the user's locale writes a comma: the widget shows
                      // the temperature as read and reports the conversion; a bar shows
                      // it too, with no warning class rather than "unavailable", and says
                      // that the temperature could not be read as a number.
                      BarCase{.name = "TemperatureInTheOtherDecimalForm",
                              .feed = feed("22", "5.5"),
                              .separator = ',',
                              .text = "Baja 5.5 ˙C Közepesen felhős",
                              .tooltip = QStringList{"Baja", "Hőmérséklet: 5.5 ˙C", "Közepesen felhős"} + FullMoonToday
                                       + QStringList{"Adatok frissítve: 14:07"},
                              .temperature = "5.5 ˙C",
                              .refreshed = "14:07",
                              .sunrise = "05:39",
                              .failures = {{"feed", "A hőmérséklet nem értelmezhető: 5.5"}},
                              .widgetTemperature = "5.5 ˙C",
                              .widgetSays = {"'5.5' is not a valid floating point value"}},
                      BarCase{.name = "TemperatureInTheLocalesDecimalForm",
                              .feed = feed("22", "5,5"),
                              .separator = ',',
                              .text = "Baja 5,5 ˙C Közepesen felhős",
                              .tooltip = QStringList{"Baja", "Hőmérséklet: 5,5 ˙C", "Közepesen felhős"} + FullMoonToday
                                       + QStringList{"Adatok frissítve: 14:07"},
                              .temperature = "5,5 ˙C",
                              .celsius = 5.5,
                              .refreshed = "14:07",
                              .sunrise = "05:39",
                              .widgetTemperature = "5,5 ˙C"},
                      BarCase{.name = "NeitherSource",
                              .page = std::nullopt,
                              .text = "Baja",
                              .cssClass = "unavailable",
                              .tooltip = {"Baja"},
                              .failures = {{"feed", Outage}, {"almanac", PageGone}},
                              .widgetRefreshed = false,
                              .widgetSays = {Outage, PageGone}}),
    [](const auto &info) { return std::string(info.param.name); });

// Waybar reads text and tooltip as Pango markup.
TEST(StatusBar, WaybarEscapesMarkup)
{
    // No month page is given, which adds an almanac failure but leaves the start of the text and
    // tooltip unchanged.
    const SingleReading one = readOnce(QStringLiteral("A&B <i>"), feed("10", "20"), std::nullopt, At, 1);
    const QJsonObject waybar
        = QJsonDocument::fromJson(statusOutput(one.reading, one.notices, StatusFormat::Waybar)).object();
    // Only the beginnings are checked. &, < and > in the place name come out as entities in both
    // text and tooltip.
    EXPECT_TRUE(waybar.value("text").toString().startsWith("A&amp;B &lt;i&gt; 20 "))
        << waybar.value("text").toString().toStdString();
    EXPECT_TRUE(waybar.value("tooltip").toString().startsWith("A&amp;B &lt;i&gt;\n"));
    // The plain text format prints the same name unescaped.
    EXPECT_EQ(statusOutput(one.reading, one.notices, StatusFormat::Text), QByteArray("A&B <i> 20 ˙C Derült\n"));
}

} // namespace
