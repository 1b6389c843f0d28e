// The refresh cycle end to end: the real main window, the real HTTP code and
// a loopback fake web server that plays both peers.
#include "common/errorreport.h"
#include "desktop/windowing.h"
#include "tests/support/mainwindowworld.h"
#include "widget/form1.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

// Closes every modal message box as soon as it shows and remembers its text.
class MessageBoxCloser : public QObject {
public:
    // Polls every 5 ms because a modal box runs its own event loop; the timer fires inside that
    // loop, so the box can be read and accepted while the code under test waits in it.
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        m_timer.start(5);
    }
    // Text of each box closed, in order; tests clear it before the step they check.
    QStringList texts;

private:
    QTimer m_timer;
};

// One request as the fake server logged it, reduced to what the order checks compare: path and
// user agent.
struct Request {
    QByteArray path;
    QByteArray agent;
    bool operator==(const Request &) const = default;
};

// Lets gtest print a Request when an expectation on a list of them fails.
std::ostream &operator<<(std::ostream &os, const Request &r)
{
    return os << r.path.constData() << " [" << r.agent.constData() << "]";
}

// A probe and a download of the same path differ only in their agent, so each step of a sequence
// is told apart by its agent string.
const Request FeedProbe{FeedPath, "InetURL:/1.0"};
const Request FeedDownload{FeedPath, "MSIE"};
const Request AlmanacProbe{AlmanacPath, "InetURL:/1.0"};
const Request AlmanacDownload{AlmanacPath, "MSIE"};

class RefreshCycle : public ::testing::Test, protected MainWindowWorld {
protected:
    // Every test starts with the fake server serving a feed built from "22" and "-3", which the
    // first test reads back as the -3 ˙C temperature.
    void SetUp() override { start(feedDocument("22", "-3")); }
    // TearDown runs before the fixture's members are destroyed, so the form goes before the world
    // it uses.
    void TearDown() override { form.reset(); }

    // The constructor runs the whole start sequence, so a test that prepares stored values must
    // save them before calling this.
    void createForm()
    {
        form = std::make_unique<TForm1>(nullptr, store.get());
    }

    // Returns the requests logged since the last call and clears the log, so each check sees only
    // what one step made.
    QList<Request> takeRequests()
    {
        QList<Request> out;
        for (const auto &r : web.requests())
            out.append({r.path, r.userAgent});
        web.clearLog();
        return out;
    }

    std::unique_ptr<TForm1> form;
    MessageBoxCloser boxes;
};

