/*
 * Drives ParseWeather over a table of feed documents and checks what it writes to the display and
 * what it leaves in the fixture's line list. Before each row, showBefore paints a known state, so
 * an element the parse leaves alone still shows that value and the row marks it with an empty
 * optional. The fixture pins the decimal separator to a point for each test and restores the
 * earlier one afterwards. load passes every document through normaliseFeedLines before the parse.
 */
#include "common/convert.h"
#include "common/errors.h"
#include "tests/support/readingworld.h"
#include "tests/support/stepwisefeed.h"
#include "feed/feed.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>
#include <optional>

using namespace nimbora;

namespace {

// Suffix on every shown temperature; the expected label, hint and tray texts are all built from
// it.
const QString Unit = QStringLiteral(" \u02D9C");

// What a reading leaves. An empty optional means "as it was before".
struct Reading {
    const char *name;
    QStringList document; // lines as downloaded, before blanks are removed
    int theme;
    // Chosen from the sky code together with state.Theme: code 10 gives index 1 of
    // PngCollectionNimbora under theme 1 but index 1 of PngCollectionNimboraNew under theme 2.
    std::optional<PictureRef> sky;
    std::optional<QString> skyText;
    QString homText; // always written (cleared at least)
    std::optional<QString> homHint;
    QString trayHint;
    std::optional<PictureRef> alert;
    std::optional<bool> alertShown;
    // What stays in state.WeatherLines: the parse drops every line before the temperature line, or
    // before a sky line that fails to convert, and leaves the list empty when no temperature line
    // follows a sky line.
    QStringList linesLeft;
    QString error; // empty: none
};

// The state showBefore paints; fields a row leaves unset are compared against these.
const PictureRef BeforeSky{Collection::PngCollectionNimbora, 18};
const QString BeforeSkyText = QStringLiteral("Zivatar");
const QString BeforeHomHint = QStringLiteral("Hőmérséklet: 31 ˙C");
const PictureRef BeforeAlert{Collection::PngCollectionAlert, 4};

PictureRef sky1(int i) { return {Collection::PngCollectionNimbora, i}; }
PictureRef alert(int i) { return {Collection::PngCollectionAlert, i}; }
// Tray hint after a full reading: the title with the town set in SetUp, a carriage return, then
// temperature and sky text. Rows that show no temperature expect only the bare title.
QString tray(const QString &temp, const QString &sky)
{
    return QStringLiteral("Nimbora+  [Érd]\r") + temp + QStringLiteral("  -  ") + sky;
}

const QStringList Header = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<weather>")};

QStringList doc(const QStringList &body) { return Header + body + QStringList{QStringLiteral("</weather>")}; }

// Theme 1 sky codes in the rows: 21 gives picture 3 with "Gyengén felhős", 10 gives 1 with
// "Derült", 43 gives 8, 62 gives 12, 22 gives 4, and 12 gives picture 0 with an empty text.
std::vector<Reading> readings()
{
    const QString derult = QStringLiteral("Derült");
    // Alerts in the rows: 12, 20 and 7.5 hide the alert and keep its picture, 28 shows picture 3,
    // 3 shows 2, 0, -0 and -3 show 1, and -12 shows 0. A temperature that fails to convert leaves
    // both picture and visibility as they were.
    return {
        {"ordinary document",
         doc({"  <sky>21</sky>", "\t<temp>12</temp>"}),
         1,
         sky1(3),
         QStringLiteral("Gyengén felhős"),
         "12" + Unit,
         "Hőmérséklet: 12" + Unit,
         tray("12" + Unit, QStringLiteral("Gyengén felhős")),
         std::nullopt,
         false,
         {"<temp>12</temp>", "</weather>"},
         {}},
        {"second theme",
         doc({"<sky>10</sky>", "<temp>28</temp>"}),
         2,
         PictureRef{Collection::PngCollectionNimboraNew, 1},
         derult,
         "28" + Unit,
         "Hőmérséklet: 28" + Unit,
         tray("28" + Unit, derult),
         alert(3),
         true,
         {"<temp>28</temp>", "</weather>"},
         {}},
        {"leading zero code",
         doc({"<sky>010</sky>", "<temp>3</temp>"}),
         1,
         sky1(1),
         derult,
         "3" + Unit,
         "Hőmérséklet: 3" + Unit,
         tray("3" + Unit, derult),
         alert(2),
         true,
         {"<temp>3</temp>", "</weather>"},
         {}},
        {"bare sky tag",
         doc({"<sky>", "<temp>3</temp>"}),
         1,
         std::nullopt,
         std::nullopt,
         "31" + Unit,
         std::nullopt,
         QStringLiteral("Nimbora+"),
         std::nullopt,
         true,
         {"<sky>", "<temp>3</temp>", "</weather>"},
         QStringLiteral("'' is not a valid integer value")},
        {"sky without closing tag",
         doc({"<sky>12", "<temp>3</temp>"}),
         1,
         sky1(0),
         QString(),
         "3" + Unit,
         "Hőmérséklet: 3" + Unit,
         tray("3" + Unit, QString()),
         alert(2),
         true,
         {"<temp>3</temp>", "</weather>"},
         {}},
        {"minus zero",
         doc({"<sky>10</sky>", "<temp>-0</temp>"}),
         1,
         sky1(1),
         derult,
         "0" + Unit,
         "Hőmérséklet: 0" + Unit,
         tray("0" + Unit, derult),
         alert(1),
         true,
         {"<temp>-0</temp>", "</weather>"},
         {}},
        {"minus zero with decimals stays",
         doc({"<sky>10</sky>", "<temp>-0.0</temp>"}),
         1,
         sky1(1),
         derult,
         "-0.0" + Unit,
         "Hőmérséklet: -0.0" + Unit,
         tray("-0.0" + Unit, derult),
         alert(1),
         true,
         {"<temp>-0.0</temp>", "</weather>"},
         {}},
        {"minus three",
         doc({"<sky>10</sky>", "<temp>-3</temp>"}),
         1,
         sky1(1),
         derult,
         "-3" + Unit,
         "Hőmérséklet: -3" + Unit,
         tray("-3" + Unit, derult),
         alert(1),
         true,
         {"<temp>-3</temp>", "</weather>"},
         {}},
        {"blanks inside tags and indentation",
         doc({" < sky > 4 3 </ sky > ", "\t \t<te mp>\t-1 2</temp >"}),
         1,
         sky1(8),
         QStringLiteral("Eső"),
         "-12" + Unit,
         "Hőmérséklet: -12" + Unit,
         tray("-12" + Unit, QStringLiteral("Eső")),
         alert(0),
         true,
         {"<temp>-12</temp>", "</weather>"},
         {}},
        {"capital tags are not found",
         doc({"<SKY>10</SKY>", "<TEMP>5</TEMP>"}),
         1,
         std::nullopt,
         std::nullopt,
         QString(),
         std::nullopt,
         QStringLiteral("Nimbora+"),
         std::nullopt,
         true,
         {},
         {}},
        {"temperature before sky",
         doc({"<temp>5</temp>", "<sky>10</sky>"}),
         1,
         sky1(1),
         derult,
         QString(),
         std::nullopt,
         QStringLiteral("Nimbora+"),
         std::nullopt,
         true,
         {},
         {}},
        {"two sky lines, the first counts",
         doc({"<sky>10</sky>", "<sky>90</sky>", "<temp>20</temp>"}),
         1,
         sky1(1),
         derult,
         "20" + Unit,
         "Hőmérséklet: 20" + Unit,
         tray("20" + Unit, derult),
         std::nullopt,
         false,
         {"<temp>20</temp>", "</weather>"},
         {}},
        {"no temperature line",
         doc({"<sky>62</sky>"}),
         1,
         sky1(12),
         QStringLiteral("Havazás"),
         QString(),
         std::nullopt,
         QStringLiteral("Nimbora+"),
         std::nullopt,
         true,
         {},
         {}},
        {"empty document",
         {},
         1,
         std::nullopt,
         std::nullopt,
         QString(),
         std::nullopt,
         QStringLiteral("Nimbora+"),
         std::nullopt,
         true,
         {},
         {}},
        {"temperature that does not convert",
         doc({"<sky>10</sky>", "<temp>meleg</temp>"}),
         1,
         sky1(1),
         derult,
         "meleg" + Unit,
         "Hőmérséklet: meleg" + Unit,
         tray("meleg" + Unit, derult),
         std::nullopt,
         true,
         {"<temp>meleg</temp>", "</weather>"},
         QStringLiteral("'meleg' is not a valid floating point value")},
        {"closing tags cut unread",
         doc({"<sky>22</xxx>", "<temp>7.5</tmp>x"}),
         1,
         sky1(4),
         QStringLiteral("Közepesen felhős"),
         "7.5" + Unit,
         "Hőmérséklet: 7.5" + Unit,
         tray("7.5" + Unit, QStringLiteral("Közepesen felhős")),
         std::nullopt,
         false,
         {"<temp>7.5</tmp>x", "</weather>"},
         {}},
    };
}

// state, display and ctx come from ReadingWorld; ParseWeather gets what it reads and writes
// through ctx.
struct FeedFixture : ::testing::Test, nimbora::testing::ReadingWorld {
    // Initialised when the fixture object is built, before SetUp changes the separator, so
    // TearDown restores whatever was in force before the test.
    QChar savedSeparator = decimalSeparator();

