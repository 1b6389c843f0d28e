/*
 * Tests the weather download from start to finish. DownloadWeather fetches through CurlTransport,
 * which reaches FakeWeb because the fixture installs it as the HTTP proxy, and writes into the
 * ProgramState, MemoryDisplay and RefreshTimer held by one Context. Before each test the fixture
 * fixes the clock, the long time format, the command line, the HTTP timeouts and the working
 * directory, and afterwards it restores the process-wide settings. The tests cover the fetch made
 * of two requests, the refresh stamp, the switch between online and offline (tray tag, timer
 * interval and balloon), what a failed fetch leaves behind, and the debug dump files.
 */
#include "common/convert.h"
#include "common/errors.h"
#include "net/curltransport.h"
#include "tests/support/manualclock.h"
#include "tests/support/memorydisplay.h"
#include "common/sites.h"
#include "fakeweb/fakeweb.h"
#include "feed/feed.h"
#include "net/debugrun.h"
#include "net/httptesting.h"
#include "tests/feed/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nimbora;
using nimbora::testing::FakeResponse;
using nimbora::testing::FakeWeb;
using nimbora::testing::LoggedRequest;

namespace {

const QByteArray FeedPath = "/rss/localweather.php";
// CRLF line ends, a tab, and spaces around -3 make the expected lines show the blanks removed.
const QByteArray FeedBody = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                            "<weather>\r\n"
                            "\t<sky>22</sky>\r\n"
                            "  <temp> -3 </temp>\r\n"
                            "</weather>\r\n";

FakeResponse ok(const QByteArray &body = FeedBody) { return {200, {}, body}; }
FakeResponse notFound() { return {404, {}, "nincs"}; }

// Members are initialised in the order they are declared. timer needs clock, and ctx needs state,
// display, timer, clock and transport, so these must stay above ctx. savedFormat and savedDir are
// read at construction, before SetUp changes them.
struct FetchFixture : ::testing::Test {
    FakeWeb web;
    ProgramState state;
    MemoryDisplay display;
    // Starting at 14:07:59 gives the 14:07 stamp that most tests expect.
    nimbora::testing::ManualClock clock{QDateTime(QDate(2024, 3, 25), QTime(14, 7, 59))};
    CurlTransport transport;
    // The timer starts enabled with the online interval, as
    // FailureWhileTimerRunsRestartsItsCountdown checks.
    RefreshTimer timer{clock, OnlineIntervalMs, true};
    Context ctx{state, display, timer, clock, transport};
    QString savedFormat = longTimeFormat();
    QTemporaryDir workDir;
    QString savedDir = QDir::currentPath();

    // The proxy is installed after start because it needs the listening port. Moving into the
    // temporary directory gives the dump files an empty directory that the tests can inspect.
    void SetUp() override
    {
        ASSERT_TRUE(web.start());
        web.installAsProxy();
        setHttpTimeoutsForTesting(3000, 3000);
        setLongTimeFormat(QStringLiteral("%H:%M:%S"));
        setCommandLine({QStringLiteral("nimbora")});
        ASSERT_TRUE(workDir.isValid());
        QDir::setCurrent(workDir.path());
        state.Varos = QStringLiteral("Budapest I. ker");
        state.WeatherLines = std::make_unique<LineList>();
        display.setTrayTag(OnlineTag);
    }
    void TearDown() override
    {
        QDir::setCurrent(savedDir);
        setLongTimeFormat(savedFormat);
        setCommandLine({QStringLiteral("nimbora")});
        setHttpTimeoutsForTesting(0, 0);
    }

