// The month page's normalised lines and a day to what the page says of it.
#include "almanac/almanac.h"
#include "common/errors.h"
#include "net/textlines.h"

#include "tests/almanac/readingcheck.h"
#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;
using nimbora::testing::expectReading;
using Missing = nimbora::SunAndMoon::Missing;

namespace {

// The lines are in their normalised form, blanks gone, as almanacLines gives them. In the cases
// the sun's times come from the first line after the marker and the moon's from the third, and the
// line between is skipped whatever it holds.
const QString Marker = QStringLiteral("<divclass='nap_adat'>");
const QString SunLine = QStringLiteral("07:12&nbsp;16:05</div>");
const QString Between = QStringLiteral("<divclass='hold_adat'>");
const QString MoonLine = QStringLiteral("&#8212;&nbsp;09:30</div>");

// Today's block as the normalised page carries it, and what follows it.
const QStringList Block = {Marker,
                           SunLine,
                           Between,
                           MoonLine,
                           QStringLiteral("</div>"),
                           QStringLiteral("<p>"),
                           QStringLiteral("13:13&nbsp;14:14</div>")};
// "07:12&nbsp;16:05</div>" splits at &nbsp; and loses its "</div>", and "&#8212;" reads as
// "--:--", as the ShortAndCleanedLines case shows too.
const RiseAndSet BlockSun{QStringLiteral("07:12"), QStringLiteral("16:05")};
const RiseAndSet BlockMoon{QStringLiteral("--:--"), QStringLiteral("09:30")};

// A phase link line of the calendar, the name taken as the page's UTF-8
// bytes read one character per byte, its blank gone.
QString linkLine(int day, const char *utf8Name)
{
    // The blank is removed as normalisation would remove it, and decodeAnsi keeps each UTF-8 byte
    // as one character, so a name with an accented letter comes out one character longer than it
    // reads.
    QByteArray name(utf8Name);
    name.replace(' ', "");
    return QString::number(day) + QStringLiteral("<ahref='#aktp'title=\"") + decodeAnsi(name)
         + QStringLiteral(":05:12\">");
}

QStringList calendar(const QStringList &cells)
{
    // Each cell follows its own opening line, as on the page, and the calendar is closed before
    // Block is appended behind it.
    QStringList lines{QStringLiteral("<divclass='naptar'>")};
    for (const QString &cell : cells)
        lines << QStringLiteral("<divclass='nap'>") << cell;
    lines << QStringLiteral("</div>");
    return lines;
}

// The defaults give Block's reading with nothing missing. ranOut keeps no moon, and it keeps a sun
// only where the lines reached the sun's line.
SunAndMoon times(std::optional<RiseAndSet> sun = BlockSun, std::optional<RiseAndSet> moon = BlockMoon,
                 Missing missing = Missing::Nothing)
{
    SunAndMoon r;
    r.sun = sun;
    r.moon = moon;
    r.missing = missing;
    return r;
}

// The page ran out before it gave the times it lacks.
SunAndMoon ranOut(Missing missing, std::optional<RiseAndSet> sun = std::nullopt)
{
    return times(sun, std::nullopt, missing);
}

// Takes the reading by value so a phase can be marked on a complete reading or on a failed one, as
// NoMarkerAfterAPhaseDay does.
SunAndMoon phase(MoonPhase phase, SunAndMoon r = times())
{
    r.phaseLinked = true;
    r.phase = phase;
    return r;
}

// A link whose name is none of the four: linked, but no phase of its own.
SunAndMoon unknownPhase(SunAndMoon r = times())
{
    r.phaseLinked = true;
    return r;
}

struct LinesCase {
    const char *name;
    int day;
    QStringList lines;
    SunAndMoon expected;
};
void PrintTo(const LinesCase &c, std::ostream *os) { *os << c.name; }

class ReadAlmanacTest : public ::testing::TestWithParam<LinesCase> { };

TEST_P(ReadAlmanacTest, PhaseAndTimesOfTheDay)
{
    const LinesCase &c = GetParam();
    expectReading(readAlmanac(c.lines, c.day), c.expected);
}

std::vector<LinesCase> linesCases()
{
    const QString fiveDiv = QStringLiteral("5</div>");
    const QString fifteenDiv = QStringLiteral("15</div>");
    // A cell counts only where its line starts with the whole day number, so "15</div>" is not day
    // 5 and "11<a..." is not day 1, and the first matching cell wins, so a later link of day 12 is
    // ignored. A phase is told by the name's length as linkLine measures it: six characters,
    // whether Holdak or Újhold read as real characters, link no phase. Short lines are read as far
    // as they go: "07:1" gives a rise with an empty set, and a third time on the moon's line is
    // dropped.
    return {
        {"PlainDay5AfterDay15", 5, calendar({fifteenDiv, fiveDiv}) + Block, times()},
        {"PlainDayWithAPhaseLinkLater", 12, calendar({"12</div>", linkLine(12, "Telehold")}) + Block, times()},
        {"NewMoon", 12, calendar({"11</div>", linkLine(12, "Újhold")}) + Block, phase(MoonPhase::NewMoon)},
        {"FullMoon", 12, calendar({linkLine(12, "Telehold")}) + Block, phase(MoonPhase::FullMoon)},
        {"FirstQuarter", 1, calendar({linkLine(1, "Első negyed")}) + Block, phase(MoonPhase::FirstQuarter)},
        {"LastQuarter", 31, calendar({linkLine(31, "Utolsó negyed")}) + Block, phase(MoonPhase::LastQuarter)},
        {"PhaseOfDay11IsNotDay1", 1, calendar({linkLine(11, "Újhold"), "1</div>"}) + Block, times()},
        {"PlainDay1IsNotDay10", 1, calendar({"10</div>", linkLine(1, "Telehold")}) + Block, phase(MoonPhase::FullMoon)},
        {"NameOfUnknownLength", 12, calendar({linkLine(12, "Holdak")}) + Block, unknownPhase()},
        // Decoded as real characters Újhold measures 6.
        {"NewMoonReadAsCharacters", 12, calendar({QStringLiteral("12<ahref='#'title=\"Újhold:05:12\">")}) + Block,
         unknownPhase()},
        {"ShortAndCleanedLines", 5, QStringList{fiveDiv, Marker, "07:1", "x", "&#8212;&#8212;</div>", "never"},
         times(RiseAndSet{"07:1", ""}, RiseAndSet{"--:--", "--:--"})},
        {"EmptySunLineLongMoonLine", 5, QStringList{fiveDiv, Marker, "", "x", "06:01&nbsp;18:59&nbsp;23:00</div>"},
         times(RiseAndSet{"", ""}, RiseAndSet{"06:01", "18:59"})},
        {"SunsetCutShort", 5, QStringList{fiveDiv, Marker, "07:12&nbsp;16", "x", "1"},
         times(RiseAndSet{"07:12", "16"}, RiseAndSet{"1", ""})},
        {"MarkerTwiceTheFirstAfterTheCellCounts", 5,
         QStringList{fiveDiv, Marker, SunLine, Between, MoonLine, Marker, "01:01&nbsp;02:02</div>", "x",
                     "03:03&nbsp;04:04</div>"},
         times()},
        // Failures: the lines run out; what was read before stands.
        {"NoDayLine", 5, calendar({fifteenDiv, "25</div>"}) + Block, ranOut(Missing::TodaysCell)},
        {"MarkerOnlyBeforeTheDayLine", 5, QStringList{Marker, SunLine, Between, MoonLine, fiveDiv},
         ranOut(Missing::Marker)},
        {"NoMarkerAfterAPhaseDay", 12, calendar({linkLine(12, "Telehold")}),
         phase(MoonPhase::FullMoon, ranOut(Missing::Marker))},
        {"NothingAfterTheMarker", 5, QStringList{fiveDiv, Marker}, ranOut(Missing::SunLine)},
        {"SunLineOnly", 5, QStringList{fiveDiv, Marker, SunLine}, ranOut(Missing::LineBetween, BlockSun)},
        {"NoMoonLine", 5, QStringList{fiveDiv, Marker, SunLine, Between}, ranOut(Missing::MoonLine, BlockSun)},
        {"EmptyList", 5, QStringList{}, ranOut(Missing::TodaysCell)},
    };
}

// Case names become test names, so they must stay letters and digits as googletest requires.
INSTANTIATE_TEST_SUITE_P(Lines, ReadAlmanacTest, ::testing::ValuesIn(linesCases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
