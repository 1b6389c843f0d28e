// Both dialogs on the real main window, which fetches from a loopback fake
// web server: what the dialogs' commands cost in requests and what they ask.
#include "feed/feed.h"
#include "options/toptions.h"
#include "placelist/autocompletecombobox.h"
#include "placelist/tvarosok.h"
#include "tests/placelist/keyboard.h"
#include "tests/support/mainwindowworld.h"
#include "widget/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace nimbora;
using namespace nimbora::testing;
using nimbora::testing::typeText;

namespace {

// SetUp starts the fake web server serving a feed document, creates the program and then clears
// the request log, so each test counts only the requests its own commands cause. TearDown fails
// the test if any error was collected.
class DialogsOnTheMainWindow : public ::testing::Test, protected MainWindowWorld {
protected:
    void SetUp() override
    {
        start(feedDocument("22", "5"));
        createProgram();
        form = &program->form();
        // Whatever the program requested while starting is dropped here, so the request lists
        // below start empty.
        web.clearLog();
    }
    void TearDown() override { EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString(); }

    // Keeps the paths in request order, so tests compare both the order and the count.
    QList<QByteArray> requestedPaths() const
    {
        QList<QByteArray> paths;
        for (const auto &r : web.requests())
            paths << r.path;
        return paths;
    }

    QString storedValue(const char *name) const { return MainWindowWorld::storedValue(QString::fromLatin1(name)); }

    // Keys go to the active window, hence the wait. selectAll makes the typed text replace the
    // current entry. hidePopup closes the completion list so that later clicks reach the dialog's
    // own controls.
    void typeIntoPlaceList(const QString &text)
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(places));
        QTest::mouseClick(places->ComboBoxVaros->lineEdit(), Qt::LeftButton);
        places->ComboBoxVaros->lineEdit()->selectAll();
        typeText(places->ComboBoxVaros, text);
        places->ComboBoxVaros->hidePopup();
    }

    // Each dialog is built as it opens and destroyed once closed.
    void openOptions()
    {
        // The menu action builds the dialog; program->options() then returns the one it built.
        form->menuItem(MenuItem::OptionBeallitasok)->trigger();
        options = &program->options();
    }
    void openPlaces()
    {
        form->menuItem(MenuItem::OptionVaroslista)->trigger();
        places = &program->places();
    }

    TForm1 *form = nullptr;
    // These QPointer fields become null once their dialog is deleted, which is why checks read
    // "!options || !options->isVisible()".
    QPointer<TOptions> options;
    QPointer<Tvarosok> places;
};

// The main window is disabled while the dialog is open. OK after choosing RButton2 costs two
// identical refreshes of five requests each and stores the theme as "2".
TEST_F(DialogsOnTheMainWindow, OptionsOkSavesAndRefreshesTwice)
{
    openOptions();
    ASSERT_TRUE(options->isVisible());
    EXPECT_FALSE(form->isEnabled());
    QTest::mouseClick(options->RButton2, Qt::LeftButton);
    QTest::mouseClick(options->Button1, Qt::LeftButton);
    ASSERT_TRUE(settle());

    const QList<QByteArray> oneRefresh = {FeedPath, FeedPath, FeedPath, AlmanacPath, AlmanacPath};
    EXPECT_EQ(requestedPaths(), oneRefresh + oneRefresh);
    EXPECT_TRUE(!options || !options->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(storedValue("theme"), QStringLiteral("2"));
}

// Closing without OK sends no request and leaves the stored theme at "1", although the program's
// state already holds theme 2 from the click.
TEST_F(DialogsOnTheMainWindow, OptionsCloseFetchesAndSavesNothing)
{
    openOptions();
    QTest::mouseClick(options->RButton2, Qt::LeftButton);
    options->close();
    EXPECT_TRUE(web.requests().isEmpty());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->state().Theme, 2);
    EXPECT_EQ(storedValue("theme"), QStringLiteral("1"));
}