    // Builds the address from state.Varos on every call, so a test can change the place before it
    // fetches.
    void fetch() { DownloadWeather(ctx, feedAddress(state.Varos)); }
};

// The first request carries the InetURL:/1.0 agent and the second carries MSIE, both to the feed
// path. varos arrives in a folded form that differs from state.Varos, while the tray hint later
// shows the name as stored.
TEST_F(FetchFixture, ProbeThenDownloadOfTheFoldedPlace)
{
    web.setRoute(FeedPath, ok());
    state.Varos = QStringLiteral("Balatonfűzfő");
    fetch();

    const QList<LoggedRequest> log = web.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].userAgent, QByteArray("InetURL:/1.0"));
    EXPECT_EQ(log[1].userAgent, QByteArray("MSIE"));
    for (const LoggedRequest &r : log) {
        EXPECT_EQ(r.path, FeedPath);
        EXPECT_EQ(QString::fromUtf8(FakeWeb::queryValue(r.query, "varos")), QStringLiteral("Balatonfűzfo"));
    }
    EXPECT_EQ(*state.WeatherLines, (QStringList{"<?xmlversion=\"1.0\"encoding=\"UTF-8\"?>", "<weather>",
                                                "<sky>22</sky>", "<temp>-3</temp>", "</weather>"}));
    // The stamp is the %H:%M:%S time with its last three characters removed, so 14:07:59 becomes
    // 14:07.
    EXPECT_EQ(display.text(Element::LabelFrissitve), QStringLiteral("14:07"));
    EXPECT_EQ(display.hint(Element::LabelFrissitve), QStringLiteral("Adatok frissítve: 14:07"));
    EXPECT_EQ(display.trayTag(), OnlineTag);
    EXPECT_EQ(timer.interval(), OnlineIntervalMs);
    EXPECT_TRUE(display.balloons.isEmpty());

    // ParseWeather reads the stored lines; the temperature label and the tray hint are built from
    // the temp and sky lines.
    ParseWeather(ctx);
    EXPECT_EQ(display.text(Element::LabelHom), QStringLiteral("-3 \u02D9C"));
    EXPECT_EQ(display.trayHint(), QStringLiteral("Nimbora+  [Balatonfűzfő]\r-3 \u02D9C  -  Közepesen felhős"));
}

// The cut counts characters, not fields. With %I:%M:%S %p, 14:07:59 gives 02:07:59 once the space
// and the two-letter marker are removed, and midnight shows as 12. With %M alone, 05 is shorter
// than three characters, so the stamp is empty.
TEST_F(FetchFixture, RefreshStampDropsTheLastThreeCharacters)
{
    web.setRoute(FeedPath, ok());
    const struct {
        const char *format;
        QTime time;
        const char *stamp;
    } cases[] = {
        {"%H:%M:%S", QTime(14, 7, 59), "14:07"},
        {"%H:%M:%S", QTime(9, 5, 7), "09:05"},
        {"%I:%M:%S %p", QTime(14, 7, 59), "02:07:59"},
        {"%I:%M:%S %p", QTime(0, 0, 1), "12:00:01"},
        {"%M", QTime(0, 5, 0), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        setLongTimeFormat(QString::fromLatin1(c.format));
        clock.setNow(QDateTime(QDate(2024, 3, 25), c.time));
        fetch();
        EXPECT_EQ(display.text(Element::LabelFrissitve), QString::fromLatin1(c.stamp));
        EXPECT_EQ(display.hint(Element::LabelFrissitve),
                  QStringLiteral("Adatok frissítve: ") + QString::fromLatin1(c.stamp));
    }
}

// The refresh cycle switches the timer off around a fetch and on after it;
// the step to offline switches it on in the middle, at the failure.
TEST_F(FetchFixture, OutageStateMachine)
{
    // Both outage balloons carry this text, built around portalSiteName().
    const QString balloon = QStringLiteral("Az ") + portalSiteName()
                          + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat.");
    const struct {
        const char *name;
        FakeResponse response;
        int tag;
        int interval;
        bool enabledAfterFetch; // before the sequence switches it on again
        int balloons;
    } steps[] = {
        {"success online", ok(), OnlineTag, OnlineIntervalMs, false, 0},
        {"first failure", notFound(), OfflineTag, OfflineIntervalMs, true, 1},
        {"second failure", {500, {}, ""}, OfflineTag, OfflineIntervalMs, false, 1},
        {"no answer at all", {200, {}, {}, "text/html", 0, false, 0, true}, OfflineTag, OfflineIntervalMs, false, 1},
        {"back online", ok(), OnlineTag, OnlineIntervalMs, false, 1},
        {"still online", ok(), OnlineTag, OnlineIntervalMs, false, 1},
        {"next outage", {301, {}, ""}, OfflineTag, OfflineIntervalMs, true, 2},
        {"redirect 302 counts as online", {302, {}, FeedBody}, OnlineTag, OnlineIntervalMs, false, 2},
    };
    // Each step turns the timer off before fetching and back on after the checks, as the refresh
    // cycle does. Only a step into offline leaves it enabled and adds a balloon; a repeated
    // failure or a recovery does neither. A 301 counts as a failure, while a 302 with a body
    // counts as online.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        web.setRoute(FeedPath, s.response);
        timer.setEnabled(false);

        fetch();

        EXPECT_EQ(display.trayTag(), s.tag);
        EXPECT_EQ(timer.interval(), s.interval);
        EXPECT_EQ(timer.enabled(), s.enabledAfterFetch);
        if (s.enabledAfterFetch) {
            // The three-minute countdown started at the failure.
            EXPECT_EQ(timer.remainingTime(), OfflineIntervalMs);
        }
        EXPECT_EQ(display.balloons.size(), s.balloons);
        timer.setEnabled(true);
    }
    // Exactly two balloons, each with the same text and the OutageBalloonMs timeout.
    EXPECT_EQ(display.balloons, QStringList(2, balloon));
    EXPECT_EQ(display.balloonTimeouts, (QList<int>{OutageBalloonMs, OutageBalloonMs}));
}

