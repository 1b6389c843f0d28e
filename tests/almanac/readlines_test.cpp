// The widget reads only the month page's lines that ParseNapHold keeps; for
// every kind of page it must leave what reading all of them leaves.
#include "almanac/almanac.h"
#include "almanac/samplepage.h"
#include "tests/support/almanacoutcome.h"

#include <gtest/gtest.h>

using namespace nimbora;
using nimbora::testing::readOutcome;
using nimbora::testing::wholePageOutcome;

namespace {

const QDate PhaseDay(2024, 3, 25); // full moon in the sample
const QDate PlainDay(2024, 3, 12);

QByteArray page(const QDate &day, const AlmanacPageOptions &options = {}) { return almanacSamplePage(day, options); }

struct ReadCase {
    const char *name;
    QByteArray body;
    int day;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class KeptLinesTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(KeptLinesTest, LeaveWhatTheWholePageLeaves)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(readOutcome(c.body, c.day), wholePageOutcome(c.body, c.day));
}

QByteArray withTwoCells()
{
    // Today's cell twice: the first one counts.
    QByteArray p = page(PlainDay);
    const qsizetype body = p.indexOf("<body>");
    p.insert(body, "<div class='nap'>25<a href='#aktp' title=\"Telehold: 05:12\">\r\n");
    return p;
}

QByteArray markerBeforeTheCell()
{
    QByteArray p = page(PlainDay, {.withMarker = false});
    p.insert(p.indexOf("<body>"), "<div class='nap_adat'>\r\n\t\t\t01:01&nbsp;02:02</div>\r\n");
    return p;
}

QByteArray withByteOrderMark() { return "\xEF\xBB\xBF" + page(PhaseDay); }

INSTANTIATE_TEST_SUITE_P(
    Pages, KeptLinesTest,
    ::testing::Values(ReadCase{"PhaseDay", page(PhaseDay), 25}, ReadCase{"PlainDay", page(PlainDay), 12},
                      ReadCase{"FirstOfTheMonth", page(QDate(2024, 3, 1)), 1},
                      ReadCase{"LastOfTheMonth", page(QDate(2024, 3, 31)), 31},
                      ReadCase{"GrownToARealPagesSize", page(PhaseDay, {.grownTo = 100 * 1024}), 25},
                      ReadCase{"LineFeedsOnly", page(PlainDay, {.lfOnly = true}), 12},
                      ReadCase{"ByteOrderMark", withByteOrderMark(), 25},
                      ReadCase{"NoCellForToday", page(PlainDay, {.withDayLine = false}), 12},
                      ReadCase{"NoMarker", page(PlainDay, {.withMarker = false}), 12},
                      ReadCase{"CutAfterTheMarker", page(PlainDay, {.linesAfterMarker = 0}), 12},
                      ReadCase{"CutAfterTheSunLine", page(PlainDay, {.linesAfterMarker = 1}), 12},
                      ReadCase{"CellTwice", withTwoCells(), 25},
                      ReadCase{"MarkerBeforeTheCell", markerBeforeTheCell(), 12},
                      ReadCase{"AnotherDaysPage", page(PlainDay), 9}, ReadCase{"EmptyBody", QByteArray(), 12},
                      // The day's number where no line starts, at the start of a
                      // line that is not the cell, then the cell behind blanks
                      // after a ">" and lines ended by lone CRs.
                      ReadCase{"DayNumberElsewhereFirst",
                               "<a href='/12'>x 12</a>\r\n<p>12<b>\r\t12-\r<td>\t 12</div>\r<div "
                               "class='nap_adat'>\r07:12&nbsp;16:05</div>\rx\r&#8212;&nbsp;09:30</div>\r",
                               12},
                      ReadCase{"NulBeforeTheCell", page(PlainDay).replace("<body>", QByteArray("<body>\0", 7)), 12},
                      ReadCase{"SpacedMarkerAndCell",
                               "<div>\r\n1 2</div>\r\n<div\tclass = 'nap_adat' >\r\n0 7:12&nbsp;16:05</div>\r\n"
                               "x\r\n&#8212;&nbsp;09:30</div>\r\n",
                               12}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(KeptLines, APagesFillerAndCalendarAreNotMade)
{
    LineList whole;
    LineList kept;
    const QByteArray body = page(PhaseDay, {.grownTo = 100 * 1024});
    almanacLinesFromBytes(body, whole);
    almanacReadLinesFromBytes(body, 25, kept);
    EXPECT_GT(whole.size(), 5000);
    // Today's cell and the marker with what follows it.
    EXPECT_LT(kept.size(), 30);
    EXPECT_TRUE(kept.constFirst().startsWith(QStringLiteral("25<ahref")));
}

} // namespace
