/*
 * Tests DownloadNapHold against a FakeWeb server installed as the proxy, with a manual clock, an
 * in-memory display and a temporary working directory. Each test routes the almanac path to a
 * page, a failure or a handler, makes one or more calls, then checks the requests sent, the shown
 * times and moon picture, the state left behind, the failure messages and the debug dump files.
 * SetUp must run before any call: it starts the server, sets short HTTP timeouts, resets the
 * command line and moves into the temporary directory. TearDown restores the directory, command
 * line and timeouts for the next test.
 */
#include "almanac/almanac.h"
#include "almanac/samplepage.h"
#include "common/errors.h"
#include "net/curltransport.h"
#include "tests/support/manualclock.h"
#include "tests/support/memorydisplay.h"
#include "common/sites.h"
#include "fakeweb/fakeweb.h"
#include "net/debugrun.h"
#include "net/httptesting.h"
#include "net/textlines.h"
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

// Every test routes this one path, so the probe request and the page request both land on the same
// route.
const QByteArray AlmanacPath = "/ismeret-tar/naphold/index.php";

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

// A 200 answer with the given body; with no argument it serves SmallPage.
FakeResponse page(const QByteArray &body = SmallPage) { return {200, {}, body}; }
// A 503 answer, which the tests use as an unreachable page.
FakeResponse down() { return {503, {}, "karbantartas"}; }

// Member order matters: ctx is built from state, display, timer, clock and transport, so all of
// them are declared before it, and timer takes the clock declared above it.
struct AlmanacFetchFixture : ::testing::Test {
    FakeWeb web;
    ProgramState state;
    MemoryDisplay display;
    nimbora::testing::ManualClock clock{QDateTime(QDate(2024, 3, 25), QTime(10, 0))};
    CurlTransport transport;
    RefreshTimer timer{clock, 60000, true};
    Context ctx{state, display, timer, clock, transport};
    QTemporaryDir workDir;
    QString savedDir = QDir::currentPath();
    // The message a failed call shows; each failure adds one copy to display.messages.
    const QString message = QStringLiteral("A ") + serviceSiteName() + QStringLiteral(" oldal nem elérhető.");

    void SetUp() override
    {
        ASSERT_TRUE(web.start());
        web.installAsProxy();
        // Three-second timeouts keep a failing fetch from stalling the test; TearDown sets them
        // back with (0, 0).
        setHttpTimeoutsForTesting(3000, 3000);
        setCommandLine({QStringLiteral("nimbora")});
        ASSERT_TRUE(workDir.isValid());
        // Dump files are written to the current directory, so they land in the temporary one,
        // which lets NoDumpFiles check that it stays empty.
        QDir::setCurrent(workDir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(savedDir);
        setCommandLine({QStringLiteral("nimbora")});
        setHttpTimeoutsForTesting(0, 0);
    }

    void expectTimes(const char *sunrise, const char *sunset, const char *moonrise, const char *moonset)
    {
        EXPECT_EQ(display.text(Element::LabelNapkelte), QString::fromLatin1(sunrise));
        EXPECT_EQ(display.text(Element::LabelNapnyugta), QString::fromLatin1(sunset));
        EXPECT_EQ(display.text(Element::LabelHoldkelte), QString::fromLatin1(moonrise));
        EXPECT_EQ(display.text(Element::LabelHoldnyugta), QString::fromLatin1(moonset));
    }
};

TEST_F(AlmanacFetchFixture, FetchesTheMonthAndReadsToday)
{
    web.setRoute(AlmanacPath, page());
    DownloadNapHold(ctx);

    const QList<LoggedRequest> log = web.requests();
    // One call sends two requests: a probe with the "InetURL:/1.0" agent, then the page fetch with
    // "MSIE".
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].userAgent, QByteArray("InetURL:/1.0"));
    EXPECT_EQ(log[1].userAgent, QByteArray("MSIE"));
    for (const LoggedRequest &r : log) {
        EXPECT_EQ(r.query, QByteArray("no=0&ful=3"));
        // The "#aktp" that ends the address, as seen in the dump, never goes out in the request
        // target.
        EXPECT_FALSE(r.target.contains('#'));
    }
    EXPECT_EQ(state.Today, QDate(2024, 3, 25));
    EXPECT_EQ(state.TodayMonth, 3);
    EXPECT_EQ(state.TodayDay, 25);
    EXPECT_TRUE(display.isShown(Element::ImageHoldFazis));
    // Day 25 carries the "Telehold" title, which is shown as picture 2 of the moon collection.
    EXPECT_EQ(display.picture(Element::ImageHoldFazis), (PictureRef{Collection::PngCollectionHold, 2}));
    EXPECT_EQ(display.hint(Element::ImageHoldFazis), QStringLiteral("Holdfázis: Telehold"));
    // The moonset cell holds "&#8212;" instead of a time, and it is shown as "--:--".
    expectTimes("05:39", "18:02", "18:27", "--:--");
    EXPECT_EQ(display.hint(Element::LabelHoldnyugta), QStringLiteral("A holdnyugta időpontja: --:--"));
    // The list keeps what the reading did not use: the moon line and the closing tag.
    EXPECT_EQ(state.NapHoldLines, (QStringList{"18:27&nbsp;&#8212;</div>", "</html>"}));
    EXPECT_TRUE(display.messages.isEmpty());
}