// With the timer already running, a failure keeps it enabled and restarts it at the offline
// interval. The clock does not move, so remainingTime is the full interval.
TEST_F(FetchFixture, FailureWhileTimerRunsRestartsItsCountdown)
{
    web.setRoute(FeedPath, notFound());
    ASSERT_TRUE(timer.enabled());
    fetch();
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), OfflineIntervalMs);
    EXPECT_EQ(timer.remainingTime(), OfflineIntervalMs);
}

// The list is taken after one ParseWeather. The later failed fetch keeps it, and keeps the 14:07
// stamp, even though the clock has moved to 15:00. A second ParseWeather over that list leaves the
// temperature empty and the tray hint bare, while the sky label and picture keep their values.
TEST_F(FetchFixture, FailedFetchLeavesListAndStampAndReadingWorksOnTheRest)
{
    web.setRoute(FeedPath, ok());
    fetch();
    ParseWeather(ctx);
    const QStringList left = *state.WeatherLines;

    web.setRoute(FeedPath, notFound());
    clock.setNow(QDateTime(QDate(2024, 3, 25), QTime(15, 0, 0)));
    fetch();
    EXPECT_EQ(*state.WeatherLines, left);
    EXPECT_EQ(display.text(Element::LabelFrissitve), QStringLiteral("14:07"));

    ParseWeather(ctx);
    EXPECT_EQ(display.text(Element::LabelHom), QString());
    EXPECT_EQ(display.trayHint(), QStringLiteral("Nimbora+"));
    EXPECT_EQ(display.text(Element::LabelNimbora), QStringLiteral("Közepesen felhős"));
    EXPECT_EQ(display.picture(Element::ImageNimbora), (PictureRef{Collection::PngCollectionNimbora, 4}));
}

