#include "almanac/almanac.h"
#include "common/errors.h"
#include "tests/support/readingworld.h"
#include "net/textlines.h"
#include "tests/feed/printers.h"

#include <gtest/gtest.h>
#include <optional>

using namespace nimbora;

namespace {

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
const QStringList AfterReading = Block.mid(3);

// A phase link line of the calendar, the name taken as the page's UTF-8
// bytes read one character per byte, its blank gone.
QString linkLine(int day, const char *utf8Name)
{
    QByteArray name(utf8Name);
    name.replace(' ', "");
    return QString::number(day) + QStringLiteral("<ahref='#aktp'title=\"") + decodeAnsi(name)
         + QStringLiteral(":05:12\">");
}

QStringList calendar(const QStringList &cells)
{
    QStringList lines{QStringLiteral("<divclass='naptar'>")};
    for (const QString &cell : cells)
        lines << QStringLiteral("<divclass='nap'>") << cell;
    lines << QStringLiteral("</div>");
    return lines;
}

struct Times {
    QString first, second;
};

const Times OldSun{QStringLiteral("régi1"), QStringLiteral("régi2")};
const Times OldMoon{QStringLiteral("régi3"), QStringLiteral("régi4")};
const PictureRef EarlierPhase{Collection::PngCollectionHold, 2};
const QString EarlierHint = QStringLiteral("Holdfázis: Telehold");

struct NapCase {
    const char *name;
    int day;
    QStringList lines;
    bool earlierPhase; // the image showed the full moon before
    bool phaseShown;
    PictureRef picture;
    QString hint;
    std::optional<Times> sun;  // empty: kept
    std::optional<Times> moon; // empty: kept
    QStringList linesLeft;
    bool fails; // "List index out of bounds (0)"
};

PictureRef hold(int i) { return {Collection::PngCollectionHold, i}; }
const Times NewSun{QStringLiteral("07:12"), QStringLiteral("16:05")};
const Times NewMoon{QStringLiteral("--:--"), QStringLiteral("09:30")};

std::vector<NapCase> napCases()
{
    const QString fiveDiv = QStringLiteral("5</div>");
    const QString fifteenDiv = QStringLiteral("15</div>");
    return {
        {"plain day 5 after day 15", 5, calendar({fifteenDiv, fiveDiv}) + Block, true, false, EarlierPhase, EarlierHint,
         NewSun, NewMoon, AfterReading, false},
        {"plain day with a phase link later",
         12,
         calendar({"12</div>", linkLine(12, "Telehold")}) + Block,
         false,
         false,
         {},
         {},
         NewSun,
         NewMoon,
         AfterReading,
         false},
        {"new moon", 12, calendar({"11</div>", linkLine(12, "Újhold")}) + Block, false, true, hold(0),
         QStringLiteral("Holdfázis: Újhold"), NewSun, NewMoon, AfterReading, false},
        {"full moon", 12, calendar({linkLine(12, "Telehold")}) + Block, false, true, hold(2),
         QStringLiteral("Holdfázis: Telehold"), NewSun, NewMoon, AfterReading, false},
        {"first quarter", 1, calendar({linkLine(1, "Első negyed")}) + Block, true, true, hold(1),
         QStringLiteral("Holdfázis: Első negyed"), NewSun, NewMoon, AfterReading, false},
        {"last quarter", 31, calendar({linkLine(31, "Utolsó negyed")}) + Block, false, true, hold(3),
         QStringLiteral("Holdfázis: Utolsó negyed"), NewSun, NewMoon, AfterReading, false},
        {"phase of day 1 is not day 11",
         1,
         calendar({linkLine(11, "Újhold"), "1</div>"}) + Block,
         false,
         false,
         {},
         {},
         NewSun,
         NewMoon,
         AfterReading,
         false},
        {"unknown length keeps the earlier phase", 12, calendar({linkLine(12, "Holdak")}) + Block, true, true,
         EarlierPhase, EarlierHint, NewSun, NewMoon, AfterReading, false},
        {"unknown length on a first reading",
         12,
         calendar({linkLine(12, "Holdak")}) + Block,
         false,
         true,
         {},
         {},
         NewSun,
         NewMoon,
         AfterReading,
         false},
        // Decoded as real characters Újhold measures 6.
        {"new moon read as characters",
         12,
         calendar({QStringLiteral("12<ahref='#'title=\"Újhold:05:12\">")}) + Block,
         false,
         true,
         {},
         {},
         NewSun,
         NewMoon,
         AfterReading,
         false},
        {"short and cleaned lines",
         5,
         QStringList{fiveDiv, Marker, "07:1", "x", "&#8212;&#8212;</div>", "never"},
         false,
         false,
         {},
         {},
         Times{"07:1", ""},
         Times{"--:--", "--:--"},
         {"&#8212;&#8212;</div>", "never"},
         false},
        {"empty sun line, long moon line",
         5,
         QStringList{fiveDiv, Marker, "", "x", "06:01&nbsp;18:59&nbsp;23:00</div>"},
         false,
         false,
         {},
         {},
         Times{"", ""},
         Times{"06:01", "18:59"},
         {"06:01&nbsp;18:59&nbsp;23:00</div>"},
         false},
        {"sunset cut short",
         5,
         QStringList{fiveDiv, Marker, "07:12&nbsp;16", "x", "1"},
         false,
         false,
         {},
         {},
         Times{"07:12", "16"},
         Times{"1", ""},
         {"1"},
         false},
        // Failures: the list runs out; what was set before stays.
        {"no day line",
         5,
         calendar({fifteenDiv, "25</div>"}) + Block,
         true,
         false,
         EarlierPhase,
         EarlierHint,
         std::nullopt,
         std::nullopt,
         {},
         true},
        {"marker only before the day line",
         5,
         QStringList{Marker, SunLine, Between, MoonLine, fiveDiv},
         false,
         false,
         {},
         {},
         std::nullopt,
         std::nullopt,
         {},
         true},
        {"no marker after a phase day",
         12,
         calendar({linkLine(12, "Telehold")}),
         false,
         true,
         hold(2),
         QStringLiteral("Holdfázis: Telehold"),
         std::nullopt,
         std::nullopt,
         {},
         true},
        {"nothing after the marker",
         5,
         QStringList{fiveDiv, Marker},
         false,
         false,
         {},
         {},
         std::nullopt,
         std::nullopt,
         {},
         true},
        {"sun line only",
         5,
         QStringList{fiveDiv, Marker, SunLine},
         false,
         false,
         {},
         {},
         NewSun,
         std::nullopt,
         {},
         true},
        {"no moon line",
         5,
         QStringList{fiveDiv, Marker, SunLine, Between},
         false,
         false,
         {},
         {},
         NewSun,
         std::nullopt,
         {},
         true},
        {"empty list", 5, QStringList{}, true, false, EarlierPhase, EarlierHint, std::nullopt, std::nullopt, {}, true},
    };
}

struct NapFixture : ::testing::Test, nimbora::testing::ReadingWorld {
    void showBefore(bool earlierPhase)
    {
        display = MemoryDisplay();
        if (earlierPhase) {
            display.setPicture(Element::ImageHoldFazis, EarlierPhase);
            display.setHint(Element::ImageHoldFazis, EarlierHint);
        }
        display.setShown(Element::ImageHoldFazis, true);
        const Element labels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                                  Element::LabelHoldnyugta};
        const QString old[] = {OldSun.first, OldSun.second, OldMoon.first, OldMoon.second};
        for (int i = 0; i < 4; ++i) {
            display.setText(labels[i], old[i]);
            display.setHint(labels[i], QStringLiteral("régi tipp"));
        }
    }

