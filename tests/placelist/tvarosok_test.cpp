/*
 * Tests the place-list dialog end to end. Each test builds a FakeShell, hands it to a Tvarosok,
 * opens the dialog on screen and drives it with real clicks, pointer moves and typed keys. It then
 * checks the shell's state, its call log and the favourites menu the shell would build from that
 * state. The PlaceDialog fixture holds the helpers every test shares: seeding the four favourite
 * slots, opening and waiting for an active window, typing into the combo box, clicking or hovering
 * widgets through the window, and picking context-menu items. Parameterised suites repeat one
 * scenario over several inputs, and each case type has a PrintTo so gtest names every case
 * readably.
 */
#include "placelist/tvarosok.h"

#include "placelist/autocompletecombobox.h"
#include "places/catalogue.h"
#include "tests/placelist/fakeshell.h"
#include "tests/placelist/keyboard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

// Picture indices into IMGCollection for each favourite slot, indexed directly by slot number 1 to
// 4. Entry 0 is -1 and is never read, because slots count from one. For example, slot 3 shows
// picture 4 when filled, 5 when empty and 10 under the pointer.
const int FilledPicture[5] = {-1, 0, 2, 4, 6};
const int EmptyPicture[5] = {-1, 1, 3, 5, 7};
const int HoverPicture[5] = {-1, 8, 9, 10, 11};

// Owns one FakeShell and one dialog built on it. The shell is declared first, so it is constructed
// before the dialog that refers to it and destroyed after it.
class PlaceDialog : public ::testing::Test {
protected:
    void setFavorites(const QStringList &names)
    {
        // Always writes all four slots. QStringList::value returns an empty string past the end,
        // so a shorter list leaves the remaining slots empty, and setFavorites({}) clears every
        // slot.
        for (int k = 1; k <= 4; ++k)
            shell.state().favorite(k) = names.value(k - 1);
    }

    // Both waits come before any input. Exposed means the window is shown; active means it has
    // keyboard focus, so typed keys and pop-ups reach it. A failed ASSERT inside this void helper
    // only returns from the helper, and the calling test carries on.
    void openDialog()
    {
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    void typeIntoList(const QString &text)
    {
        // The click gives the field focus, and select-all makes typed text replace whatever stood
        // there. An empty text is sent as a Delete on that selection, which empties the field.
        // Typing may drop down the completion list, so it is hidden at the end; otherwise later
        // clicks would go to the pop-up instead of the dialog.
        QTest::mouseClick(dialog.ComboBoxVaros->lineEdit(), Qt::LeftButton);
        dialog.ComboBoxVaros->lineEdit()->selectAll();
        if (text.isEmpty())
            pressKey(dialog.ComboBoxVaros, Qt::Key_Delete);
        else
            typeText(dialog.ComboBoxVaros, text);
        dialog.ComboBoxVaros->hidePopup();
    }

    // Mouse events through the window, as the window system delivers them,
    // so that enter, leave and context-menu events come as well.
    QPoint centreOf(QWidget *w) const { return w->mapTo(&dialog, w->rect().center()); }
    void rightClick(QWidget *w) { QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, centreOf(w)); }
    void leftClick(QWidget *w) { QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, centreOf(w)); }
    void moveOnto(QWidget *w) { QTest::mouseMove(dialog.windowHandle(), centreOf(w)); }
    // Twenty pixels above the OK button's centre. With OK at (131,105) and 75 by 25 pixels, that
    // is (168,97), below every tile and label, which end by y 90, so the pointer leaves them all.
    void moveOff() { QTest::mouseMove(dialog.windowHandle(), centreOf(dialog.ButtonOK) + QPoint(0, -20)); }

    void choose(QAction *item)
    {
        // The menu must already be open. The click lands on the item's own rectangle, and choosing
        // an item must close the menu.
        QMenu *menu = dialog.PopupMenuFav;
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_FALSE(menu->isVisible());
    }

    QStringList favorites()
    {
        QStringList names;
        // Reads the four slots back in order, so whole lists can be compared.
        for (int k = 1; k <= 4; ++k)
            names << shell.state().favorite(k);
        return names;
    }

    void TearDown() override
    {
        // Closes any menu or drop-down a test left open, so no pop-up stays up after the test.
        dialog.PopupMenuFav->hide();
        dialog.ComboBoxVaros->hidePopup();
    }

    FakeShell shell;
    Tvarosok dialog{shell};
};