TEST_F(AlmanacFetchFixture, AddressInMarchAndDecember)
{
    web.setRoute(AlmanacPath, page());
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--debug")});
    const struct {
        QDate date;
        const char *query;
        const char *ending;
    } cases[] = {
        {QDate(2024, 3, 25), "no=0&ful=3", "3#aktp"},
        {QDate(2024, 12, 25), "no=0&ful=12", "12#aktp"},
    };
    for (const auto &c : cases) {
        // 23:59 checks that the month comes from the clock's date even at the very end of the day.
        clock.setNow(QDateTime(c.date, QTime(23, 59)));
        web.clearLog();
        DownloadNapHold(ctx);
        EXPECT_EQ(state.TodayMonth, c.date.month());
        for (const LoggedRequest &r : web.requests())
            EXPECT_EQ(r.query, QByteArray(c.query));
        QFile dump(QStringLiteral("_debug_nap_hold_2_.txt"));
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = dump.readAll().split('\n');
        ASSERT_GT(lines.size(), 2);
        EXPECT_EQ(lines[1], almanacUrlPrefix().toLatin1() + c.ending + "\r");
    }
}

TEST_F(AlmanacFetchFixture, UnreachablePageShowsTheMessageAtEveryCall)
{
    web.setRoute(AlmanacPath, page());
    DownloadNapHold(ctx);
    ASSERT_TRUE(display.messages.isEmpty());

    web.setRoute(AlmanacPath, down());
    for (int call = 1; call <= 3; ++call) {
        web.clearLog();
        clock.setNow(clock.now().addDays(1));
        DownloadNapHold(ctx);
        // QStringList(call, message) holds call copies, so a message is added at every failed
        // call, not only the first.
        EXPECT_EQ(display.messages, QStringList(call, message));
        // A failed probe stops the call, so no page request follows.
        EXPECT_EQ(web.requests().size(), 1); // the probe only
        EXPECT_TRUE(state.NapHoldLines.isEmpty());
        EXPECT_EQ(state.Today, clock.now().date());
        // The times from the earlier successful call stay shown, while Today still moves on with
        // the clock.
        expectTimes("05:39", "18:02", "18:27", "--:--");
        EXPECT_TRUE(display.isShown(Element::ImageHoldFazis));
    }
}