    void expectTimes(Element first, Element second, const char *firstHint, const char *secondHint,
                     const std::optional<Times> &expected, const Times &old)
    {
        const Times t = expected.value_or(old);
        EXPECT_EQ(display.text(first), t.first);
        EXPECT_EQ(display.text(second), t.second);
        EXPECT_EQ(display.hint(first), expected ? QString::fromUtf8(firstHint) + t.first : QStringLiteral("régi tipp"));
        EXPECT_EQ(display.hint(second),
                  expected ? QString::fromUtf8(secondHint) + t.second : QStringLiteral("régi tipp"));
    }
};

TEST_F(NapFixture, ReadingCases)
{
    for (const NapCase &c : napCases()) {
        SCOPED_TRACE(c.name);
        showBefore(c.earlierPhase);
        state.TodayDay = quint16(c.day);
        state.NapHoldLines = c.lines;

        QString error;
        try {
            ParseNapHold(ctx);
        } catch (const ListIndexError &e) {
            error = e.message();
        }

        EXPECT_EQ(error, c.fails ? QStringLiteral("List index out of bounds (0)") : QString());
        EXPECT_EQ(display.isShown(Element::ImageHoldFazis), c.phaseShown);
        EXPECT_EQ(display.picture(Element::ImageHoldFazis), c.picture);
        EXPECT_EQ(display.hint(Element::ImageHoldFazis), c.hint);
        EXPECT_EQ(display.repaints, c.phaseShown ? QList<Element>{Element::ImageHoldFazis} : QList<Element>{});
        expectTimes(Element::LabelNapkelte, Element::LabelNapnyugta,
                    "A napkelte időpontja: ", "A napnyugta időpontja: ", c.sun, OldSun);
        expectTimes(Element::LabelHoldkelte, Element::LabelHoldnyugta,
                    "A holdkelte időpontja: ", "A holdnyugta időpontja: ", c.moon, OldMoon);
        EXPECT_EQ(state.NapHoldLines, c.linesLeft);
    }
}

TEST_F(NapFixture, LinesLeftDoNotKeepThePageRoom)
{
    QByteArray page;
    for (int i = 0; i < 5000; ++i)
        page += "<div class='nap'>9</div>\r\n";
    page += "5</div>\r\n" + LinesToText(Block).toUtf8();
    almanacLinesFromBytes(page, state.NapHoldLines);
    ASSERT_GT(state.NapHoldLines.capacity(), 10000);
    state.TodayDay = 5;
    ParseNapHold(ctx);
    EXPECT_EQ(state.NapHoldLines, AfterReading);
    EXPECT_LE(state.NapHoldLines.capacity(), Block.size());
}

TEST_F(NapFixture, LabelsVisibilityIsLeftAlone)
{
    for (bool shown : {false, true}) {
        showBefore(false);
        const Element labels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                                  Element::LabelHoldnyugta};
        for (Element e : labels)
            display.setShown(e, shown);
        state.TodayDay = 5;
        state.NapHoldLines = QStringList{QStringLiteral("5</div>")} + Block;
        ParseNapHold(ctx);
        for (Element e : labels)
            EXPECT_EQ(display.isShown(e), shown);
    }
}

} // namespace