// Typing "sopr" completes to "Sopron". OK then fetches the feed twice, and each request's varos
// query value is the VarosToUrl form of the completed name.
TEST_F(DialogsOnTheMainWindow, PlaceOkFetchesTheFeedOfTheCompletedEntry)
{
    openPlaces();
    EXPECT_FALSE(form->isEnabled());
    typeIntoPlaceList(QStringLiteral("sopr"));
    QTest::mouseClick(places->ButtonOK, Qt::LeftButton);
    ASSERT_TRUE(settle());

    EXPECT_EQ(form->state().Varos, QStringLiteral("Sopron"));
    EXPECT_EQ(face().place.text, QStringLiteral("Sopron"));
    EXPECT_EQ(requestedPaths(), QList<QByteArray>({FeedPath, FeedPath}));
    for (const auto &r : web.requests())
        EXPECT_EQ(FakeWeb::queryValue(r.query, "varos"), VarosToUrl(QStringLiteral("Sopron")).toUtf8());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(!places || !places->isVisible());
}

// A typed name that is not in the catalogue is stored as Favorite1 through the popup menu of
// ImageFav1. Choosing that favourite from the main menu must send the name whole in every request
// and keep it in storage.
TEST_F(DialogsOnTheMainWindow, TypedFavouriteOutsideTheCatalogueReachesTheFeedWhole)
{
    const QString typed = QStringLiteral("Új Hely (Társa)");
    openPlaces();
    typeIntoPlaceList(typed);
    // The right click goes to the dialog's window at the centre of the image, which opens
    // PopupMenuFav.
    QTest::mouseClick(places->windowHandle(), Qt::RightButton, {}, places->ImageFav1->geometry().center());
    QMenu *menu = places->PopupMenuFav;
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(places->kedvencad).center());
    places->close();
    EXPECT_EQ(form->state().Favorite1, typed);

    form->menuItem(MenuItem::OptionKedvenc1)->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(form->state().Varos, typed);
    ASSERT_EQ(requestedPaths(), QList<QByteArray>({FeedPath, FeedPath}));
    for (const auto &r : web.requests())
        EXPECT_EQ(FakeWeb::queryValue(r.query, "varos"), VarosToUrl(typed).toUtf8()) << r.query.constData();
    EXPECT_EQ(storedValue("favorite1"), typed);
}

// A closed dialog is destroyed, whichever way it was closed, and the next
// opening builds one that shows the state the last one left.
struct ClosingCase {
    const char *name;
    bool placeList;
    bool withOk;
};

class ClosedDialog : public DialogsOnTheMainWindow, public ::testing::WithParamInterface<ClosingCase> { };

TEST_P(ClosedDialog, IsDestroyedAndTheNextOpeningShowsTheState)
{
    const ClosingCase &c = GetParam();
    const QString placeBefore = form->state().Varos;
    // The pointer is taken before closing, so its turning null shows that the dialog was deleted.
    QPointer<QWidget> closed;
    if (c.placeList) {
        openPlaces();
        typeIntoPlaceList(QStringLiteral("sopr"));
        closed = places.data();
        if (c.withOk)
            QTest::mouseClick(places->ButtonOK, Qt::LeftButton);
        else
            places->close();
    } else {
        openOptions();
        QTest::mouseClick(options->RButton2, Qt::LeftButton);
        closed = options.data();
        if (c.withOk)
            QTest::mouseClick(options->Button1, Qt::LeftButton);
        else
            options->close();
    }
    EXPECT_TRUE(form->isEnabled());
    // Deletion is awaited through the event loop for up to 5000 ms instead of being checked at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000)) << "the closed dialog still exists";

    if (c.placeList) {
        const QString place = form->state().Varos;
        EXPECT_EQ(place, c.withOk ? QStringLiteral("Sopron") : placeBefore);
        openPlaces();
        ASSERT_TRUE(places->isVisible());
        // The new dialog's combo box shows the current place: Sopron after OK, the earlier place
        // after a plain close.
        EXPECT_EQ(places->ComboBoxVaros->entryName(places->ComboBoxVaros->currentIndex()), place);
        places->close();
    } else {
        // The theme chosen counts from the click on, saved or not.
        openOptions();
        ASSERT_TRUE(options->isVisible());
        EXPECT_TRUE(options->RButton2->isChecked());
        options->close();
    }
}

// Covers both dialogs, each closed by OK and by a plain close.
INSTANTIATE_TEST_SUITE_P(Dialogs, ClosedDialog,
                         ::testing::Values(ClosingCase{"PlaceListByOk", true, true},
                                           ClosingCase{"PlaceListClosed", true, false},
                                           ClosingCase{"OptionsByOk", false, true},
                                           ClosingCase{"OptionsClosed", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
