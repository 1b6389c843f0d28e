// A month page's bytes and today's date to what the page says of the day:
// decoding, the page's line forms and today's cell among look-alikes.
#include "almanac/almanac.h"
#include "almanac/samplepage.h"

#include "tests/almanac/readingcheck.h"
#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;
using nimbora::testing::expectReading;
using Missing = nimbora::SunAndMoon::Missing;

namespace {

const QDate PhaseDay(2024, 3, 25); // full moon in the sample
const QDate PlainDay(2024, 3, 12);

// A small page: day 25 is a full moon, then today's block.
const QByteArray SmallPage = "<html>\r\n<div class='naptar'>\r\n"
                             "\t<div class='nap'>24</div>\r\n"
                             "\t<div class='nap'>25<a href='#' title=\"Telehold: 08:00\"><img /></a></div>\r\n"
                             "</div>\r\n\r\n"
                             "<div class='nap_adat'>\r\n"
                             "\t05:39&nbsp;18:02</div>\r\n"
                             "<div class='hold_adat'>\r\n"
                             "\t18:27&nbsp;&#8212;</div>\r\n"
                             "</html>\r\n";

// phaseLinked is set exactly when a phase is given, so these expectations cannot express a link
// without a known phase.
SunAndMoon reading(std::optional<RiseAndSet> sun, std::optional<RiseAndSet> moon,
                   std::optional<MoonPhase> phase = std::nullopt, Missing missing = Missing::Nothing)
{
    SunAndMoon r;
    r.phaseLinked = phase.has_value();
    r.phase = phase;
    r.sun = sun;
    r.moon = moon;
    r.missing = missing;
    return r;
}

// Taken from the small page's lines: "05:39&nbsp;18:02" for the sun, and "18:27&nbsp;&#8212;" for
// the moon, with its dash read as "--:--".
const RiseAndSet SmallSun{QStringLiteral("05:39"), QStringLiteral("18:02")};
const RiseAndSet SmallMoon{QStringLiteral("18:27"), QStringLiteral("--:--")};
// Day 25's cell carries a Telehold link, which the reader takes for a full moon.
const SunAndMoon SmallFullMoon = reading(SmallSun, SmallMoon, MoonPhase::FullMoon);
// What an unread page gives: only today's cell is reported missing, with no times and no phase.
const SunAndMoon NothingRead = reading(std::nullopt, std::nullopt, std::nullopt, Missing::TodaysCell);

QByteArray smallPageWith(const QByteArray &before, const QByteArray &inserted)
{
    QByteArray page = SmallPage;
    // before must occur in SmallPage; the insertion goes in front of its first occurrence.
    return page.insert(page.indexOf(before), inserted);
}

struct BytesCase {
    const char *name;
    QByteArray page;
    QDate today;
    SunAndMoon expected;
};
void PrintTo(const BytesCase &c, std::ostream *os) { *os << c.name; }

class PageBytesTest : public ::testing::TestWithParam<BytesCase> { };

TEST_P(PageBytesTest, ReadForToday)
{
    const BytesCase &c = GetParam();
    // Only the day of the month is looked for, so the small page read for day 24 of another month
    // finds cell 24, which carries no phase link.
    expectReading(readAlmanac(c.page, c.today), c.expected);
}

// In DayNumberElsewhereFirst the normalised lines "x12</a>", "12<b>" and "12-" carry the number
// but are no cell, and the cell is "12</div>" after "<td>". In SpacedMarkerAndCell, removing
// blanks and tabs turns "1 2</div>" into the cell, the spaced div into the marker, and "0 7:12"
// into "07:12". In CellTwice the first of two cells of day 25 decides, so the inserted new-moon
// cell wins over the page's full moon.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageBytesTest,
    ::testing::Values(BytesCase{"FullMoonDay", SmallPage, QDate(2024, 3, 25), SmallFullMoon},
                      BytesCase{"PlainDayOfAnotherMonth", SmallPage, QDate(2024, 11, 24), reading(SmallSun, SmallMoon)},
                      // Today's cell twice: the first one counts.
                      BytesCase{
                          "CellTwice",
                          smallPageWith("<div class='naptar'>",
                                        "<div class='nap'>25<a href='#' title=\"\xC3\x9Ajhold: 01:00\"></a></div>\r\n"),
                          QDate(2024, 3, 25), reading(SmallSun, SmallMoon, MoonPhase::NewMoon)},
                      // The times' block counts only after today's cell.
                      BytesCase{"MarkerOnlyBeforeTheCell",
                                "<div class='nap_adat'>\r\n\t01:01&nbsp;02:02</div>\r\nx\r\n03:03&nbsp;04:04</div>\r\n"
                                "<div class='nap'>25</div>\r\n</html>\r\n",
                                QDate(2024, 3, 25), reading(std::nullopt, std::nullopt, std::nullopt, Missing::Marker)},
                      // A NUL ends the page before today's cell.
                      BytesCase{"NulBeforeTheCell", smallPageWith("<div class='naptar'>", QByteArray(1, '\0')),
                                QDate(2024, 3, 25), NothingRead},
                      BytesCase{"EmptyBody", QByteArray(), QDate(2024, 3, 25), NothingRead},
                      // Read one character per byte, a UTF-8 letter's two bytes stay two
                      // characters and do not upset the lines around them.
                      BytesCase{"Utf8LettersWithoutByteOrderMark",
                                "<b>Els\xC5\x91</b>\n<div class='nap'>25</div>\n<div class='nap_adat'>\n"
                                "05:39&nbsp;18:02</div>\nx\n06:00&nbsp;19:00</div>\n",
                                QDate(2024, 3, 25), reading(SmallSun, RiseAndSet{"06:00", "19:00"})},
                      // The day's number where no line starts, at the start of a line that
                      // is not the cell, then the cell behind blanks after a ">" and lines
                      // ended by lone CRs.
                      BytesCase{"DayNumberElsewhereFirst",
                                "<a href='/12'>x 12</a>\r\n<p>12<b>\r\t12-\r<td>\t 12</div>\r<div "
                                "class='nap_adat'>\r07:12&nbsp;16:05</div>\rx\r&#8212;&nbsp;09:30</div>\r",
                                PlainDay, reading(RiseAndSet{"07:12", "16:05"}, RiseAndSet{"--:--", "09:30"})},
                      BytesCase{"SpacedMarkerAndCell",
                                "<div>\r\n1 2</div>\r\n<div\tclass = 'nap_adat' >\r\n0 7:12&nbsp;16:05</div>\r\n"
                                "x\r\n&#8212;&nbsp;09:30</div>\r\n",
                                PlainDay, reading(RiseAndSet{"07:12", "16:05"}, RiseAndSet{"--:--", "09:30"})},
                      BytesCase{"Utf16Page",
                                [] {
                                    // Each byte of the Latin-1 page becomes one 16-bit unit, and
                                    // the units follow the FF FE mark as text.size() * 2 raw
                                    // bytes.
                                    const QString text = QString::fromLatin1(SmallPage);
                                    return QByteArray("\xFF\xFE", 2)
                                         + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
                                }(),
                                QDate(2024, 3, 25), SmallFullMoon}),
    [](const auto &info) { return std::string(info.param.name); });