// The probe succeeds but the MSIE request finds the connection closed with no answer. The old
// lines are cleared, the stamp is still set, and parsing the empty list leaves the bare tray hint.
TEST_F(FetchFixture, ProbeSucceedsButBodyDoesNotCome)
{
    web.setHandler(FeedPath, [](const LoggedRequest &r) {
        FakeResponse response = ok();
        response.closeWithoutAnswer = r.userAgent == "MSIE";
        return response;
    });
    *state.WeatherLines = QStringList{QStringLiteral("<sky>10</sky>")};
    fetch();
    EXPECT_TRUE(state.WeatherLines->isEmpty());
    EXPECT_EQ(display.text(Element::LabelFrissitve), QStringLiteral("14:07"));
    ParseWeather(ctx);
    EXPECT_EQ(display.trayHint(), QStringLiteral("Nimbora+"));
}

// A file that cannot be opened reads as <missing>, which does not equal any expected content.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// With --DEBUG, file 1 receives the body as it arrived, and file 2 receives the URL and the
// normalised lines under banner lines, each line ending in CRLF. The place in the dumped URL is
// written as single bytes, not as UTF-8 or percent escapes.
TEST_F(FetchFixture, DumpFilesWithTheSwitchOn)
{
    // The byte-order mark and the LF line ends show that file 1 is not normalised.
    const QByteArray body = QByteArray("\xEF\xBB\xBF") + "<w>\n\t<sky>10</sky>\n<temp>5</temp>\n</w>";
    web.setRoute(FeedPath, ok(body));
    state.Varos = QStringLiteral("Balatonfűzfő");
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--DEBUG")});

    fetch();

    const QByteArray url = feedUrlPrefix().toLatin1() + "Balatonf\xFBzfo";
    EXPECT_EQ(readFile(QStringLiteral("_debug_nimbora_2.txt")),
              "=== URL === URL === URL === URL === URL ===\r\n" + url
                  + "\r\n\r\n=== Lista1 === Lista1 === Lista1 === Lista1 === Lista1 ===\r\n"
                    "<w>\r\n<sky>10</sky>\r\n<temp>5</temp>\r\n</w>\r\n\r\n");
    EXPECT_EQ(readFile(QStringLiteral("_debug_nimbora_1.txt")), body);
    EXPECT_EQ(display.text(Element::LabelFrissitve), QStringLiteral("14:07"));
}

// -debug, and a --debug that is not the first argument, leave the switch off. With --debug on, a
// failed probe writes nothing, so the directory stays empty.
TEST_F(FetchFixture, NoDumpFilesWithTheSwitchOffOrAfterAFailedProbe)
{
    web.setRoute(FeedPath, ok());
    for (const QStringList &args :
         {QStringList{"nimbora"}, QStringList{"nimbora", "-debug"}, QStringList{"nimbora", "x", "--debug"}}) {
        setCommandLine(args);
        fetch();
    }
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--debug")});
    web.setRoute(FeedPath, notFound());
    fetch();
    EXPECT_TRUE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Each pass blocks one dump file in turn. Writing must throw IoError, the stamp label must keep
// the text set just before, and the lines must already be stored.
TEST_F(FetchFixture, DumpThatCannotBeWrittenRaisesAndSkipsTheStamp)
{
    web.setRoute(FeedPath, ok());
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--debug")});
    for (const char *blocked : {"_debug_nimbora_2.txt", "_debug_nimbora_1.txt"}) {
        SCOPED_TRACE(blocked);
        // A directory in the file's place cannot be opened for writing, not
        // even by root.
        QDir().rmpath(QString::fromLatin1(blocked));
        QDir().remove(QStringLiteral("_debug_nimbora_2.txt"));
        // A directory with the file's name makes opening that file for writing fail.
        ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(blocked)));
        display.setText(Element::LabelFrissitve, QStringLiteral("frissítve"));

        EXPECT_THROW(fetch(), IoError);

        EXPECT_EQ(display.text(Element::LabelFrissitve), QStringLiteral("frissítve"));
        EXPECT_EQ(state.WeatherLines->size(), 5); // read and normalised before the dump
        QDir().rmdir(QString::fromLatin1(blocked));
    }
}

} // namespace