TEST_F(RefreshCycle, StartSequenceFetchesFeedThenAlmanacAndShowsThem)
{
    createForm();
    // The start makes the feed's probe and download first, then the month page's.
    EXPECT_EQ(takeRequests(), (QList<Request>{FeedProbe, FeedDownload, AlmanacProbe, AlmanacDownload}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->text(Element::LabelVaros), QStringLiteral("Budapest I. ker"));
    EXPECT_EQ(form->text(Element::LabelHom), QStringLiteral("-3 ˙C"));
    EXPECT_EQ(form->text(Element::LabelNimbora), QStringLiteral("Közepesen felhős"));
    EXPECT_EQ(form->trayHint(), QStringLiteral("Nimbora+  [Budapest I. ker]\r-3 ˙C  -  Közepesen felhős"));
    EXPECT_TRUE(form->isShown(Element::ImageAlertHom));
    EXPECT_EQ(form->text(Element::LabelNapkelte).size(), 5);
    EXPECT_TRUE(form->TimerMain->enabled());
    EXPECT_EQ(form->TimerMain->interval(), 60000);
    EXPECT_EQ(form->trayTag(), 1);
}

TEST_F(RefreshCycle, EachEntryMakesItsRequestsInOrder)
{
    createForm();
    takeRequests();
    // Gives the favourite case below a place to switch to; favourites are empty after a first
    // start.
    form->state().Favorite2 = QStringLiteral("Érd");

    // The entries run on the same form one after another, and each list is compared in full, order
    // included: the timer tick and the refresh command make one probe more than downloads.
    const struct {
        const char *entry;
        std::function<void()> run;
        QList<Request> expected;
    } cases[] = {
        {"timer tick", [&] { form->TimerMainTimer(); },
         {AlmanacProbe, AlmanacDownload, FeedProbe, FeedDownload, FeedProbe}},
        {"refresh command", [&] { form->OptionFrissitesClick(); },
         {FeedProbe, FeedDownload, FeedProbe, AlmanacProbe, AlmanacDownload}},
        {"favourite", [&] { form->OptionKedvencClick(2); }, {FeedProbe, FeedDownload}},
        {"place dialog OK", [&] { form->ChangePlaceAndRefresh(false); }, {FeedProbe, FeedDownload}},
    };
    for (const auto &c : cases) {
        c.run();
        EXPECT_EQ(takeRequests(), c.expected) << c.entry;
        // Each entry must leave the refresh timer enabled.
        EXPECT_TRUE(form->TimerMain->enabled()) << c.entry;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RefreshCycle, FavouriteSwitchSavesFirstAndAsksForTheFoldedName)
{
    createForm();
    form->state().Favorite3 = QStringLiteral("Ábrahámhegy");
    takeRequests();
    form->OptionKedvencClick(3);
    // Read directly rather than through takeRequests so the query string is available; the two
    // entries are the feed's probe and download.
    const auto requests = web.requests();
    ASSERT_EQ(requests.size(), 2);
    // The name sent keeps its capital Á (%C3%81) but has its lower-case á turned into a, while the
    // label shows the name as stored.
    EXPECT_TRUE(requests[0].query.endsWith("varos=%C3%81brahamhegy")) << requests[0].query.constData();
    EXPECT_EQ(form->text(Element::LabelVaros), QStringLiteral("Ábrahámhegy"));
    EXPECT_FALSE(form->isShown(Element::ImageHoldFazis));
    // A second store on the same file shows the new place was written by the time the switch
    // returns.
    SettingsStore reread(store->filePath());
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(reread.value(QStringLiteral("varos")).value_or(QString()), QStringLiteral("Ábrahámhegy"));
}

TEST_F(RefreshCycle, AnEmptyFavouriteKeepsThePlace)
{
    createForm();
    // Favourite 4 is empty after a first start, so the place stays as it was.
    form->OptionKedvencClick(4);
    EXPECT_EQ(form->state().Varos, QStringLiteral("Budapest I. ker"));
}

TEST_F(RefreshCycle, OutageBacksOffOnceAndRecovers)
{
    createForm();
    // A 500 on the feed makes the tick fail: the tray tag drops to 0 and the interval goes from
    // 60000 to 180000 ms while the shown values stay.
    web.setRoute(FeedPath, {500, {}, "down"});
    form->TimerMainTimer();
    EXPECT_EQ(form->trayTag(), 0);
    EXPECT_EQ(form->TimerMain->interval(), 180000);
    EXPECT_TRUE(form->TimerMain->enabled());
    EXPECT_EQ(form->text(Element::LabelHom), QStringLiteral("-3 ˙C")) << "a failed tick leaves the display";

    // Once the feed answers again, one tick restores the tag and the 60000 ms interval and shows
    // the new values.
    web.setRoute(FeedPath, {200, {}, feedDocument("10", "31")});
    form->TimerMainTimer();
    EXPECT_EQ(form->trayTag(), 1);
    EXPECT_EQ(form->TimerMain->interval(), 60000);
    EXPECT_EQ(form->text(Element::LabelHom), QStringLiteral("31 ˙C"));
    EXPECT_EQ(form->text(Element::LabelNimbora), QStringLiteral("Derült"));
}

TEST_F(RefreshCycle, UnreachableAlmanacShowsItsBoxAtEveryAttempt)
{
    createForm();
    // A 404 on the month page; the tick and the refresh command each raise their own box, so two
    // texts are expected.
    web.setRoute(AlmanacPath, {404, {}, "nincs"});
    boxes.texts.clear();
    form->TimerMainTimer();
    form->OptionFrissitesClick();
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("A "))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral(" oldal nem elérhető.")));
    EXPECT_TRUE(form->TimerMain->enabled());
}

