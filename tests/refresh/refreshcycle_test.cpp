// The refresh cycle's sequences without a window or sockets: the reading as
// the presenter shows it, an in-memory window, a scripted web whose answers
// the test hands over, and a clock moved by hand.
#include "almanac/samplepage.h"
#include "common/errorreport.h"
#include "common/favoritesmenu.h"
#include "feed/feed.h"
#include "presenter/presenter.h"
#include "refresh/refreshcycle.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "tests/support/manualclock.h"
#include "tests/support/memorywindow.h"
#include "tests/support/scriptedtransport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>
#include <ostream>

// Positions read as x,y in failure messages.
void PrintTo(const QPoint &p, std::ostream *os) { *os << p.x() << ',' << p.y(); }

using namespace nimbora;
using namespace nimbora::testing;

namespace {

using Kind = ScriptedTransport::Kind;
using Request = ScriptedTransport::Request;

// The scripted web answers, holds or fails by path, so one constant per server page is enough to
// steer every test; the expected requests below carry only kind and path, with the third member
// left empty.
const QString FeedPath = QStringLiteral("/rss/localweather.php");
const QString AlmanacPath = QStringLiteral("/ismeret-tar/naphold/index.php");
const Request FeedProbe{Kind::Probe, FeedPath, {}};
const Request FeedDownload{Kind::Download, FeedPath, {}};
const Request AlmanacProbe{Kind::Probe, AlmanacPath, {}};
const Request AlmanacDownload{Kind::Download, AlmanacPath, {}};

// Milliseconds, the unit ManualClock::advance and the timer's interval and remainingTime take, so
// one refresh interval is 60000 and an outage interval is 3 * 60000 = 180000.
constexpr int Minute = 60000;

// Builds the smallest feed the tests need, with CRLF line ends, taking sky code and temperature as
// raw text; a temperature such as "sok" lets a test feed a value that cannot be converted.
QByteArray feedDocument(const char *sky, const char *temp)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss>\r\n <channel>\r\n") + "  <sky>" + sky
         + "</sky>\r\n  <temp>" + temp + "</temp>\r\n </channel>\r\n</rss>\r\n";
}

} // namespace

namespace nimbora::testing {
// Declared in the transport's own namespace so googletest finds it by argument-dependent lookup;
// it prints kind and path only, so mismatched request lists read as short words in the failure
// message.
void PrintTo(const ScriptedTransport::Request &r, std::ostream *os)
{
    *os << (r.kind == Kind::Probe ? "probe " : "download ") << r.path.toStdString();
}
} // namespace nimbora::testing

namespace {

// Each test gets a fresh fixture, so the temporary settings file, the window, the clock and the
// collected notices never leak from one test to the next.
class RefreshCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside SetUp ends the test before its body runs, so no test ever writes its
        // settings beside a real configuration.
        ASSERT_TRUE(dir.isValid());
        // The reporter is process-wide; it is cleared in TearDown so a later report cannot append
        // to the errors list of a fixture that is already gone.
        setErrorReporter([this](const QString &m) { errors.append(m); });
        // Default answers make every start succeed: sky code 22 and temperature -3, which the
        // tests expect back as "-3 ˙C" and the matching sky text.
        web.setAnswer(FeedPath, {true, feedDocument("22", "-3")});
        // The sample page is built for the clock's current date, so the almanac step finds that
        // day on the month page.
        web.setAnswer(AlmanacPath, {true, almanacSamplePage(clock.now().date())});
    }
    void TearDown() override { setErrorReporter(nullptr); }

    // The window's creation and, with run, its start sequence to its end.
    RefreshCycle &create(bool run = true)
    {
        // Assigning a new cycle destroys the old one first, which lets table-driven tests call
        // create() once per case on the same window, clock, transport and store.
        cycle = std::make_unique<RefreshCycle>(window, clock, web, &store);
        // Each notice where the widget tells it: a balloon, the almanac's
        // box or the error report.
        QObject::connect(cycle.get(), &RefreshCycle::notice, [this](const Notice &notice) {
            // The widget's own mapping decides where a notice goes, so the three lists record
            // exactly what a user would see or what would be reported.
            const NoticeShown shown = widgetNotice(notice);
            switch (shown.way) {
            case NoticeShown::Way::Balloon: balloons.append(shown.text); break;
            case NoticeShown::Way::MessageBox: messages.append(shown.text); break;
            case NoticeShown::Way::ErrorReport: errors.append(shown.text); break;
            }
        });
        // With run false the cycle exists but has made no requests and has read no settings yet.
        if (run) {
            cycle->start();
            // settle() answers every pending request, so when create() returns the whole start
            // sequence, with all its steps, has finished.
            web.settle();
        }
        return *cycle;
    }

    // What the widget shows now.
    WidgetFace face() const { return widgetFace(cycle->reading(), cycle->state().sunMoonShown); }

    // Moves the clock on and lets the sequences it starts run to their end.
    void advance(int ms)
    {
        clock.advance(ms);
        web.settle();
    }
    // Advancing by exactly the remaining time fires the timer once, whatever interval, one or
    // three minutes, is in force.
    void tick() { advance(cycle->timer().remainingTime()); }

    // Handing out and clearing the log means each check sees only the requests made since the
    // previous take.
    QList<Request> takeRequests()
    {
        QList<Request> out = web.requests;
        web.requests.clear();
        return out;
    }

    // A second store reads the file from disk, so the check covers what a save wrote, not what the
    // cycle holds in memory; a missing key reads "<missing>", which keeps it apart from a key
    // stored empty.
    QString stored(const QString &name)
    {
        SettingsStore reread(store.filePath());
        EXPECT_TRUE(reread.open());
        return reread.value(name).value_or(QStringLiteral("<missing>"));
    }

    // Declared before store so the directory exists when store takes its path from it.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("Nimbora2.conf"))};
    MemoryWindow window;
    QStringList balloons;
    QStringList messages;
    ManualClock clock;
    ScriptedTransport web;
    QStringList errors;
    // Declared last and so destroyed first, before the window, clock, transport and store it holds
    // references to.
    std::unique_ptr<RefreshCycle> cycle;
};