TEST_F(AlmanacFetchFixture, EmptyBodyFailsInTheReading)
{
    // The probe gets the page, but the MSIE fetch is closed unanswered. The empty body then makes
    // the reading take element 0 of an empty list, which throws ListIndexError.
    web.setHandler(AlmanacPath, [](const LoggedRequest &r) {
        FakeResponse response = page();
        response.closeWithoutAnswer = r.userAgent == "MSIE";
        return response;
    });
    try {
        DownloadNapHold(ctx);
        ADD_FAILURE() << "no error";
    } catch (const ListIndexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (0)"));
    }
    EXPECT_TRUE(state.NapHoldLines.isEmpty());
    // The moon picture is hidden without any message being shown.
    EXPECT_FALSE(display.isShown(Element::ImageHoldFazis));
    EXPECT_TRUE(display.messages.isEmpty());
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    // A missing file yields "<missing>", so a comparison with expected text fails instead of
    // matching an empty read.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(AlmanacFetchFixture, DumpFilesWithTheSwitchOn)
{
    // The body holds a two-byte UTF-8 letter and two time blocks. The second one, after "x", is
    // read as the moon's rise and set.
    const QByteArray body = "<b>Els\xC5\x91</b>\n<div class='nap'>25</div>\n<div class='nap_adat'>\n"
                            "05:39&nbsp;18:02</div>\nx\n06:00&nbsp;19:00</div>\n";
    web.setRoute(AlmanacPath, page(body));
    // The switch is given as "--Debug", and the dumps are still written.
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--Debug")});

    DownloadNapHold(ctx);

    // The lines as normalised, in windows-1250: the UTF-8 letter's two
    // bytes come back unchanged.
    const QByteArray expectedLines = "<b>\r\nEls\xC5\x91</b>\r\n<divclass='nap'>\r\n25</div>\r\n"
                                     "<divclass='nap_adat'>\r\n05:39&nbsp;18:02</div>\r\nx\r\n"
                                     "06:00&nbsp;19:00</div>\r\n";
    // Dump 2 holds three headed blocks: the address for month 3, today's day number 25, and the
    // normalised lines. Each block is followed by an empty line.
    EXPECT_EQ(readFile(QStringLiteral("_debug_nap_hold_2_.txt")),
              "=== URL === URL === URL === URL === URL ===\r\n" + almanacAddress(3).toLatin1()
                  + "\r\n\r\n"
                    "=== MAI NAP === MAI NAP === MAI NAP === MAI NAP === MAI NAP ===\r\n"
                    "25\r\n\r\n"
                    "=== ListaNapHold === ListaNapHold=== ListaNapHold === ListaNapHold === ListaNapHold ===\r\n"
                  + expectedLines + "\r\n");
    // Dump 1 is the body byte for byte as received.
    EXPECT_EQ(readFile(QStringLiteral("_debug_nap_hold_1_.txt")), body);
    // The list is read after the dumps.
    expectTimes("05:39", "18:02", "06:00", "19:00");
}

TEST_F(AlmanacFetchFixture, NoDumpFilesWithTheSwitchOffOrAfterAFailedProbe)
{
    web.setRoute(AlmanacPath, page());
    // The first call has the switch off and writes nothing; the second has it on, but its probe
    // fails, so it writes nothing either.
    DownloadNapHold(ctx);
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--debug")});
    web.setRoute(AlmanacPath, down());
    DownloadNapHold(ctx);
    EXPECT_TRUE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(AlmanacFetchFixture, DumpThatCannotBeWrittenRaisesBeforeTheReading)
{
    web.setRoute(AlmanacPath, page());
    setCommandLine({QStringLiteral("nimbora"), QStringLiteral("--debug")});
    // A directory in the file's place cannot be opened for writing, not
    // even by root.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("_debug_nap_hold_2_.txt")));
    // A marker text that shows the display was left untouched by the failing call.
    display.setText(Element::LabelNapkelte, QStringLiteral("régi"));

    // The dump that cannot be opened raises IoError before any value is shown.
    EXPECT_THROW(DownloadNapHold(ctx), IoError);

    EXPECT_EQ(display.text(Element::LabelNapkelte), QStringLiteral("régi"));
    EXPECT_TRUE(display.isShown(Element::ImageHoldFazis));
    // Dump 1 is not there, so the failure ends the call before the raw body is saved.
    EXPECT_FALSE(QFile::exists(QStringLiteral("_debug_nap_hold_1_.txt")));
}

// The message box runs the event loop; a timer tick inside it fetches the
// almanac again and replaces the list under the waiting call.
TEST_F(AlmanacFetchFixture, NestedCallsFromInsideTheMessageBox)
{
    const struct {
        const char *name;
        // Counts boxes, not calls. For 3: the outer call fails (box 1), nested call 1 fails (box
        // 2), nested call 2 fails (box 3, which switches the route), and nested call 3 succeeds.
        // So deepest is 3 and there are three messages.
        int failuresBeforeSuccess; // nested failures, each opening a further box
    } cases[] = {
        {"nested call succeeds", 1},
        {"two nested failures, then success", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh display per case clears earlier messages, while the route is set to fail again
        // on the next line.
        display = MemoryDisplay();
        web.setRoute(AlmanacPath, down());
        int boxes = 0;
        int depth = 0;
        int deepest = 0;
        // Stands in for the box's event loop: each message starts a nested call one minute later,
        // the way a timer tick would.
        display.onMessage = [&] {
            ++boxes;
            if (boxes == c.failuresBeforeSuccess)
                web.setRoute(AlmanacPath, page());
            // A cap of five nested calls ends the test even if the route never succeeds.
            if (depth >= 5)
                return; // bounded, whatever happens
            ++depth;
            deepest = std::max(deepest, depth);
            clock.setNow(clock.now().addSecs(60));
            DownloadNapHold(ctx);
            --depth;
        };

        DownloadNapHold(ctx);

        EXPECT_EQ(display.messages, QStringList(c.failuresBeforeSuccess, message));
        EXPECT_EQ(deepest, c.failuresBeforeSuccess);
        // What the innermost, successful call read stays.
        expectTimes("05:39", "18:02", "18:27", "--:--");
        EXPECT_EQ(display.picture(Element::ImageHoldFazis), (PictureRef{Collection::PngCollectionHold, 2}));
        EXPECT_EQ(state.NapHoldLines, (QStringList{"18:27&nbsp;&#8212;</div>", "</html>"}));
        // Today follows the clock as moved by the nested calls, so it is the innermost call's
        // date.
        EXPECT_EQ(state.Today, clock.now().date());
    }
}

// The page the demo server serves reads on any day.
TEST_F(AlmanacFetchFixture, SamplePageOfTheDayReads)
{
    // The days include a December date and the last day of a February.
    for (const QDate &day : {QDate(2024, 3, 25), QDate(2024, 12, 1), QDate(2025, 2, 28)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        web.setRoute(AlmanacPath, page(almanacSamplePage(day)));
        clock.setNow(QDateTime(day, QTime(8, 0)));
        ASSERT_NO_THROW(DownloadNapHold(ctx));
        // Each shown time has five characters, as in "05:39".
        EXPECT_EQ(display.text(Element::LabelNapkelte).size(), 5);
        EXPECT_EQ(display.text(Element::LabelHoldnyugta).size(), 5);
    }
}

} // namespace