TEST_F(PlaceDialog, WindowAndControlsStandAsLaidOut)
{
    openDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nimbora+ Városlista"));
    // A fixed size, with minimum equal to maximum, means the window cannot be resized. The frame's
    // centre must sit exactly on the primary screen's centre.
    EXPECT_EQ(dialog.size(), QSize(338, 136));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(dialog.font().pixelSize(), 13);
    EXPECT_EQ(dialog.ComboBoxVaros->font().pixelSize(), 11);
    // The field is shaped as the widget's own Tahoma text is, so that both
    // share one font engine; only the dialog's Calibri goes unshaped.
    EXPECT_FALSE(dialog.ComboBoxVaros->font().styleStrategy() & QFont::PreferNoShaping);
    EXPECT_FALSE(dialog.ComboBoxVaros->lineEdit()->font().styleStrategy() & QFont::PreferNoShaping);

    struct Box {
        QWidget *w;
        QRect rect;
    };
    // Each widget paired with the rectangle it must occupy in dialog coordinates. The object name
    // is printed on failure, to tell which widget is off.
    const Box boxes[] = {{dialog.ImageBackground, {0, 0, 338, 136}}, {dialog.ImageFav1, {6, 35, 16, 16}},
                         {dialog.ImageFav2, {6, 74, 16, 16}},        {dialog.ImageFav3, {175, 35, 16, 16}},
                         {dialog.ImageFav4, {175, 73, 16, 16}},      {dialog.LabelFav1, {28, 35, 135, 15}},
                         {dialog.LabelFav2, {28, 74, 135, 15}},      {dialog.LabelFav3, {197, 35, 137, 15}},
                         {dialog.LabelFav4, {197, 74, 137, 15}},     {dialog.ButtonOK, {131, 105, 75, 25}},
                         {dialog.ComboBoxVaros, {8, 8, 321, 21}}};
    for (const Box &b : boxes)
        EXPECT_EQ(b.w->geometry(), b.rect) << b.w->objectName().toStdString();
    for (int k = 1; k <= 4; ++k) {
        // Each tile carries its slot number in a dynamic Tag property and shows a hand cursor.
        EXPECT_EQ(dialog.tile(k)->property("Tag").toInt(), k);
        EXPECT_EQ(dialog.tile(k)->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(dialog.ComboBoxVaros->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.ButtonOK->text(), QStringLiteral("OK"));
    // OK has the focus at opening, and the focus chain runs from OK to the combo box.
    EXPECT_EQ(dialog.focusWidget(), dialog.ButtonOK);
    EXPECT_EQ(dialog.ButtonOK->nextInFocusChain(), dialog.ComboBoxVaros);
    // Twelve pictures, enough for the largest index in the tables, 11. Pictures 0 and 1, slot 1's
    // filled and empty ones, must differ.
    ASSERT_EQ(dialog.IMGCollection.size(), 12);
    for (const QPixmap &picture : dialog.IMGCollection)
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_NE(dialog.IMGCollection.at(0).toImage(), dialog.IMGCollection.at(1).toImage());
    EXPECT_EQ(dialog.ImageBackground->pixmap().deviceIndependentSize().toSize(), QSize(338, 136));
}

TEST_F(PlaceDialog, TileMenuHasItsLayoutCaptionsWithoutAccelerators)
{
    // Fixed order of the tile menu: add, remove, a separator, then clear all. No caption contains
    // an ampersand, so none gets a keyboard accelerator.
    const QList<QAction *> items = dialog.PopupMenuFav->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("kedvenchez ad"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("kedvenc törlése"));
    EXPECT_TRUE(items.at(2)->isSeparator());
    EXPECT_EQ(items.at(3)->text(), QStringLiteral("Összes kedvenc törlése"));
    for (QAction *a : items)
        EXPECT_FALSE(a->text().contains(QLatin1Char('&')));
}

TEST_F(PlaceDialog, OpeningWithFourEmptySlotsShowsGreyTilesAndNoFavourites)
{
    // With no favourites, every tile shows its empty picture with no tooltip and every label is
    // blank. The shell's favourites submenu is disabled with all four items hidden. Opening also
    // disables the main window.
    setFavorites({});
    openDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(shell.mainEnabled());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(dialog.tilePicture(k), EmptyPicture[k]);
        EXPECT_EQ(dialog.tile(k)->pixmap().toImage(), dialog.IMGCollection.at(EmptyPicture[k]).toImage());
        EXPECT_EQ(dialog.tile(k)->toolTip(), QString());
        EXPECT_EQ(dialog.nameLabel(k)->text(), QString());
        EXPECT_EQ(dialog.nameLabel(k)->toolTip(), QString());
        EXPECT_FALSE(shell.favoritesMenu().items[k - 1].visible);
    }
    EXPECT_FALSE(shell.favoritesMenu().enabled);
}

TEST_F(PlaceDialog, OpeningShowsFilledSlotsWithTheirNames)
{
    const QString longName = QStringLiteral("Jászfelsőszentgyörgy és még valami hosszú");
    // Slots 1 and 3 filled and 2 and 4 empty, so filled and empty pictures are checked side by
    // side.
    setFavorites({QStringLiteral("Sopron"), QString(), longName, QString()});
    openDialog();
    EXPECT_EQ(dialog.tilePicture(1), FilledPicture[1]);
    EXPECT_EQ(dialog.tilePicture(2), EmptyPicture[2]);
    EXPECT_EQ(dialog.tilePicture(3), FilledPicture[3]);
    EXPECT_EQ(dialog.LabelFav1->text(), QStringLiteral("Sopron"));
    EXPECT_EQ(dialog.ImageFav1->toolTip(), QStringLiteral("Sopron"));
    // A name longer than its label is cut off there and whole in the tooltips.
    EXPECT_GT(dialog.LabelFav3->fontMetrics().horizontalAdvance(longName), dialog.LabelFav3->width());
    EXPECT_EQ(dialog.LabelFav3->width(), 137);
    EXPECT_EQ(dialog.LabelFav3->toolTip(), longName);
    EXPECT_EQ(dialog.ImageFav3->toolTip(), longName);
    EXPECT_TRUE(shell.favoritesMenu().items[0].visible);
    EXPECT_TRUE(shell.favoritesMenu().items[2].visible);
}

// One opening case: the stored place, and the entry the list must then show. An empty selected
// value means no entry, that is index -1 and an empty edit text.
struct OpeningCase {
    const char *varos;
    const char *selected; // "" for none
};

void PrintTo(const OpeningCase &c, std::ostream *os) { *os << '"' << c.varos << '"'; }

class OpeningSelection : public PlaceDialog, public ::testing::WithParamInterface<OpeningCase> { };

TEST_P(OpeningSelection, SelectsTheCurrentPlaceInTheList)
{
    shell.state().Varos = QString::fromUtf8(GetParam().varos);
    openDialog();
    const QString expected = QString::fromUtf8(GetParam().selected);
    // Matching ignores case and shows the catalogue's spelling, so "ŐRBOTTYÁN" selects
    // "Őrbottyán". An empty stored place selects Abádszalók, and a name outside the catalogue
    // selects nothing.
    EXPECT_EQ(dialog.ComboBoxVaros->currentIndex(), expected.isEmpty() ? -1 : settlementCatalogue().indexOf(expected));
    EXPECT_EQ(dialog.ComboBoxVaros->editText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Places, OpeningSelection,
                         ::testing::Values(OpeningCase{"", "Abádszalók"},
                                           OpeningCase{"budapest xiii. ker", "Budapest XIII. ker"},
                                           OpeningCase{"ŐRBOTTYÁN", "Őrbottyán"},
                                           OpeningCase{"Budapest I. ker", "Budapest I. ker"},
                                           OpeningCase{"Kukutyin", ""}));

// Opening reselects from the stored place. Text typed earlier and closed without OK is therefore
// gone.
TEST_F(PlaceDialog, OpeningReplacesWhatWasTypedBefore)
{
    shell.state().Varos = QStringLiteral("Sopron");
    openDialog();
    typeIntoList(QStringLiteral("Xyz"));
    dialog.close();
    openDialog();
    EXPECT_EQ(dialog.ComboBoxVaros->editText(), QStringLiteral("Sopron"));
}

TEST_F(PlaceDialog, RightClickOnAnEmptyTileThenAddFillsThatSlot)
{
    setFavorites({});
    openDialog();
    typeIntoList(QStringLiteral("Baj"));
    // A right-click on a tile numbers the add and remove captions with that slot, and remove is
    // disabled while the slot is empty.
    rightClick(dialog.ImageFav3);
    ASSERT_TRUE(dialog.PopupMenuFav->isVisible());
    EXPECT_EQ(dialog.kedvencad->text(), QStringLiteral("3. kedvenchez ad"));
    EXPECT_EQ(dialog.kedvenctorol->text(), QStringLiteral("3. kedvenc törlése"));
    EXPECT_FALSE(dialog.kedvenctorol->isEnabled());
    EXPECT_EQ(dialog.kedvencosszestorol->text(), QStringLiteral("Összes kedvenc törlése"));

    // Add stores the list's completed entry, Baja for the typed "Baj". It updates the tile, the
    // label and the shell's submenu caption, but does not save settings.
    choose(dialog.kedvencad);
    EXPECT_EQ(favorites(), QStringList({"", "", "Baja", ""}));
    EXPECT_TRUE(shell.favoritesMenu().enabled);
    EXPECT_TRUE(shell.favoritesMenu().items[2].visible);
    EXPECT_EQ(shell.favoritesMenu().items[2].caption, QStringLiteral("3. kedvenc:  Baja"));
    EXPECT_EQ(dialog.tilePicture(3), FilledPicture[3]);
    EXPECT_EQ(dialog.LabelFav3->text(), QStringLiteral("Baja"));
    EXPECT_FALSE(shell.log.contains(QStringLiteral("saveSettings")));

    rightClick(dialog.ImageFav3);
    EXPECT_TRUE(dialog.kedvenctorol->isEnabled());
}

TEST_F(PlaceDialog, TypedTextOutsideTheCatalogueIsKeptAsAFavourite)
{
    openDialog();
    // Text that matches no catalogue entry is stored exactly as typed.
    typeIntoList(QStringLiteral("Kukutyin"));
    rightClick(dialog.ImageFav1);
    choose(dialog.kedvencad);
    EXPECT_EQ(shell.state().Favorite1, QStringLiteral("Kukutyin"));
    EXPECT_EQ(shell.favoritesMenu().items[0].caption, QStringLiteral("1. kedvenc:  Kukutyin"));
}

// The submenu opens only with an item in it: an empty, enabled submenu
// offers nothing.
TEST_F(PlaceDialog, AddingAnEmptyTextLeavesTheSlotEmptyAndTheSubmenuDisabled)
{
    setFavorites({});
    openDialog();
    // The field is emptied with Backspace after typing, and the ASSERT confirms it is empty before
    // the menu is used.
    typeIntoList(QStringLiteral("X"));
    QTest::mouseClick(dialog.ComboBoxVaros->lineEdit(), Qt::LeftButton);
    pressKey(dialog.ComboBoxVaros, Qt::Key_Backspace);
    dialog.ComboBoxVaros->hidePopup();
    ASSERT_EQ(dialog.ComboBoxVaros->editText(), QString());
    rightClick(dialog.ImageFav2);
    choose(dialog.kedvencad);
    EXPECT_EQ(shell.state().Favorite2, QString());
    EXPECT_FALSE(shell.favoritesMenu().items[1].visible);
    EXPECT_FALSE(shell.favoritesMenu().enabled);
    EXPECT_EQ(dialog.tilePicture(2), EmptyPicture[2]);
}

TEST_F(PlaceDialog, RightClickOnALabelBeforeAnyTileChangesNoSlot)
{
    setFavorites({QStringLiteral("Sopron"), QStringLiteral("Pécs"), QString(), QString()});
    openDialog();
    // A label right-clicked before any tile leaves the captions unnumbered, and neither add nor
    // remove changes a slot. The loop tries each item in turn on the same open dialog.
    for (QAction *item : {dialog.kedvencad, dialog.kedvenctorol}) {
        rightClick(dialog.LabelFav2);
        ASSERT_TRUE(dialog.PopupMenuFav->isVisible());
        EXPECT_EQ(dialog.kedvencad->text(), QStringLiteral("kedvenchez ad"));
        EXPECT_EQ(dialog.kedvenctorol->text(), QStringLiteral("kedvenc törlése"));
        choose(item);
        EXPECT_EQ(favorites(), QStringList({"Sopron", "Pécs", "", ""}));
        EXPECT_TRUE(shell.favoritesMenu().items[0].visible);
        EXPECT_TRUE(shell.favoritesMenu().items[1].visible);
    }
}

TEST_F(PlaceDialog, RightClickOnALabelKeepsTheLastTilesCaptions)
{
    setFavorites({QStringLiteral("Sopron"), QString(), QString(), QString()});
    openDialog();
    // The menu acts on the slot of the tile last right-clicked. After tile 1's menu,
    // right-clicking label 4 still shows slot 1's caption and removes slot 1.
    rightClick(dialog.ImageFav1);
    dialog.PopupMenuFav->hide();
    rightClick(dialog.LabelFav4);
    EXPECT_EQ(dialog.kedvenctorol->text(), QStringLiteral("1. kedvenc törlése"));
    choose(dialog.kedvenctorol);
    EXPECT_EQ(shell.state().Favorite1, QString());
}

TEST_F(PlaceDialog, RemovingTheLastFilledSlotDisablesTheSubmenu)
{
    setFavorites({QString(), QStringLiteral("Pécs"), QString(), QString()});
    openDialog();
    // The submenu stays enabled exactly while at least one slot is filled. Removing the only
    // filled slot also clears its tile's tooltip and picture.
    rightClick(dialog.ImageFav2);
    choose(dialog.kedvenctorol);
    EXPECT_EQ(favorites(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(shell.favoritesMenu().items[1].visible);
    EXPECT_FALSE(shell.favoritesMenu().enabled);
    EXPECT_EQ(dialog.ImageFav2->toolTip(), QString());
    EXPECT_EQ(dialog.tilePicture(2), EmptyPicture[2]);
}

TEST_F(PlaceDialog, RemovingOneOfTwoKeepsTheSubmenuEnabled)
{
    // With slot 1 still filled after slot 2 is removed, the submenu stays enabled.
    setFavorites({QStringLiteral("Sopron"), QStringLiteral("Pécs"), QString(), QString()});
    openDialog();
    rightClick(dialog.ImageFav2);
    choose(dialog.kedvenctorol);
    EXPECT_EQ(favorites(), QStringList({"Sopron", "", "", ""}));
    EXPECT_TRUE(shell.favoritesMenu().enabled);
    EXPECT_TRUE(shell.favoritesMenu().items[0].visible);
}

TEST_F(PlaceDialog, ClearingAllDisablesTheSubmenu)
{
    setFavorites({QStringLiteral("Sopron"), QStringLiteral("Pécs"), QStringLiteral("Győr"), QStringLiteral("Eger")});
    openDialog();
    // Clear all empties every slot whichever widget opened the menu, here a label.
    rightClick(dialog.LabelFav1);
    choose(dialog.kedvencosszestorol);
    EXPECT_EQ(favorites(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(shell.favoritesMenu().enabled);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FALSE(shell.favoritesMenu().items[k - 1].visible);
        EXPECT_EQ(dialog.tilePicture(k), EmptyPicture[k]);
    }
}

TEST_F(PlaceDialog, HoverShowsTheHoverPictureOnFilledTilesOnly)
{
    setFavorites({QStringLiteral("Sopron"), QString(), QStringLiteral("Győr"), QString()});
    openDialog();
    // Entering a filled tile shows its hover picture, and leaving restores the filled one. An
    // empty tile keeps its empty picture.
    moveOnto(dialog.ImageFav1);
    EXPECT_EQ(dialog.tilePicture(1), HoverPicture[1]);
    EXPECT_EQ(dialog.tile(1)->pixmap().toImage(), dialog.IMGCollection.at(HoverPicture[1]).toImage());
    moveOff();
    EXPECT_EQ(dialog.tilePicture(1), FilledPicture[1]);

    moveOnto(dialog.ImageFav2);
    EXPECT_EQ(dialog.tilePicture(2), EmptyPicture[2]);
    moveOnto(dialog.ImageFav3); // leaving tile 2 redraws all four first
    EXPECT_EQ(dialog.tilePicture(3), HoverPicture[3]);
    moveOff();
    // Slots 1 and 3 are filled, so odd k expects the filled picture and even k the empty one.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(dialog.tilePicture(k), k % 2 ? FilledPicture[k] : EmptyPicture[k]);
}

TEST_F(PlaceDialog, ClickOnAFilledTileSelectsItMakesItCurrentAndSaves)
{
    // The stored favourite is in small letters. The click selects the matching catalogue entry,
    // stores it as the place and saves exactly once, while the dialog stays open.
    setFavorites({QString(), QStringLiteral("budapest xiii. ker"), QString(), QString()});
    shell.state().Varos = QStringLiteral("Sopron");
    openDialog();
    leftClick(dialog.ImageFav2);
    EXPECT_EQ(dialog.ComboBoxVaros->editText(), QStringLiteral("Budapest XIII. ker"));
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Budapest XIII. ker"));
    EXPECT_EQ(shell.saved, QStringList({"Budapest XIII. ker"}));
    // The widget keeps showing the old place until OK.
    for (const QString &call : shell.log)
        EXPECT_FALSE(call.startsWith(QStringLiteral("choosePlace")));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PlaceDialog, ClickOnATileOutsideTheCatalogueMakesThatNameThePlace)
{
    // A favourite outside the catalogue becomes the place with no list entry selected, index -1,
    // and is saved as typed.
    setFavorites({QStringLiteral("Kukutyin"), QString(), QString(), QString()});
    shell.state().Varos = QStringLiteral("Sopron");
    openDialog();
    leftClick(dialog.ImageFav1);
    EXPECT_EQ(dialog.ComboBoxVaros->currentIndex(), -1);
    EXPECT_EQ(dialog.ComboBoxVaros->editText(), QStringLiteral("Kukutyin"));
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Kukutyin"));
    EXPECT_EQ(shell.saved, QStringList({"Kukutyin"}));

    // OK with nothing selected keeps it.
    leftClick(dialog.ButtonOK);
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Kukutyin"));
}

struct EmptyTileCase {
    const char *what;
    const char *typed; // what stands in the text field at the click
};

void PrintTo(const EmptyTileCase &c, std::ostream *os) { *os << c.what; }

class ClickOnAnEmptyTile : public PlaceDialog, public ::testing::WithParamInterface<EmptyTileCase> { };

// Clicking an empty slot's tile must leave the place, the selection, the text and slot 1 alone,
// and must call nothing on the shell. The log is cleared after setup, so only calls made by the
// click count.
TEST_P(ClickOnAnEmptyTile, ChangesNeitherThePlaceNorTheStoredSettings)
{
    setFavorites({QStringLiteral("Pécs"), QString(), QString(), QString()});
    shell.state().Varos = QStringLiteral("Sopron");
    openDialog();
    typeIntoList(QString::fromUtf8(GetParam().typed));
    const int selected = dialog.ComboBoxVaros->currentIndex();
    const QString text = dialog.ComboBoxVaros->editText();
    shell.log.clear();
    leftClick(dialog.ImageFav4);
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Sopron"));
    EXPECT_TRUE(shell.log.isEmpty()) << shell.log.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(dialog.ComboBoxVaros->currentIndex(), selected);
    EXPECT_EQ(dialog.ComboBoxVaros->editText(), text);
    EXPECT_EQ(shell.state().Favorite1, QStringLiteral("Pécs"));
}

// Covers an empty field, a catalogue name and a name outside the catalogue.
INSTANTIATE_TEST_SUITE_P(Texts, ClickOnAnEmptyTile,
                         ::testing::Values(EmptyTileCase{"empty field", ""}, EmptyTileCase{"catalogue name", "Baja"},
                                           EmptyTileCase{"name outside the catalogue", "Xyz"}));

struct OkCase {
    const char *what;
    const char *typed;
    const char *varos; // after OK, the place having been "Sopron"
};

void PrintTo(const OkCase &c, std::ostream *os) { *os << c.what; }

class OkButton : public PlaceDialog, public ::testing::WithParamInterface<OkCase> { };

TEST_P(OkButton, TakesTheSelectedEntryAndChangesPlace)
{
    shell.state().Varos = QStringLiteral("Sopron");
    openDialog();
    typeIntoList(QString::fromUtf8(GetParam().typed));
    shell.log.clear();
    leftClick(dialog.ButtonOK);
    const QString varos = QString::fromUtf8(GetParam().varos);
    EXPECT_EQ(shell.state().Varos, varos);
    // OK makes these calls in order: enable the main window, choosePlace with the resulting place,
    // then enable it again. Text that begins no entry, or an emptied field, keeps "Sopron".
    EXPECT_EQ(shell.log, QStringList({"setMainEnabled(true)", "choosePlace(" + varos + ")", "setMainEnabled(true)"}));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(shell.mainEnabled());
}

// A typed beginning takes the completed entry, ignoring case. For example, "Baj" gives Baja, and
// "mélykút (f" tells the namesakes apart by the county in brackets.
INSTANTIATE_TEST_SUITE_P(Places, OkButton,
                         ::testing::Values(OkCase{"text beginning no name keeps the place", "Xyz", "Sopron"},
                                           OkCase{"emptied field keeps the place", "", "Sopron"},
                                           OkCase{"beginning of a name takes the completed entry", "budapest x",
                                                  "Budapest X. ker"},
                                           OkCase{"small letters give the list's spelling", "baja", "Baja"},
                                           OkCase{"entry that begins another", "Baj", "Baja"},
                                           OkCase{"namesake told apart by county", "mélykút (f", "Mélykút (Fejér)"}));

TEST_F(PlaceDialog, OkWithAPlaceOutsideTheCatalogueKeepsIt)
{
    // With a stored place outside the catalogue, nothing is selected at opening, and OK keeps that
    // place.
    shell.state().Varos = QStringLiteral("Kukutyin");
    openDialog();
    ASSERT_EQ(dialog.ComboBoxVaros->currentIndex(), -1);
    leftClick(dialog.ButtonOK);
    EXPECT_EQ(shell.state().Varos, QStringLiteral("Kukutyin"));
}

struct AddCase {
    const char *what;
    const char *typed;
    const char *stored;
};

void PrintTo(const AddCase &c, std::ostream *os) { *os << c.what; }

class AddingTypedText : public PlaceDialog, public ::testing::WithParamInterface<AddCase> { };

TEST_P(AddingTypedText, StoresACatalogueNameInTheCataloguesSpelling)
{
    setFavorites({});
    openDialog();
    // Adding stores the catalogue's spelling when the typed text matches an entry regardless of
    // case, accented capitals included. Otherwise the typed text is stored unchanged. The label
    // and the submenu caption follow the stored value.
    typeIntoList(QString::fromUtf8(GetParam().typed));
    rightClick(dialog.ImageFav2);
    choose(dialog.kedvencad);
    const QString stored = QString::fromUtf8(GetParam().stored);
    EXPECT_EQ(shell.state().Favorite2, stored);
    EXPECT_EQ(shell.favoritesMenu().items[1].caption, QStringLiteral("2. kedvenc:  ") + stored);
    EXPECT_EQ(dialog.LabelFav2->text(), stored);
}

INSTANTIATE_TEST_SUITE_P(Texts, AddingTypedText,
                         ::testing::Values(AddCase{"small letters", "baja", "Baja"},
                                           AddCase{"capitals", "BUDAPEST XIII. KER", "Budapest XIII. ker"},
                                           AddCase{"accented capitals", "ŐRBOTTYÁN", "Őrbottyán"},
                                           AddCase{"name outside the catalogue", "kukutyin", "kukutyin"}));

TEST_F(PlaceDialog, ClosingEnablesTheMainWindowAndSavesNothing)
{
    // Closing without OK enables the main window again and saves nothing.
    openDialog();
    ASSERT_FALSE(shell.mainEnabled());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(shell.mainEnabled());
    EXPECT_TRUE(shell.saved.isEmpty());
}

} // namespace