TEST_F(RefreshCycleTest, StartSequenceFetchesFeedThenAlmanacAndShowsThem)
{
    create();
    // The start fetches the feed first, then the almanac, each as a probe followed by a download.
    EXPECT_EQ(takeRequests(), (QList<Request>{FeedProbe, FeedDownload, AlmanacProbe, AlmanacDownload}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(face().place.text, QStringLiteral("Budapest I. ker"));
    EXPECT_EQ(face().temperature.text, QStringLiteral("-3 ˙C"));
    EXPECT_EQ(face().skyText.text, QStringLiteral("Közepesen felhős"));
    // The tray hint has two lines joined by a bare CR: the place in brackets, then temperature and
    // sky text.
    EXPECT_EQ(face().trayHint, QStringLiteral("Nimbora+  [Budapest I. ker]\r-3 ˙C  -  Közepesen felhős"));
    EXPECT_TRUE(face().warning.visible);
    // Five characters, the length of an HH:MM time.
    EXPECT_EQ(face().sunrise.text.size(), 5);
    EXPECT_EQ(face().moonset.hint.left(22), QStringLiteral("A holdnyugta időpontja"));
    EXPECT_TRUE(cycle->timer().enabled());
    EXPECT_EQ(cycle->timer().interval(), Minute);
    EXPECT_TRUE(cycle->state().online);
    EXPECT_EQ(window.trayIconShown, 1);
    // The first start on an empty store counts as start number 1.
    EXPECT_EQ(window.startCounts, QList<int>{1});
}

TEST_F(RefreshCycleTest, EachEntryMakesItsRequestsInOrderAndLeavesTheTimerOn)
{
    create();
    takeRequests();
    // Favourite slot 2 needs a name, or chooseFavorite(2) would keep the place and fetch nothing.
    cycle->state().Favorite2 = QStringLiteral("Érd");

    const struct {
        const char *entry;
        std::function<void()> run;
        QList<Request> expected;
    } cases[] = {
        {"timer tick", [&] { tick(); }, {AlmanacProbe, AlmanacDownload, FeedProbe, FeedDownload, FeedProbe}},
        {"refresh command",
         [&] {
             cycle->refreshNow();
             web.settle();
         },
         {FeedProbe, FeedDownload, FeedProbe, AlmanacProbe, AlmanacDownload}},
        {"favourite",
         [&] {
             cycle->chooseFavorite(2);
             web.settle();
         },
         {FeedProbe, FeedDownload}},
        {"place dialog OK",
         [&] {
             cycle->choosePlace(QStringLiteral("Pécs"));
             web.settle();
         },
         {FeedProbe, FeedDownload}},
    };
    // The cases run in order on one cycle, so each one starts right after the previous one ended
    // with a fresh one-minute countdown.
    for (const auto &c : cases) {
        c.run();
        EXPECT_EQ(takeRequests(), c.expected) << c.entry;
        EXPECT_TRUE(cycle->timer().enabled()) << c.entry;
        // The countdown restarts when the sequence ends, so the time spent fetching is never
        // counted against the next interval.
        EXPECT_EQ(cycle->timer().remainingTime(), Minute) << c.entry << ": a full countdown from the end";
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RefreshCycleTest, TheTimerIsOffWhileASequenceFetches)
{
    create();
    QList<bool> enabledAtRequest;
    // Called at every request the transport takes, before it answers, so it samples the timer in
    // the middle of a sequence.
    web.onRequest = [&](const Request &) { enabledAtRequest.append(cycle->timer().enabled()); };
    tick();
    cycle->refreshNow();
    web.settle();
    cycle->choosePlace(QStringLiteral("Pécs"));
    web.settle();
    // 12 = 5 requests for the tick + 5 for the refresh + 2 for the place change, and the timer was
    // off at each one.
    EXPECT_EQ(enabledAtRequest, QList<bool>(12, false));
}

TEST_F(RefreshCycleTest, TicksComeAMinuteAfterEachRefreshAndThreeMinutesApartDuringAnOutage)
{
    create();
    takeRequests();
    // One millisecond short of a minute: nothing may fire yet; the next millisecond must fire
    // exactly one tick.
    advance(Minute - 1);
    EXPECT_TRUE(takeRequests().isEmpty());
    advance(1);
    EXPECT_EQ(takeRequests().size(), 5);

    web.setUnreachable(FeedPath);
    advance(Minute);
    // With the feed unreachable a tick makes two feed probes and no download: 4 requests instead
    // of 5.
    EXPECT_EQ(takeRequests(), (QList<Request>{AlmanacProbe, AlmanacDownload, FeedProbe, FeedProbe}));
    EXPECT_EQ(balloons.size(), 1);
    // Going offline lengthens the interval to three minutes.
    EXPECT_EQ(cycle->timer().interval(), 3 * Minute);
    advance(3 * Minute - 1);
    EXPECT_TRUE(takeRequests().isEmpty());
    advance(1);
    EXPECT_EQ(takeRequests().size(), 4);
    // The second failing tick adds no balloon, since the cycle is already offline.
    EXPECT_EQ(balloons.size(), 1) << "one balloon per outage";

    web.setAnswer(FeedPath, {true, feedDocument("10", "31")});
    // The first tick after the feed answers again still comes three minutes after the last one;
    // only after it do ticks return to one minute.
    advance(3 * Minute);
    EXPECT_EQ(takeRequests().size(), 5);
    EXPECT_TRUE(cycle->state().online);
    EXPECT_EQ(face().temperature.text, QStringLiteral("31 ˙C"));
    advance(Minute);
    EXPECT_EQ(takeRequests().size(), 5) << "back to one-minute ticks";
}

TEST_F(RefreshCycleTest, FavouriteSwitchSavesFirstAndAsksForTheFoldedName)
{
    create();
    cycle->state().Favorite3 = QStringLiteral("Ábrahámhegy");
    takeRequests();
    QString storedAtProbe, shownAtProbe;
    web.onRequest = [&](const Request &) {
        // Only the first request is sampled, which is the probe for the new place.
        if (!storedAtProbe.isEmpty())
            return;
        storedAtProbe = stored(QStringLiteral("varos"));
        shownAtProbe = face().place.text;
    };
    cycle->chooseFavorite(3);
    web.settle();
    const QList<Request> requests = takeRequests();
    ASSERT_EQ(requests.size(), 2);
    // The probe's URL carries the new place in its URL form as the last query value.
    EXPECT_TRUE(requests[0].url.endsWith(QStringLiteral("varos=") + VarosToUrl(QStringLiteral("Ábrahámhegy"))));
    // The new name was on disk before any request left, so a crash during the fetch keeps the
    // choice.
    EXPECT_EQ(storedAtProbe, QStringLiteral("Ábrahámhegy"));
    EXPECT_EQ(shownAtProbe, QStringLiteral("Ábrahámhegy")) << "the new name shows during the fetch";
    EXPECT_FALSE(face().moonPhase.visible);
}

TEST_F(RefreshCycleTest, AnEmptyFavouriteKeepsThePlace)
{
    create();
    // Slot 4 was never set, so it is empty on this first start.
    cycle->chooseFavorite(4);
    web.settle();
    EXPECT_EQ(cycle->state().Varos, QStringLiteral("Budapest I. ker"));
}

TEST_F(RefreshCycleTest, RefreshWithoutNetworkChangesNothingButShowsTheAlmanacBox)
{
    create();
    // The reading shown before the outage, to compare with after the failed refresh.
    const QString hom = face().temperature.text;
    web.setUnreachable(FeedPath);
    web.setUnreachable(AlmanacPath);
    // Clears the list so the count covers only this refresh.
    messages.clear();
    cycle->refreshNow();
    web.settle();
    EXPECT_EQ(face().temperature.text, hom);
    // A failed fetch keeps the last reading on screen instead of blanking it.
    EXPECT_TRUE(face().sky.visible);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" oldal nem elérhető.")));
    // The balloon comes from the step to offline, which happens once here.
    EXPECT_EQ(balloons.size(), 1);
}