TEST_F(RefreshCycle, ABrokenPageIsReportedAndRefreshingGoesOn)
{
    createForm();
    const struct {
        const char *entry;
        std::function<void()> run;
    } entries[] = {
        {"timer tick", [&] { form->TimerMainTimer(); }},
        {"refresh command", [&] { form->OptionFrissitesClick(); }},
    };
    for (const auto &e : entries) {
        // Served anew and the error log cleared before each entry, so each entry's report is
        // counted on its own.
        web.setRoute(AlmanacPath, {200, {}, "<html><body>karbantartás</body></html>"});
        errors.clear();
        // Run as the event loop would: through the handler's error boundary.
        guarded(e.run);
        ASSERT_EQ(errors.size(), 1) << e.entry;
        // The report carries the message of a list index error for index 0.
        EXPECT_EQ(errors[0], QStringLiteral("List index out of bounds (0)")) << e.entry;
        EXPECT_TRUE(form->TimerMain->enabled()) << e.entry << ": the timer must not stay off after an error";
    }

    // A feed built with "abc" where a number is expected makes the place change fail with the
    // integer conversion message.
    web.setRoute(FeedPath, {200, {}, feedDocument("abc", "1")});
    errors.clear();
    guarded([&] { form->ChangePlaceAndRefresh(false); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_TRUE(form->TimerMain->enabled());
}

TEST_F(RefreshCycle, FirstStartStoresEveryValue)
{
    createForm();
    SettingsStore reread(store->filePath());
    ASSERT_TRUE(reread.open());
    // The first placement is the top right corner: desktop width minus the window's 160 pixels,
    // e.g. 1920 - 160 = 1760 on a 1920-wide desktop.
    const int left = virtualDesktopWidth() - 160;
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("window_left"), QString::number(left)},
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
    // Each key must exist in the file, the empty favourites included, and hold exactly this text.
    for (const auto &[name, text] : expected) {
        const auto v = reread.value(name);
        ASSERT_TRUE(v.has_value()) << name.toStdString();
        EXPECT_EQ(*v, text) << name.toStdString();
    }
    EXPECT_FALSE(form->favoritesMenuEnabled());
    EXPECT_FALSE(form->isShown(Element::LabelNapkelte));
}

TEST_F(RefreshCycle, StoredValuesAreTakenOverAndRepaired)
{
    // Odd stored values: a negative position, transparency 300 and theme 3.
    ASSERT_TRUE(store->save({
        {QStringLiteral("varos"), QStringLiteral("Szeged")},
        {QStringLiteral("window_left"), QStringLiteral("-40")},
        {QStringLiteral("window_top"), QStringLiteral("-3")},
        {QStringLiteral("startcount"), QStringLiteral("41")},
        {QStringLiteral("transparency"), QStringLiteral("300")},
        {QStringLiteral("theme"), QStringLiteral("3")},
        {QStringLiteral("favorite2"), QStringLiteral("Debrecen")},
        {QStringLiteral("napholdmenu"), QStringLiteral("true")},
    }));
    createForm();
    EXPECT_EQ(form->state().Varos, QStringLiteral("Szeged"));
    // The negative position is pulled back to the top left corner.
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    // The count goes up by one at each start: 41 stored becomes 42.
    EXPECT_EQ(form->state().StartCount, 42);
    // Transparency 300 is kept as stored, while theme 3 falls back to 1.
    EXPECT_EQ(form->state().Transparency, 300);
    EXPECT_EQ(form->state().Theme, 1);
    EXPECT_TRUE(form->favoritesMenuEnabled());
    // Only favourite 2 has a name, so only its menu item shows.
    EXPECT_TRUE(form->favoriteItemVisible(2));
    EXPECT_FALSE(form->favoriteItemVisible(1));
    EXPECT_EQ(form->favoriteItemCaption(2), QStringLiteral("2. kedvenc:  Debrecen"));
    EXPECT_TRUE(form->isShown(Element::LabelNapkelte));
    EXPECT_TRUE(form->menuItem(QStringLiteral("OptionNapHold"))->isChecked());
}

TEST_F(RefreshCycle, AStoredValueThatDoesNotConvertKeepsItsDefaultAndTheStartGoesOn)
{
    // startcount holds text that is not a number.
    ASSERT_TRUE(store->save({
        {QStringLiteral("varos"), QStringLiteral("Pécs")},
        {QStringLiteral("startcount"), QStringLiteral("sok")},
        {QStringLiteral("theme"), QStringLiteral("2")},
    }));
    createForm();
    // One error names the key and the text; the count keeps its default 1, and the rest of the
    // start (theme, place, all four requests, the timer) still happens.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("startcount"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("sok")));
    EXPECT_EQ(form->state().StartCount, 1);
    EXPECT_EQ(form->state().Theme, 2);
    EXPECT_EQ(form->text(Element::LabelVaros), QStringLiteral("Pécs"));
    EXPECT_EQ(takeRequests().size(), 4);
    EXPECT_TRUE(form->TimerMain->enabled());
}

TEST_F(RefreshCycle, SunAndMoonSwitchTogglesAllFourLabels)
{
    createForm();
    QAction *item = form->menuItem(QStringLiteral("OptionNapHold"));
    const Element labels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                              Element::LabelHoldnyugta};
    // Three triggers from the unchecked first-start state give on, off, on, and all four labels
    // follow the item's check each time.
    for (bool expected : {true, false, true}) {
        item->trigger();
        EXPECT_EQ(item->isChecked(), expected);
        for (Element e : labels)
            EXPECT_EQ(form->isShown(e), expected);
    }
}

} // namespace
