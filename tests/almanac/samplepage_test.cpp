#include "almanac/almanac.h"
#include "almanac/samplepage.h"
#include "common/errors.h"
#include "tests/support/readingworld.h"
#include "tests/feed/printers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nimbora;

namespace {

struct SampleFixture : ::testing::Test, nimbora::testing::ReadingWorld {
    void read(const QDate &day, const AlmanacPageOptions &options = {})
    {
        state.TodayDay = quint16(day.day());
        almanacLinesFromBytes(almanacSamplePage(day, options), state.NapHoldLines);
        ParseNapHold(ctx);
    }
};

TEST_F(SampleFixture, PageLooksLikeTheRealOne)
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
TEST_F(SampleFixture, PhaseTodayShowsTheMoonOnAnyDay)
{
    const QDate plain(2026, 12, 17), phaseDay(2026, 12, 16);
    read(plain);
    EXPECT_FALSE(display.isShown(Element::ImageHoldFazis));
    read(plain, {.phaseToday = true});
    EXPECT_TRUE(display.isShown(Element::ImageHoldFazis));
    EXPECT_TRUE(display.hint(Element::ImageHoldFazis).contains(QStringLiteral("Első negyed")))
        << display.hint(Element::ImageHoldFazis).toStdString();
    EXPECT_EQ(almanacSamplePage(phaseDay, {.phaseToday = true}), almanacSamplePage(phaseDay));
}

// Every day of a (leap) year reads without error, with times that look like
// times, and the phases come round in their order.
TEST_F(SampleFixture, EveryDayReads)
{
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d$"));
    QList<int> phases;
    for (QDate day(2024, 1, 1); day.year() < 2025; day = day.addDays(1)) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        LineList crlf, lf;
        almanacLinesFromBytes(almanacSamplePage(day), crlf);
        almanacLinesFromBytes(almanacSamplePage(day, {.lfOnly = true}), lf);
        ASSERT_EQ(crlf, lf);

        display.setShown(Element::ImageHoldFazis, false);
        ASSERT_NO_THROW(read(day));
        EXPECT_TRUE(time.match(display.text(Element::LabelNapkelte)).hasMatch());
        EXPECT_TRUE(time.match(display.text(Element::LabelNapnyugta)).hasMatch());
        EXPECT_LT(display.text(Element::LabelNapkelte), QStringLiteral("08:00"));
        EXPECT_GT(display.text(Element::LabelNapnyugta), QStringLiteral("15:30"));
        for (Element e : {Element::LabelHoldkelte, Element::LabelHoldnyugta}) {
            const QString t = display.text(e);
            EXPECT_TRUE(time.match(t).hasMatch() || t == QStringLiteral("--:--")) << t.toStdString();
        }
        if (display.isShown(Element::ImageHoldFazis))
            phases << display.picture(Element::ImageHoldFazis).index;
    }
    // Picture order: new 0, first quarter 1, full 2, last quarter 3.
    ASSERT_GE(phases.size(), 4 * 12);
    for (int i = 1; i < phases.size(); ++i)
        EXPECT_EQ(phases[i], (phases[i - 1] + 1) % 4) << i;
}

TEST_F(SampleFixture, PagesLackingLinesFail)
{
    const QDate day(2024, 12, 9);
    const struct {
        const char *name;
        AlmanacPageOptions options;
        bool sunSet;
    } cases[] = {
        {"no day line", {.withDayLine = false}, false},
        {"no marker", {.withMarker = false}, false},
        {"nothing after the marker", {.linesAfterMarker = 0}, false},
        {"sun line only", {.linesAfterMarker = 1}, true},
        {"no moon line", {.linesAfterMarker = 2}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        display = MemoryDisplay();
        try {
            read(day, c.options);
            ADD_FAILURE() << "no error";
        } catch (const ListIndexError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (0)"));
        }
        EXPECT_EQ(display.text(Element::LabelNapkelte).isEmpty(), !c.sunSet);
        EXPECT_TRUE(display.text(Element::LabelHoldkelte).isEmpty());
    }
}

} // namespace