TEST_F(RefreshCycleTest, UnreachableAlmanacShowsItsBoxAtEveryAttempt)
{
    create();
    web.setUnreachable(AlmanacPath);
    messages.clear();
    // One box for the tick and one for the command: the almanac's box comes at each attempt while
    // the feed still answers.
    tick();
    cycle->refreshNow();
    web.settle();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("A ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" oldal nem elérhető.")));
    EXPECT_TRUE(cycle->timer().enabled());
}

TEST_F(RefreshCycleTest, ABrokenMonthPageEndsOnlyTheAlmanacStep)
{
    create();
    // A page without the expected table makes the almanac's parser index an empty list.
    web.setAnswer(AlmanacPath, {true, "<html><body>karbantartás</body></html>"});
    web.setAnswer(FeedPath, {true, feedDocument("10", "31")});
    takeRequests();
    errors.clear();
    cycle->refreshNow();
    web.settle();
    // The failure surfaces as the one index error, and the feed's new reading is still applied
    // afterwards.
    EXPECT_EQ(errors, QStringList{QStringLiteral("List index out of bounds (0)")});
    EXPECT_EQ(face().temperature.text, QStringLiteral("31 ˙C"));
    EXPECT_TRUE(cycle->timer().enabled());
    // A failed almanac step still ends the sequence with a full one-minute countdown.
    EXPECT_EQ(cycle->timer().remainingTime(), Minute);

    web.setAnswer(FeedPath, {true, feedDocument("10", "12")});
    takeRequests();
    advance(Minute);
    // A tick runs the almanac first; its failure does not stop the feed steps after it.
    EXPECT_EQ(takeRequests(), (QList<Request>{AlmanacProbe, AlmanacDownload, FeedProbe, FeedDownload, FeedProbe}))
        << "the tick goes on to the feed after the almanac failed";
    EXPECT_EQ(face().temperature.text, QStringLiteral("12 ˙C"));
}

// A failure the timer meets at every tick is said once, until its step
// succeeds again; the feed is fetched at every tick meanwhile.
TEST_F(RefreshCycleTest, ARepeatedFailureIsReportedOnceUntilItsStepSucceeds)
{
    // Each case breaks one step, checks the count of its reports over eight ticks, then checks
    // that a command and a success in between each allow one report more.
    const struct {
        const char *failure;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        std::function<int()> reports;
        // 3 = probe, download and the trailing probe when the feed answers; 2 = the two probes of
        // an outage.
        int feedRequestsPerTick;
    } cases[] = {
        {"broken month page",
         [&] {
             web.setAnswer(AlmanacPath, {true, "<html>karbantartás</html>"});
         },
         [&] {
             web.setAnswer(AlmanacPath, {true, almanacSamplePage(clock.now().date())});
         },
         [&] { return int(errors.size()); }, 3},
        {"unreachable almanac during a feed outage",
         [&] {
             web.setUnreachable(AlmanacPath);
             web.setUnreachable(FeedPath);
         },
         [&] {
             web.setAnswer(AlmanacPath, {true, almanacSamplePage(clock.now().date())});
             web.setAnswer(FeedPath, {true, feedDocument("22", "-3")});
         },
         [&] { return int(messages.size()); }, 2},
        {"feed value that does not convert",
         [&] {
             web.setAnswer(FeedPath, {true, feedDocument("22", "sok")});
         },
         [&] {
             web.setAnswer(FeedPath, {true, feedDocument("22", "-3")});
         },
         [&] { return int(errors.size()); }, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        // Each case gets a new cycle on the same store file, so no case inherits a remembered
        // failure from the one before.
        create();
        // Clears the lists so the start's own notices are not counted.
        errors.clear();
        messages.clear();
        c.breakIt();
        for (int minute = 1; minute <= 8; ++minute) {
            takeRequests();
            tick();
            const QList<Request> made = takeRequests();
            EXPECT_EQ(made.count(FeedProbe) + made.count(FeedDownload), c.feedRequestsPerTick) << "tick " << minute;
            EXPECT_EQ(c.reports(), 1) << "tick " << minute;
        }
        // A command reports its failure even though the ticks have already reported it.
        cycle->refreshNow();
        web.settle();
        EXPECT_EQ(c.reports(), 2) << "a command reports its own failure";

        c.mendIt();
        // This tick succeeds and ends the run of failures, so the next failing tick reports again.
        tick();
        c.breakIt();
        tick();
        EXPECT_EQ(c.reports(), 3) << "said again after the step succeeded in between";
    }
}

TEST_F(RefreshCycleTest, FirstStartStoresEveryValue)
{
    create();
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("window_left"), QString::number(window.virtualWidth - 160)},
        {QStringLiteral("window_top"), QStringLiteral("0")},
        {QStringLiteral("transparency"), QStringLiteral("160")},
        {QStringLiteral("varos"), QStringLiteral("Budapest I. ker")},
        {QStringLiteral("startcount"), QStringLiteral("1")},
        {QStringLiteral("theme"), QStringLiteral("1")},
        {QStringLiteral("favorite1"), QString()},
        {QStringLiteral("favorite2"), QString()},
        {QStringLiteral("favorite3"), QString()},
        {QStringLiteral("favorite4"), QString()},
        {QStringLiteral("napholdmenu"), QStringLiteral("false")},
    };
    for (const auto &[name, text] : expected)
        EXPECT_EQ(stored(name), text) << name.toStdString();
    // With every favourite slot empty, the favourites menu is disabled.
    EXPECT_FALSE(favoritesMenuFor(cycle->state()).enabled);
    // napholdmenu defaults to false, so the sun and moon times stay hidden.
    EXPECT_FALSE(face().sunrise.visible);
}