    void SetUp() override
    {
        // Row temperatures such as "7.5" use a point; with a comma separator they would fail to
        // convert.
        setDecimalSeparator(QLatin1Char('.'));
        state.Varos = QStringLiteral("Érd");
        // A fresh empty list for every test; MissingListReadsAsEmpty replaces it with null itself.
        state.WeatherLines = std::make_unique<LineList>();
    }
    void TearDown() override { setDecimalSeparator(savedSeparator); }

    // Paints every element ParseWeather writes, including a tray hint no row expects, so each row
    // can tell a written element from an untouched one.
    void showBefore()
    {
        display.setPicture(Element::ImageNimbora, BeforeSky);
        display.setText(Element::LabelNimbora, BeforeSkyText);
        display.setText(Element::LabelHom, QStringLiteral("31") + Unit);
        display.setHint(Element::LabelHom, BeforeHomHint);
        display.setPicture(Element::ImageAlertHom, BeforeAlert);
        display.setShown(Element::ImageAlertHom, true);
        display.setTrayHint(QStringLiteral("régi"));
    }

    // Blanks are removed as normaliseFeedLines does, so a row can give indentation and blanks
    // inside tags: " < sky > 4 3 </ sky > " reads as code 43.
    void load(const QStringList &document)
    {
        *state.WeatherLines = document;
        nimbora::testing::normaliseFeedLines(*state.WeatherLines);
    }
};

TEST_F(FeedFixture, ReadingCases)
{
    for (const Reading &r : readings()) {
        // All rows run in one test, so the trace names the row behind any failed expectation.
        SCOPED_TRACE(r.name);
        // Repainting before each row keeps one row's output from satisfying the next row's unset
        // fields.
        showBefore();
        state.Theme = r.theme;
        load(r.document);

        QString error;
        // A conversion failure arrives as ConvertError after part of the display has been written.
        // For the bare sky tag, the tray hint is already back to the title while sky and
        // temperature label keep the before state. For "meleg", label and hint show the raw text
        // even though the error is thrown.
        try {
            ParseWeather(ctx);
        } catch (const ConvertError &e) {
            error = e.message();
        }

        EXPECT_EQ(error, r.error);
        EXPECT_EQ(display.picture(Element::ImageNimbora), r.sky.value_or(BeforeSky));
        EXPECT_EQ(display.text(Element::LabelNimbora), r.skyText.value_or(BeforeSkyText));
        EXPECT_EQ(display.text(Element::LabelHom), r.homText);
        EXPECT_EQ(display.hint(Element::LabelHom), r.homHint.value_or(BeforeHomHint));
        EXPECT_EQ(display.trayHint(), r.trayHint);
        EXPECT_EQ(display.picture(Element::ImageAlertHom), r.alert.value_or(BeforeAlert));
        EXPECT_EQ(display.isShown(Element::ImageAlertHom), r.alertShown.value_or(true));
        EXPECT_EQ(*state.WeatherLines, r.linesLeft);
    }
}

// Inner blanks go, and a blank-only line stays as an empty string rather than being dropped.
TEST_F(FeedFixture, BlankOnlyLinesBecomeEmptyLines)
{
    load({QStringLiteral("a b"), QStringLiteral(" \t "), QStringLiteral("\tc")});
    EXPECT_EQ(*state.WeatherLines, (QStringList{"ab", "", "c"}));
}

// What a reading does when the fetch before it failed and left the list as
// the previous reading did.
TEST_F(FeedFixture, SecondReadingOfTheSameListClearsTemperatureOnly)
{
    // This parse leaves {"<temp>12</temp>", "</weather>"} and hides the alert. The alert is then
    // shown again and repaints cleared, so only the second parse's effects are checked.
    load(doc({"<sky>21</sky>", "<temp>12</temp>"}));
    ParseWeather(ctx);
    display.setShown(Element::ImageAlertHom, true);
    display.repaints.clear();

    // The remaining list has no sky line, so the temperature label and tray hint reset while sky,
    // hint and alert keep what the first parse left.
    ParseWeather(ctx);

    EXPECT_EQ(display.text(Element::LabelHom), QString());
    EXPECT_EQ(display.hint(Element::LabelHom), "Hőmérséklet: 12" + Unit);
    EXPECT_EQ(display.trayHint(), QStringLiteral("Nimbora+"));
    EXPECT_EQ(display.picture(Element::ImageNimbora), sky1(3));
    EXPECT_EQ(display.text(Element::LabelNimbora), QStringLiteral("Gyengén felhős"));
    EXPECT_TRUE(display.isShown(Element::ImageAlertHom));
    EXPECT_TRUE(display.repaints.isEmpty());
    EXPECT_TRUE(state.WeatherLines->isEmpty());
}

TEST_F(FeedFixture, MissingListReadsAsEmpty)
{
    // A null list is read as empty, and the parse leaves an empty list behind, not null.
    state.WeatherLines.reset();
    showBefore();
    ParseWeather(ctx);
    EXPECT_EQ(display.trayHint(), QStringLiteral("Nimbora+"));
    EXPECT_EQ(display.text(Element::LabelHom), QString());
    ASSERT_TRUE(state.WeatherLines);
    EXPECT_TRUE(state.WeatherLines->isEmpty());
}

} // namespace
