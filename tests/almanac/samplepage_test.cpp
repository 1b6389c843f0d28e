// The month page the demo server serves, read for every day of a year.
#include "almanac/almanac.h"
#include "almanac/samplepage.h"

#include "tests/almanac/readingcheck.h"
#include "tests/feed/printers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nimbora;
using Missing = nimbora::SunAndMoon::Missing;

namespace {

TEST(SamplePage, LooksLikeTheRealOne)
{
    const QByteArray page = almanacSamplePage(QDate(2024, 3, 25));
    EXPECT_FALSE(page.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(page.contains("\r\n\t"));
    EXPECT_TRUE(page.contains("\r\n\r\n"));
    EXPECT_TRUE(page.contains("<div class='nap_adat'>"));
    // The phase names as UTF-8 bytes, the two-word ones with their blank.
    EXPECT_TRUE(page.contains("title=\"Telehold: "));
    EXPECT_TRUE(page.contains("title=\"\xC3\x9Ajhold: "));
    EXPECT_TRUE(page.contains("title=\"Els\xC5\x91 negyed: "));
    EXPECT_TRUE(page.contains("title=\"Utols\xC3\xB3 negyed: "));
    EXPECT_FALSE(almanacSamplePage(QDate(2024, 3, 25), {.lfOnly = true}).contains('\r'));
}

// The demo's accessibility test needs the moon on any day: with the option
// a day without a phase of its own shows the month's nearest one, and a
// phase day keeps its own.
TEST(SamplePage, PhaseTodayShowsTheMoonOnAnyDay)
{
    const QDate plain(2026, 12, 17), phaseDay(2026, 12, 16);
    EXPECT_FALSE(readAlmanac(almanacSamplePage(plain), plain).phaseLinked);
    const SunAndMoon shown = readAlmanac(almanacSamplePage(plain, {.phaseToday = true}), plain);
    EXPECT_TRUE(shown.phaseLinked);
    EXPECT_EQ(shown.phase, MoonPhase::FirstQuarter);
    EXPECT_EQ(almanacSamplePage(phaseDay, {.phaseToday = true}), almanacSamplePage(phaseDay));
}

// Every day of a (leap) year reads without failure, with times that look
// like times, and the phases come round in their order.
TEST(SamplePage, EveryDayOfALeapYearReads)
{
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d$"));
    QList<int> phases;
    for (QDate day(2024, 1, 1); day.year() < 2025; day = day.addDays(1)) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        ASSERT_EQ(almanacLines(almanacSamplePage(day)), almanacLines(almanacSamplePage(day, {.lfOnly = true})));

        const SunAndMoon r = readAlmanac(almanacSamplePage(day), day);
        ASSERT_EQ(r.missing, Missing::Nothing);
        ASSERT_TRUE(r.sun && r.moon);
        EXPECT_TRUE(time.match(r.sun->rise).hasMatch()) << r.sun->rise.toStdString();
        EXPECT_TRUE(time.match(r.sun->set).hasMatch()) << r.sun->set.toStdString();
        EXPECT_LT(r.sun->rise, QStringLiteral("08:00"));
        EXPECT_GT(r.sun->set, QStringLiteral("15:30"));
        for (const QString &t : {r.moon->rise, r.moon->set})
            EXPECT_TRUE(time.match(t).hasMatch() || t == QStringLiteral("--:--")) << t.toStdString();
        if (r.phaseLinked) {
            // The sample's names are the four the reader knows.
            ASSERT_TRUE(r.phase.has_value());
            phases << int(*r.phase);
        }
    }
    // The phases' order: new, first quarter, full, last quarter.
    ASSERT_GE(phases.size(), 4 * 12);
    for (int i = 1; i < phases.size(); ++i)
        EXPECT_EQ(phases[i], (phases[i - 1] + 1) % 4) << i;
}

struct LackingCase {
    const char *name;
    AlmanacPageOptions options;
    Missing missing;
    bool sunRead;
};
void PrintTo(const LackingCase &c, std::ostream *os) { *os << c.name; }

class LackingPageTest : public ::testing::TestWithParam<LackingCase> { };

TEST_P(LackingPageTest, FailsWithWhatWasReadBefore)
{
    const QDate day(2024, 12, 9);
    const SunAndMoon r = readAlmanac(almanacSamplePage(day, GetParam().options), day);
    EXPECT_EQ(r.missing, GetParam().missing);
    EXPECT_EQ(r.sun.has_value(), GetParam().sunRead);
    EXPECT_FALSE(r.moon.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LackingPageTest,
    ::testing::Values(LackingCase{"NoDayLine", {.withDayLine = false}, Missing::TodaysCell, false},
                      LackingCase{"NoMarker", {.withMarker = false}, Missing::Marker, false},
                      LackingCase{"NothingAfterTheMarker", {.linesAfterMarker = 0}, Missing::SunLine, false},
                      LackingCase{"SunLineOnly", {.linesAfterMarker = 1}, Missing::LineBetween, true},
                      LackingCase{"NoMoonLine", {.linesAfterMarker = 2}, Missing::MoonLine, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