TEST_F(RefreshCycleTest, StoredValuesAreTakenOverAndRepaired)
{
    ASSERT_TRUE(store.save({
        {QStringLiteral("varos"), QStringLiteral("Szeged")},
        {QStringLiteral("window_left"), QStringLiteral("-40")},
        {QStringLiteral("window_top"), QStringLiteral("5000")},
        {QStringLiteral("startcount"), QStringLiteral("41")},
        {QStringLiteral("transparency"), QStringLiteral("300")},
        {QStringLiteral("theme"), QStringLiteral("3")},
        {QStringLiteral("favorite2"), QStringLiteral("Debrecen")},
        {QStringLiteral("napholdmenu"), QStringLiteral("true")},
    }));
    create();
    EXPECT_EQ(cycle->state().Varos, QStringLiteral("Szeged"));
    EXPECT_EQ(window.position(), QPoint(0, window.workArea.height() - 120));
    EXPECT_EQ(cycle->state().StartCount, 42);
    EXPECT_EQ(cycle->state().Transparency, 300);
    EXPECT_EQ(cycle->state().Theme, 1);
    EXPECT_EQ(cycle->state().Favorite2, QStringLiteral("Debrecen"));
    EXPECT_EQ(cycle->state().Favorite1, QString());
    EXPECT_TRUE(cycle->state().sunMoonShown);
    EXPECT_TRUE(face().sunrise.visible);
    EXPECT_EQ(window.startCounts, QList<int>{42});
}