// Forms of the same page that must read as the page itself.
struct FormCase {
    const char *name;
    QByteArray page;
    QDate today;
};
void PrintTo(const FormCase &c, std::ostream *os) { *os << c.name; }

class PageFormTest : public ::testing::TestWithParam<FormCase> { };

TEST_P(PageFormTest, ReadsAsThePageItself)
{
    const FormCase &c = GetParam();
    // The plain sample page for the same day is the reference, and the assertion keeps two equally
    // failed readings from passing as equal.
    const SunAndMoon plain = readAlmanac(almanacSamplePage(c.today), c.today);
    ASSERT_TRUE(plain.moon.has_value()) << "the plain page reads";
    expectReading(readAlmanac(c.page, c.today), plain);
}

// The page is taken by value so the replacement can be made on a temporary and returned.
QByteArray replaced(QByteArray page, const QByteArray &from, const QByteArray &to) { return page.replace(from, to); }

// Each form changes only the line ends, the tabs, the size or a leading UTF-8 mark. Each must give
// exactly the plain page's reading for its day, whether that day has a phase or not.
INSTANTIATE_TEST_SUITE_P(
    Forms, PageFormTest,
    ::testing::Values(FormCase{"LineFeedsOnly", almanacSamplePage(PlainDay, {.lfOnly = true}), PlainDay},
                      FormCase{"LineFeedsOnlyOnAPhaseDay", almanacSamplePage(PhaseDay, {.lfOnly = true}), PhaseDay},
                      FormCase{"CarriageReturnsOnly", replaced(almanacSamplePage(PlainDay), "\r\n", "\r"), PlainDay},
                      FormCase{"SpacesForTabs", replaced(almanacSamplePage(PhaseDay), "\t", " "), PhaseDay},
                      FormCase{"GrownToARealPagesSize", almanacSamplePage(PhaseDay, {.grownTo = 100 * 1024}), PhaseDay},
                      FormCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF" + almanacSamplePage(PhaseDay), PhaseDay}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
