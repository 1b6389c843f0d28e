// Readings to what the widget and its icon show: every element's text,
// hint, picture and visibility, and the icon's hint.
#include "common/convert.h"
#include "common/sites.h"
#include "presenter/presenter.h"

#include "tests/feed/printers.h"
#include "tests/support/readings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimbora;
using nimbora::testing::fullReading;

namespace nimbora {
// Prints as {text, hint, shown|hidden} so a failed EXPECT_EQ on an element shows all three parts;
// it sits in namespace nimbora so argument-dependent lookup finds it for nimbora's TextShown.
void PrintTo(const TextShown &t, std::ostream *os)
{
    *os << '{';
    PrintTo(t.text, os);
    *os << ", ";
    PrintTo(t.hint, os);
    *os << (t.visible ? ", shown}" : ", hidden}");
}
// Same layout for a picture element, with the picture printed through its own PrintTo in place of
// the text.
void PrintTo(const PictureShown &p, std::ostream *os)
{
    *os << '{';
    PrintTo(p.picture, os);
    *os << ", ";
    PrintTo(p.hint, os);
    *os << (p.visible ? ", shown}" : ", hidden}");
}
} // namespace nimbora

namespace {

// Text of the band (-5, 0], picture 1, that the full reading's temperature falls in; the carriage
// return separates the headline from the band's line.
const QString Cold = QStringLiteral("Figyelem!\rFagypont alatti hőmérséklet!");

// What the full reading shows.
WidgetFace fullFace()
{
    // Expected face for fullReading() with sun and moon shown; every case edits a copy of this
    // rather than building a face from scratch.
    WidgetFace f;
    f.place = {"Baja", "Baja", true};
    // Each text element holds text, hint and visibility; the hint repeats the text after a label,
    // here "Hőmérséklet: ".
    f.temperature = {"-3 ˙C", "Hőmérséklet: -3 ˙C", true};
    // Picture index 4 in the first theme's collection; the sky's hint and the description label
    // both carry the description.
    f.sky = {{Collection::PngCollectionNimbora, 4}, "Közepesen felhős", true};
    f.skyText = {"Közepesen felhős", "Közepesen felhős", true};
    f.warning = {{Collection::PngCollectionAlert, 1}, Cold, true};
    f.sunrise = {"07:12", "A napkelte időpontja: 07:12", true};
    f.sunset = {"16:05", "A napnyugta időpontja: 16:05", true};
    f.moonrise = {"--:--", "A holdkelte időpontja: --:--", true};
    f.moonset = {"09:30", "A holdnyugta időpontja: 09:30", true};
    // With the %H:%M:%S format set by the fixture, the refresh time's long form loses its last
    // three characters, the colon and seconds, and shows as 14:07.
    f.refreshed = {"14:07", "Adatok frissítve: 14:07", true};
    // Phase pictures go 0 new moon, 1 first quarter, 2 full moon (Telehold), 3 last quarter, as
    // the phase cases below check.
    f.moonPhase = {{Collection::PngCollectionHold, 2}, "Holdfázis: Telehold", true};
    // Title, two spaces, the place in brackets, a carriage return, then temperature and
    // description joined by two spaces, a dash and two spaces.
    f.trayHint = QStringLiteral("Nimbora+  [Baja]\r-3 ˙C  -  Közepesen felhős");
    return f;
}

// Face with the sun and moon switched off: the four time elements keep their text and hint and
// only stop being visible.
void hideTimes(WidgetFace &f)
{
    for (TextShown *t : {&f.sunrise, &f.sunset, &f.moonrise, &f.moonset})
        t->visible = false;
}

// Each case edits the full reading, chooses whether sun and moon times are shown, and edits the
// full face into what widgetFace must then return.
struct FaceCase {
    const char *name;
    std::function<void(Reading &)> reading; // from the full reading
    bool sunMoonShown;
    std::function<void(WidgetFace &)> face; // from the full reading's face
};
void PrintTo(const FaceCase &c, std::ostream *os) { *os << c.name; }

class WidgetFaceTest : public ::testing::TestWithParam<FaceCase> {
protected:
    // The refresh stamp is derived from the long time format, so fixing it makes fullFace's
    // "14:07" independent of the machine's setting.
    void SetUp() override { setLongTimeFormat(QStringLiteral("%H:%M:%S")); }
    // Puts back the format saved at construction so later tests see the machine's own.
    void TearDown() override { setLongTimeFormat(m_format); }

private:
    // Read in the member initializer, which runs before SetUp replaces the format.
    QString m_format = longTimeFormat();
};

// Fields are compared one by one so a failure names the element that differs.
TEST_P(WidgetFaceTest, EveryElementAndTheIcon)
{
    const FaceCase &c = GetParam();
    Reading reading = fullReading();
    c.reading(reading);
    WidgetFace expected = fullFace();
    c.face(expected);
    const WidgetFace face = widgetFace(reading, c.sunMoonShown);
    EXPECT_EQ(face.place, expected.place);
    EXPECT_EQ(face.temperature, expected.temperature);
    EXPECT_EQ(face.sky, expected.sky);
    EXPECT_EQ(face.skyText, expected.skyText);
    EXPECT_EQ(face.warning, expected.warning);
    EXPECT_EQ(face.sunrise, expected.sunrise);
    EXPECT_EQ(face.sunset, expected.sunset);
    EXPECT_EQ(face.moonrise, expected.moonrise);
    EXPECT_EQ(face.moonset, expected.moonset);
    EXPECT_EQ(face.refreshed, expected.refreshed);
    EXPECT_EQ(face.moonPhase, expected.moonPhase);
    EXPECT_EQ(face.trayHint, expected.trayHint);
    // The stand-alone trayHint must give the same text as the face built from the same reading.
    EXPECT_EQ(trayHint(reading), expected.trayHint);
}

// Generic lambda, so the same no-op converts to both the Reading and the WidgetFace editor types.
const auto Unchanged = [](auto &) {};

INSTANTIATE_TEST_SUITE_P(
    Readings, WidgetFaceTest,
    ::testing::Values(
        FaceCase{"FullReading", Unchanged, true, Unchanged},
        FaceCase{"SunAndMoonSwitchedOff", Unchanged, false, hideTimes},
        // The window as it is built, before the start sequence has run.
        FaceCase{"BeforeTheStart", [](Reading &r) { r = Reading(); }, false,
                 [](WidgetFace &f) {
                     // Starts from a default face, then sets what the unstarted window shows:
                     // hidden times whose hints are the bare labels, and a refresh placeholder
                     // that stays visible.
                     f = WidgetFace();
                     f.warning.visible = false;
                     f.sunrise = {"", "A napkelte időpontja", false};
                     f.sunset = {"", "A napnyugta időpontja", false};
                     f.moonrise = {"", "A holdkelte időpontja", false};
                     f.moonset = {"", "A holdnyugta időpontja", false};
                     f.refreshed = {"frissítve", "Adatok frissítve ekkor", true};
                     f.moonPhase.visible = false;
                     // With nothing read, the icon's hint is the title alone.
                     f.trayHint = QStringLiteral("Nimbora+");
                 }},
        FaceCase{"SecondTheme", [](Reading &r) { r.sky->theme = 2; }, true,
                 [](WidgetFace &f) {
                     // Theme 2 switches to the second collection but keeps the code's index, 4.
                     f.sky.picture = {Collection::PngCollectionNimboraNew, 4};
                 }},
        // The placeholder is the first theme's in both themes; its hint names
        // the program and the description stays empty.
        FaceCase{"PlaceholderInTheSecondTheme",
                 [](Reading &r) {
                     // Code 0 in theme 2: the placeholder picture still comes from the first
                     // collection at index 0.
                     r.sky = SkyShown{0, 2};
                 },
                 true,
                 [](WidgetFace &f) {
                     f.sky = {{Collection::PngCollectionNimbora, 0}, "Nimbora+", true};
                     f.skyText = {"", "", true};
                     // An empty description leaves the separator at the very end of the tray hint.
                     f.trayHint = QStringLiteral("Nimbora+  [Baja]\r-3 ˙C  -  ");
                 }},
        FaceCase{"CodeNotInTheTable",
                 [](Reading &r) {
                     // A code the table does not know falls back to the same placeholder as code
                     // 0.
                     r.sky = SkyShown{93, 1};
                 },
                 true,
                 [](WidgetFace &f) {
                     f.sky = {{Collection::PngCollectionNimbora, 0}, "Nimbora+", true};
                     f.skyText = {"", "", true};
                     f.trayHint = QStringLiteral("Nimbora+  [Baja]\r-3 ˙C  -  ");
                 }},
        // The place list's OK hides the sky and the warning until the feed
        // is read; the description's label empties but keeps its hint, and
        // the icon keeps what the last reading told it.
        FaceCase{"HiddenByThePlaceList", [](Reading &r) { hideUntilRead(r, false); }, true,
                 [](WidgetFace &f) {
                     f.sky.visible = false;
                     // Only the label text clears; its hint keeps the last description.
                     f.skyText.text.clear();
                     f.warning.visible = false;
                 }},
        FaceCase{"HiddenByAFavourite", [](Reading &r) { hideUntilRead(r, true); }, true,
                 [](WidgetFace &f) {
                     f.sky.visible = false;
                     f.skyText.text.clear();
                     f.warning.visible = false;
                     // Passing true to hideUntilRead also hides the moon phase.
                     f.moonPhase.visible = false;
                 }},
        // A reading that found a sky line but no temperature: the label
        // empties, its hint keeps the last temperature, the icon says the
        // title alone.
        FaceCase{"LastReadingFoundNoTemperature",
                 [](Reading &r) {
                     r.temperature.reset();
                     r.temperatureFor.reset();
                 },
                 true,
                 [](WidgetFace &f) {
                     // The label empties but its hint still shows -3 degrees, so clearing the
                     // temperature does not clear the hint.
                     f.temperature.text.clear();
                     // Without temperatureFor the icon falls back to the title; the next case
                     // shows this holds even when the temperature text remains.
                     f.trayHint = QStringLiteral("Nimbora+");
                 }},
        // A sky code that did not convert stops the reading before the
        // temperature: the label keeps it, the icon says the title alone.
        FaceCase{"LastReadingStoppedAtTheSkyCode", [](Reading &r) { r.temperatureFor.reset(); }, true,
                 [](WidgetFace &f) { f.trayHint = QStringLiteral("Nimbora+"); }},
        // A temperature that does not convert shows as read, and the warning
        // stays as the last one that did convert left it.
        FaceCase{"TemperatureThatDoesNotConvert",
                 [](Reading &r) { r.temperature = r.lastTemperature = QStringLiteral("5.5"); }, true,
                 [](WidgetFace &f) {
                     // The unconverted text is shown with the unit; celsius is untouched, so the
                     // warning keeps the cold band from fullFace.
                     f.temperature = {"5.5 ˙C", "Hőmérséklet: 5.5 ˙C", true};
                     f.trayHint = QStringLiteral("Nimbora+  [Baja]\r5.5 ˙C  -  Közepesen felhős");
                 }},
        // A favourite's tile in the place list changes the place fetched,
        // not the one named: the icon names the place read.
        FaceCase{"ReadForAnotherPlaceThanNamed", [](Reading &r) { r.temperatureFor = QStringLiteral("Pécs"); }, true,
                 [](WidgetFace &f) { f.trayHint = QStringLiteral("Nimbora+  [Pécs]\r-3 ˙C  -  Közepesen felhős"); }},
        FaceCase{"ComfortableTemperatureHidesTheWarning", [](Reading &r) { r.celsius = 20; }, true,
                 [](WidgetFace &f) {
                     // 20 lies strictly between 5 and 27, so there is no band: empty picture,
                     // empty hint, hidden.
                     f.warning = {{}, "", false};
                 }},
        FaceCase{"HotDay", [](Reading &r) { r.celsius = 35; }, true,
                 [](WidgetFace &f) {
                     // 35 is the lower edge of the top band, picture 5.
                     f.warning = {{Collection::PngCollectionAlert, 5}, "Figyelem!\rExtrém magas hőmérséklet!", true};
                 }},
        FaceCase{"NotAPhaseDay", [](Reading &r) { r.phaseShown = false; }, true,
                 [](WidgetFace &f) { f.moonPhase.visible = false; }},
        // The first phase named by none of the four names shows an empty
        // picture with an empty hint.
        FaceCase{"FirstPhaseNamedByNoneOfTheFour", [](Reading &r) { r.phase.reset(); }, true,
                 [](WidgetFace &f) {
                     // No phase known: the element stays visible with an empty picture and hint,
                     // unlike NotAPhaseDay, which hides it.
                     f.moonPhase = {{}, "", true};
                 }},
        FaceCase{"NewMoon", [](Reading &r) { r.phase = MoonPhase::NewMoon; }, true,
                 [](WidgetFace &f) {
                     f.moonPhase = {{Collection::PngCollectionHold, 0}, "Holdfázis: Újhold", true};
                 }},
        FaceCase{"FirstQuarter", [](Reading &r) { r.phase = MoonPhase::FirstQuarter; }, true,
                 [](WidgetFace &f) {
                     f.moonPhase = {{Collection::PngCollectionHold, 1}, "Holdfázis: Első negyed", true};
                 }},
        FaceCase{"LastQuarter", [](Reading &r) { r.phase = MoonPhase::LastQuarter; }, true,
                 [](WidgetFace &f) {
                     f.moonPhase = {{Collection::PngCollectionHold, 3}, "Holdfázis: Utolsó negyed", true};
                 }},
        FaceCase{"NoTimesYet",
                 [](Reading &r) {
                     r.sun.reset();
                     r.moon.reset();
                 },
                 true,
                 [](WidgetFace &f) {
                     // With no times read, each text is empty and its hint is the label alone,
                     // without colon or time; still visible because sunMoonShown is true.
                     f.sunrise = {"", "A napkelte időpontja", true};
                     f.sunset = {"", "A napnyugta időpontja", true};
                     f.moonrise = {"", "A holdkelte időpontja", true};
                     f.moonset = {"", "A holdnyugta időpontja", true};
                 }},
        FaceCase{"NotFetchedYet", [](Reading &r) { r.refreshed.reset(); }, true,
                 [](WidgetFace &f) {
                     // No refresh time gives the same placeholder text and hint as before the
                     // start.
                     f.refreshed = {"frissítve", "Adatok frissítve ekkor", true};
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- notices

struct NoticeCase {
    const char *name;
    Notice notice;
    // Expected way, text and timeout; the text may hold {portal} and {service}, which the test
    // fills in.
    NoticeShown shown;
};
void PrintTo(const NoticeCase &c, std::ostream *os) { *os << c.name; }

class WidgetNoticeTest : public ::testing::TestWithParam<NoticeCase> { };

TEST_P(WidgetNoticeTest, WayAndWords)
{
    const NoticeShown shown = widgetNotice(GetParam().notice);
    // Compared as int so a mismatch prints as a number.
    EXPECT_EQ(int(shown.way), int(GetParam().shown.way));
    // The site names are the build's configuration.
    const QString expected
        = QString(GetParam().shown.text).replace("{portal}", portalSiteName()).replace("{service}", serviceSiteName());
    EXPECT_EQ(shown.text, expected);
    // Cases that give only way and text leave timeoutMs value-initialized, and the result must
    // match that.
    EXPECT_EQ(shown.timeoutMs, GetParam().shown.timeoutMs);
}

using Way = NoticeShown::Way;

// The unreachable feed gets a 5000 ms balloon, the unreachable month page a message box, and each
// reading, dump or settings failure an error report; both month page gaps give the same list error
// text.
INSTANTIATE_TEST_SUITE_P(
    Notices, WidgetNoticeTest,
    ::testing::Values(
        NoticeCase{"FeedUnreachable",
                   FeedUnreachable(),
                   {Way::Balloon, "Az {portal} oldal nem elérhető, vagy nincs internetkapcsolat.", 5000}},
        NoticeCase{
            "MonthPageUnreachable", MonthPageUnreachable(), {Way::MessageBox, "A {service} oldal nem elérhető."}},
        NoticeCase{"SkyCodeThatDoesNotConvert",
                   FeedUnreadable{Conditions::Failure::SkyCode, "x"},
                   {Way::ErrorReport, "'x' is not a valid integer value"}},
        NoticeCase{"TemperatureThatDoesNotConvert",
                   FeedUnreadable{Conditions::Failure::Temperature, "5.5"},
                   {Way::ErrorReport, "'5.5' is not a valid floating point value"}},
        // The run time's list error, whichever line the page lacked.
        NoticeCase{"MonthPageWithoutTodaysCell",
                   MonthPageUnreadable{SunAndMoon::Missing::TodaysCell},
                   {Way::ErrorReport, "List index out of bounds (0)"}},
        NoticeCase{"MonthPageWithoutTheMoonsLine",
                   MonthPageUnreadable{SunAndMoon::Missing::MoonLine},
                   {Way::ErrorReport, "List index out of bounds (0)"}},
        NoticeCase{"DumpNotCreated",
                   DumpNotWritten{{DumpFailure::Stage::Create, "/w/_debug_nimbora_1.txt", "Permission denied"}},
                   {Way::ErrorReport, "Cannot create file \"/w/_debug_nimbora_1.txt\". Permission denied"}},
        NoticeCase{"DumpNotWritten",
                   DumpNotWritten{{DumpFailure::Stage::Write, "/w/_debug_nap_hold_2_.txt", "No space left on device"}},
                   {Way::ErrorReport, "Cannot write to file \"/w/_debug_nap_hold_2_.txt\". No space left on device"}},
        NoticeCase{"SettingsInTheirOwnWords",
                   SettingsProblem{"a beállítások nem menthetők"},
                   {Way::ErrorReport, "a beállítások nem menthetők"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the stamp

struct StampCase {
    const char *name;
    const char *format; // strftime
    QTime at;
    const char *stamp;
};
void PrintTo(const StampCase &c, std::ostream *os) { *os << c.name; }

class RefreshStampTest : public ::testing::TestWithParam<StampCase> {
    // Saved when the fixture is built, before the test body sets its own format.
    QString m_format = longTimeFormat();

protected:
    void TearDown() override { setLongTimeFormat(m_format); }
};

// Worked cuts: %H:%M:%S at 14:07:59 gives 14:07:59 and then 14:07; %k pads 9 with a space, so
// 9:05:07 becomes " 9:05"; with %p the cut removes the space and two-letter designator, leaving
// the seconds.
TEST_P(RefreshStampTest, TheLongTimeLessItsLastThreeCharacters)
{
    setLongTimeFormat(QString::fromLatin1(GetParam().format));
    EXPECT_EQ(refreshStamp(GetParam().at), QString::fromUtf8(GetParam().stamp));
    // The hint is the same stamp after "Adatok frissítve: ".
    EXPECT_EQ(refreshHint(GetParam().at), QStringLiteral("Adatok frissítve: ") + QString::fromUtf8(GetParam().stamp));
}

INSTANTIATE_TEST_SUITE_P(Formats, RefreshStampTest,
                         ::testing::Values(StampCase{"Seconds", "%H:%M:%S", QTime(14, 7, 59), "14:07"},
                                           StampCase{"HourWithoutZero", "%k:%M:%S", QTime(9, 5, 7), " 9:05"},
                                           StampCase{"Designator", "%I:%M:%S %p", QTime(14, 7, 59), "02:07:59"},
                                           StampCase{"Midnight", "%H:%M:%S", QTime(0, 0, 0), "00:00"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