// A 27 px panel along the top of a 1080 px screen: the work area runs from
// 27 down to the screen's bottom edge, and a widget there stays there.
TEST_F(RefreshCycleTest, WithAPanelAlongTheTopTheBottomEdgeIsTheScreens)
{
    const struct {
        const char *what;
        int storedTop, expected;
    } cases[] = {
        {"on the bottom edge", 960, 960},
        {"one pixel over it", 961, 960},
        {"far below", 5000, 960},
        {"just above the bottom edge, out of the snap distance", 940, 940},
        {"under the panel, within the snap distance", 30, 27},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store.save({{QStringLiteral("window_left"), QStringLiteral("300")},
                                {QStringLiteral("window_top"), QString::number(c.storedTop)}}));
        // The tests' MemoryWindow stands for a screen whose work area starts under a 27 px panel.
        window.workArea = QRect(0, 27, 1920, 1053);
        create();
        EXPECT_EQ(window.position(), QPoint(300, c.expected));
        // The repaired position is also what the start wrote back.
        EXPECT_EQ(stored(QStringLiteral("window_top")), QString::number(c.expected));
    }
}

// Two monitors of different heights, bottoms aligned: the primary 1920 x
// 1080 with a 40 px panel at the bottom, and a 1280 x 720 one to its right
// whose top is 360 px lower. The virtual desktop's top-right corner, where
// the default position points, lies on neither.
TEST_F(RefreshCycleTest, AWidgetThatWouldShowOnNoMonitorGoesToThePrimaryTopRightCorner)
{
    const struct {
        const char *what;
        std::optional<QPoint> stored;
        QPoint expected;
    } cases[] = {
        {"first start: the default corner is on no monitor", std::nullopt, {1760, 0}},
        {"stored above the lower monitor", QPoint(2500, 100), {1760, 0}},
        {"stored past the right edge, pulled back above the lower monitor", QPoint(5000, 200), {1760, 0}},
        {"stored on the lower monitor", QPoint(2500, 400), {2500, 400}},
        {"stored on the primary monitor", QPoint(300, 200), {300, 200}},
        {"stored partly on the lower monitor", QPoint(2500, 300), {2500, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file makes the nullopt case a true first start and keeps each case from
        // reading the previous case's save.
        QFile::remove(store.filePath());
        if (c.stored) {
            ASSERT_TRUE(store.save({{QStringLiteral("window_left"), QString::number(c.stored->x())},
                                    {QStringLiteral("window_top"), QString::number(c.stored->y())}}));
        }
        window.virtualWidth = 3200;
        // Primary at the origin 1920 x 1080, and a 1280 x 720 monitor to its right whose top is at
        // 360, so both bottoms are at 1080.
        window.monitorRects = {QRect(0, 0, 1920, 1080), QRect(1920, 360, 1280, 720)};
        // The primary's work area ends 40 px above its bottom, at the panel.
        window.workArea = QRect(0, 0, 1920, 1040);
        create();
        EXPECT_EQ(window.position(), c.expected);
        EXPECT_EQ(stored(QStringLiteral("window_left")), QString::number(c.expected.x()));
        EXPECT_EQ(stored(QStringLiteral("window_top")), QString::number(c.expected.y()));
    }
}

TEST_F(RefreshCycleTest, AStoredValueThatDoesNotConvertKeepsItsDefaultAndTheStartGoesOn)
{
    ASSERT_TRUE(store.save({
        {QStringLiteral("varos"), QStringLiteral("Pécs")},
        {QStringLiteral("startcount"), QStringLiteral("sok")},
        {QStringLiteral("theme"), QStringLiteral("2")},
    }));
    create();
    // The one error names both the key and the text that did not convert.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("startcount"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("sok")));
    // The count keeps its default and no increment is added on top of it.
    EXPECT_EQ(cycle->state().StartCount, 1);
    // Other values in the same file are still taken over.
    EXPECT_EQ(cycle->state().Theme, 2);
    EXPECT_EQ(face().place.text, QStringLiteral("Pécs"));
    // A full start sequence followed despite the error: four requests.
    EXPECT_EQ(takeRequests().size(), 4);
    EXPECT_TRUE(cycle->timer().enabled());
}

TEST_F(RefreshCycleTest, ADamagedSettingsFileIsReportedOnceAndReplacedByTheNextSave)
{
    {
        // The inner block closes the file before create() reads it.
        QFile file(store.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A line that is neither a section nor a key=value pair.
        file.write("[General]\njust some words\n");
    }
    create();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("sérült"))) << errors[0].toStdString();
    // The start saves every value, which overwrites the damaged content.
    EXPECT_EQ(stored(QStringLiteral("startcount")), QStringLiteral("1")) << "the start's save replaced the file";
    errors.clear();
    cycle->chooseFavorite(1);
    web.settle();
    // Destroying the cycle and creating a new one stands for a second program start on the same
    // file.
    cycle.reset();
    create();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The file the first start wrote reads cleanly and the count goes from 1 to 2.
    EXPECT_EQ(cycle->state().StartCount, 2);
}

// Another program leaves a line QSettings cannot read while the widget
// runs: the next save keeps the file beside and says so with the copy's
// name, once.
TEST_F(RefreshCycleTest, WhatASaveLeavesOutIsSaidOnceWithItsCopy)
{
    create();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    {
        QFile file(store.filePath());
        // Appending leaves the widget's own keys as they are and adds one unreadable line after
        // them.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("a line of another program\n");
    }
    cycle->saveSettings();
    ASSERT_EQ(errors.size(), 1);
    // The report names the copy: the settings path with ".bak" added.
    EXPECT_TRUE(errors[0].contains(store.filePath() + QStringLiteral(".bak"))) << errors[0].toStdString();
    cycle->saveSettings();
    EXPECT_EQ(errors.size(), 1) << "said once";
}

TEST_F(RefreshCycleTest, AFailedSaveIsReportedOncePerRunOfFailuresAndNamesTheValue)
{
    // A directory where the file should be: no save can replace it, also
    // for a user that may write anywhere.
    ASSERT_TRUE(QDir().mkpath(store.filePath()));
    // The report names the first value it could not write, window_left.
    const QString unwritable = QStringLiteral("nem menthető: window_left");
    auto saveReports = [this, &unwritable] { return errors.filter(unwritable).size(); };
    create();
    ASSERT_EQ(saveReports(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    // The report also carries the path that could not be written.
    EXPECT_TRUE(errors.filter(unwritable).constFirst().contains(store.filePath()));

    for (int release = 0; release < 3; ++release)
        cycle->saveSettings();
    EXPECT_EQ(saveReports(), 1) << "the saves after the first failure stay silent";

    ASSERT_TRUE(QDir(store.filePath()).removeRecursively());
    // With the directory gone the save succeeds and writes the file again.
    cycle->saveSettings();
    // The success is visible on disk, and it ends the run of failures.
    EXPECT_EQ(stored(QStringLiteral("startcount")), QStringLiteral("1"));
    EXPECT_EQ(saveReports(), 1);

    // The file from the successful save must go before a directory can take its place.
    ASSERT_TRUE(QFile::remove(store.filePath()));
    ASSERT_TRUE(QDir().mkpath(store.filePath()));
    cycle->saveSettings();
    cycle->saveSettings();
    // Two failing saves after the success add exactly one report.
    EXPECT_EQ(saveReports(), 2) << "a failure after a success is a new run";
}

TEST_F(RefreshCycleTest, StartWithoutNetworkShowsBalloonAndBoxAndTicksAfterThreeMinutes)
{
    web.setUnreachable(FeedPath);
    web.setUnreachable(AlmanacPath);
    create();
    EXPECT_EQ(balloons.size(), 1);
    EXPECT_EQ(messages.size(), 1);
    // With no reading yet the temperature is empty and the tray hint shows only the program name.
    EXPECT_EQ(face().temperature.text, QString());
    EXPECT_EQ(face().trayHint, QStringLiteral("Nimbora+"));
    // The start itself went offline, so the first tick waits three minutes.
    EXPECT_EQ(cycle->timer().remainingTime(), 3 * Minute);
}

// Commands given while a sequence waits for a hanging server: each runs
// after it, in the order given; one already waiting is not queued again,
// and the newest place wins over an older place change.
TEST_F(RefreshCycleTest, CommandsGivenDuringASequenceRunAfterItOnceEach)
{
    const struct {
        const char *what;
        std::function<void()> meanwhile;
        QList<Request> after; // what follows the held refresh's own requests
        QString place;
    } cases[] = {
        {"the refresh command twice: once",
         [&] {
             cycle->refreshNow();
             cycle->refreshNow();
         },
         {FeedProbe, FeedDownload, FeedProbe, AlmanacProbe, AlmanacDownload},
         QStringLiteral("Budapest I. ker")},
        {"two places chosen: the newer one, once",
         [&] {
             cycle->choosePlace(QStringLiteral("Szeged"));
             cycle->chooseFavorite(2);
         },
         {FeedProbe, FeedDownload},
         QStringLiteral("Érd")},
        {"a favourite, then the dialog's place: the dialog's",
         [&] {
             cycle->chooseFavorite(2);
             cycle->choosePlace(QStringLiteral("Szeged"));
         },
         {FeedProbe, FeedDownload},
         QStringLiteral("Szeged")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store, so the place begins as the default "Budapest I.
        // ker".
        QFile::remove(store.filePath());
        create();
        cycle->state().Favorite2 = QStringLiteral("Érd");
        takeRequests();
        // The held feed path makes the refresh stop after its first probe until release().
        web.hold(FeedPath);
        cycle->refreshNow();
        ASSERT_EQ(takeRequests(), QList<Request>{FeedProbe});
        c.meanwhile();
        EXPECT_TRUE(takeRequests().isEmpty()) << "nothing starts while the sequence waits";
        // A place change given during a sequence is stored for later, not applied to the sequence
        // that runs.
        EXPECT_EQ(cycle->state().Varos, QStringLiteral("Budapest I. ker")) << "the running sequence keeps its place";
        web.release(FeedPath);
        web.settle();
        const QList<Request> made = takeRequests();
        // The held refresh finishes its own steps first: the download, the trailing probe, then
        // the almanac.
        const QList<Request> own{FeedDownload, FeedProbe, AlmanacProbe, AlmanacDownload};
        ASSERT_GE(made.size(), own.size());
        EXPECT_EQ(made.mid(0, own.size()), own);
        // Only then do the waiting commands run, each at most once, with a later place replacing
        // an earlier one.
        EXPECT_EQ(made.mid(own.size()), c.after);
        EXPECT_EQ(cycle->state().Varos, c.place);
        EXPECT_EQ(face().place.text, c.place);
        EXPECT_FALSE(cycle->busy());
        EXPECT_TRUE(cycle->timer().enabled());
        EXPECT_EQ(cycle->timer().remainingTime(), Minute) << "a full countdown from the last sequence's end";
    }
}

// The step to offline switches the timer on inside a sequence: a tick that
// falls due while the sequence still waits runs after it, before a command
// given later.
TEST_F(RefreshCycleTest, ATickThatFallsDueDuringASequenceWaitsItsTurn)
{
    create();
    takeRequests();
    web.setUnreachable(FeedPath);
    // The refresh goes offline on the feed and then waits on the almanac's probe.
    web.hold(AlmanacPath);
    cycle->refreshNow();
    web.settle();
    // Two failed feed probes, then the almanac's probe, which is held.
    EXPECT_EQ(takeRequests(), (QList<Request>{FeedProbe, FeedProbe, AlmanacProbe}));
    EXPECT_EQ(balloons.size(), 1);
    // Going offline switched the timer on with three minutes, so this tick falls due while the
    // refresh still waits; it is queued, not run.
    advance(3 * Minute);
    // A command given after the due tick queues behind it.
    cycle->refreshNow();
    web.settle();
    // Nothing starts while the held probe waits.
    EXPECT_TRUE(takeRequests().isEmpty());
    web.release(AlmanacPath);
    web.settle();
    EXPECT_EQ(takeRequests(), (QList<Request>{AlmanacDownload,                                        // the refresh
                                              AlmanacProbe, AlmanacDownload, FeedProbe, FeedProbe,    // the tick
                                              FeedProbe, FeedProbe, AlmanacProbe, AlmanacDownload})); // the refresh
    // The later failing feed steps stay within the same outage, so no second balloon appears.
    EXPECT_EQ(balloons.size(), 1);
    EXPECT_EQ(cycle->timer().remainingTime(), 3 * Minute);
}

TEST_F(RefreshCycleTest, ALateAnswerIsShownWhenItComes)
{
    create();
    web.setAnswer(FeedPath, {true, feedDocument("10", "31")});
    web.hold(FeedPath);
    cycle->refreshNow();
    web.settle();
    // 20 seconds pass with no answer; the cycle does not give up on the request.
    advance(20000);
    EXPECT_EQ(face().temperature.text, QStringLiteral("-3 ˙C")) << "the old reading stands meanwhile";
    // The timer stays off for the whole time the sequence waits.
    EXPECT_FALSE(cycle->timer().enabled());
    EXPECT_TRUE(cycle->busy());
    web.release(FeedPath);
    web.settle();
    EXPECT_EQ(face().temperature.text, QStringLiteral("31 ˙C"));
    // Sky code 10 is shown as the sky text checked here.
    EXPECT_EQ(face().skyText.text, QStringLiteral("Derült"));
    EXPECT_FALSE(cycle->busy());
}

TEST_F(RefreshCycleTest, AnAbandonedTransportEndsNothingItCannotAnswer)
{
    create();
    web.hold(FeedPath);
    cycle->refreshNow();
    // After abandon() the transport delivers no more answers, even for the path released next.
    web.abandon();
    web.release(FeedPath);
    web.settle();
    EXPECT_TRUE(cycle->busy()) << "the sequence never hears back; the program is quitting";
    // Destroying the cycle while its sequence still waits must neither crash nor call into the
    // abandoned transport.
    cycle.reset(); // and goes without touching what is gone
}

// The timer's own rules, on the hand-moved clock.
TEST(RefreshTimerRules, RestartsOnlyOnARealChange)
{
    ManualClock clock;
    // The third argument switches the timer on, so the countdown starts at construction.
    RefreshTimer timer(clock, Minute, true);
    int ticks = 0;
    QObject::connect(&timer, &RefreshTimer::timeout, [&] { ++ticks; });

    clock.advance(40000);
    timer.setEnabled(true);    // unchanged: the countdown goes on
    timer.setInterval(Minute); // unchanged too
    // The unchanged calls kept the countdown: 60000 - 40000 = 20000 ms are left.
    EXPECT_EQ(timer.remainingTime(), 20000);
    clock.advance(20000);
    EXPECT_EQ(ticks, 1);
    // After firing, the timer starts the next full interval by itself.
    EXPECT_EQ(timer.remainingTime(), Minute) << "it repeats";

    clock.advance(30000);
    // 30000 ms into the new countdown, a different interval starts over at 180000 instead of
    // keeping the time already spent.
    timer.setInterval(3 * Minute); // a change while on: a full new countdown
    EXPECT_EQ(timer.remainingTime(), 3 * Minute);
    timer.setEnabled(false);
    // -1 stands for no countdown running.
    EXPECT_EQ(timer.remainingTime(), -1);
    clock.advance(10 * Minute);
    EXPECT_EQ(ticks, 1) << "off cancels the countdown";
    // The interval is stored while off, yet remainingTime stays -1.
    timer.setInterval(Minute); // a change while off starts nothing
    EXPECT_EQ(timer.remainingTime(), -1);
    timer.setEnabled(true);
    // Switching on starts a full countdown of the interval set while off.
    EXPECT_EQ(timer.remainingTime(), Minute);
}

} // namespace
