/*
 * Drives AutoCompleteComboBox, filled with the whole settlement catalogue, through simulated keys
 * and mouse clicks in a shown, active window. Each test reads back the edit text, the selected
 * completion, the current entry and whether the list is dropped down. The parameterised cases show
 * that typing completes to the first entry, in stored order, that begins with the text, without
 * regard to case. The separate tests cover deleting a completion, editing in the middle of the
 * text, arrow keys, Enter and setting the index directly. The fixture gives every test a box with
 * focus and closes any open popup afterwards.
 */
#include "placelist/autocompletecombobox.h"

#include "places/catalogue.h"
#include "tests/placelist/keyboard.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

using namespace nimbora;
using namespace nimbora::testing;

namespace {

class CompletingComboBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(340, 60);
        // The window owns the box, so the box is deleted with the fixture's window.
        box = new AutoCompleteComboBox(&window);
        box->setGeometry(8, 8, 321, 21);
        box->setEntries(settlementCatalogue());
        window.show();
        window.activateWindow();
        // Key events only reach the box once its window is active, so the test stops here if it
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The user clicks into the text field to type.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
    }
    void TearDown() override { box->hidePopup(); }

    // Looks up by exact name; it gives -1 for a name not in the catalogue.
    int indexOf(const char *name) const { return settlementCatalogue().indexOf(QString::fromUtf8(name)); }
    // For index -1, entryName gives an empty string, which is what an empty "selected" field
    // expects.
    QString selectedEntry() const { return box->entryName(box->currentIndex()); }
    QString text() const { return box->lineEdit()->text(); }
    // The automatic completion is left selected, so the selected text is exactly the part that was
    // added.
    QString highlighted() const { return box->lineEdit()->selectedText(); }

    QWidget window;
    AutoCompleteComboBox *box = nullptr;
};

struct TypingCase {
    const char *typed;
    const char *text;        // the text field afterwards
    const char *highlighted; // the completed part, selected
    const char *selected;    // the selected entry, "" for none
    bool droppedDown;
};

class TypingIntoTheBox : public CompletingComboBox, public ::testing::WithParamInterface<TypingCase> { };

TEST_P(TypingIntoTheBox, CompletesAndSelectsTheFirstEntryThatBeginsWithTheText)
{
    // Taken by value so the fields stay valid for the whole test.
    const TypingCase c = GetParam();
    typeText(box, QString::fromUtf8(c.typed));
    EXPECT_EQ(text(), QString::fromUtf8(c.text));
    EXPECT_EQ(highlighted(), QString::fromUtf8(c.highlighted));
    EXPECT_EQ(selectedEntry(), QString::fromUtf8(c.selected));
    EXPECT_EQ(box->isDroppedDown(), c.droppedDown);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, TypingIntoTheBox,
    ::testing::Values(
        // "Baj" is an entry itself, so the list closes; "Baja" stands first.
        TypingCase{"Baj", "Baja", "a", "Baja", false}, TypingCase{"baj", "baja", "a", "Baja", false},
        TypingCase{"Budapest", "Budapest I. ker", " I. ker", "Budapest I. ker", true},
        // Keys typed while the list is down reach the text field as well.
        TypingCase{"budapest x", "budapest x. ker", ". ker", "Budapest X. ker", true},
        TypingCase{"Budapest XIII. ker", "Budapest XIII. ker", "", "Budapest XIII. ker", false},
        TypingCase{"ŐRB", "ŐRBottyán", "ottyán", "Őrbottyán", true}, TypingCase{"őr", "őr", "", "Őr", false},
        TypingCase{"Mélykút (", "Mélykút (Bács-Kiskun)", "Bács-Kiskun)", "Mélykút (Bács-Kiskun)", true},
        TypingCase{"Xyz", "Xyz", "", "", true},
        // The next character replaces the completion; "Bajx" begins nothing.
        TypingCase{"Bajx", "Bajx", "", "", true}));

// The probed indices reach 3207, so the catalogue must hold at least 3208 entries.
TEST_F(CompletingComboBox, ListShowsTenEntriesAndKeepsTheStoredOrder)
{
    EXPECT_EQ(box->maxVisibleItems(), 10);
    ASSERT_EQ(box->count(), settlementCatalogue().size());
    for (int i : {0, 400, 1000, 3207})
        EXPECT_EQ(box->itemText(i), settlementCatalogue().at(i));
}

TEST_F(CompletingComboBox, ListScrollsTheSelectedEntryIntoViewWhileTyping)
{
    typeText(box, QStringLiteral("Zsu"));
    ASSERT_TRUE(box->isDroppedDown());
    const QModelIndex current = box->view()->currentIndex();
    // The view's current row follows the completion while typing, not only after it is confirmed.
    EXPECT_EQ(current.row(), indexOf("Zsujta"));
    // The row must actually be inside the viewport, so scrolling is required rather than just a
    // current index.
    EXPECT_TRUE(box->view()->viewport()->rect().intersects(box->view()->visualRect(current)));
}

TEST_F(CompletingComboBox, DeletingTheCompletionLeavesTheTypedText)
{
    typeText(box, QStringLiteral("Baj"));
    // The first Backspace removes only the highlighted "a", and the shorter text then selects the
    // entry "Baj" that it names exactly.
    pressKey(box, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("Baj"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("Baj")); // the entry the text names
    EXPECT_FALSE(box->isDroppedDown());

    pressKey(box, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("Ba")); // no new completion
    // "Ba" names no entry; the current index moves to the first entry starting with it, but the
    // text is not completed again.
    EXPECT_EQ(box->currentIndex(), indexOf("Babarc"));
    EXPECT_TRUE(box->isDroppedDown());
}

TEST_F(CompletingComboBox, DeleteKeyRemovesTheCompletionToo)
{
    typeText(box, QStringLiteral("Budapest"));
    pressKey(box, Qt::Key_Delete);
    EXPECT_EQ(text(), QStringLiteral("Budapest"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("Budapest I. ker"));
    typeText(box, QStringLiteral(" V"));
    EXPECT_EQ(text(), QStringLiteral("Budapest V. ker"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("Budapest V. ker"));
}

TEST_F(CompletingComboBox, EmptiedTextSelectsNothing)
{
    typeText(box, QStringLiteral("Sopron"));
    // Ctrl+A selects all, so that Delete empties the field.
    pressKey(box, Qt::Key_A, Qt::ControlModifier);
    pressKey(box, Qt::Key_Delete);
    EXPECT_EQ(text(), QString());
    // An empty field selects no entry, so the current index is -1.
    EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(CompletingComboBox, TypingInsideTheTextDoesNotComplete)
{
    typeText(box, QStringLiteral("Baja"));
    pressKey(box, Qt::Key_Home);
    // Typing with the cursor at the start gives text that no entry begins with, so nothing is
    // selected.
    typeText(box, QStringLiteral("X"));
    EXPECT_EQ(text(), QStringLiteral("XBaja"));
    EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(CompletingComboBox, ArrowKeysStillWalkTheList)
{
    typeText(box, QStringLiteral("Baja"));
    ASSERT_FALSE(box->isDroppedDown());
    pressKey(box, Qt::Key_Down);
    // "Baja" comes before "Baj" in stored order, so Down moves from the completed entry to "Baj"
    // and puts its name in the field.
    EXPECT_EQ(selectedEntry(), QStringLiteral("Baj"));
    EXPECT_EQ(text(), QStringLiteral("Baj"));
}

TEST_F(CompletingComboBox, EnterInTheDroppedListTakesTheHighlightedEntry)
{
    typeText(box, QStringLiteral("Budapest"));
    ASSERT_TRUE(box->isDroppedDown());
    pressKey(box, Qt::Key_Down);
    pressKey(box, Qt::Key_Return);
    EXPECT_FALSE(box->isDroppedDown());
    EXPECT_EQ(selectedEntry(), QStringLiteral("Budapest II. ker"));
    EXPECT_EQ(text(), QStringLiteral("Budapest II. ker"));
}

TEST_F(CompletingComboBox, SelectingByIndexShowsTheNameAndMinusOneEmptiesTheField)
{
    typeText(box, QStringLiteral("Xyz"));
    box->hidePopup();
    box->setCurrentIndex(indexOf("Sopron"));
    EXPECT_EQ(text(), QStringLiteral("Sopron"));
    box->setCurrentIndex(-1);
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(box->entryName(-1), QString());
    // Matches "SOPRON" against the stored "Sopron", so the lookup ignores case.
    EXPECT_EQ(box->findEntry(QStringLiteral("SOPRON")), indexOf("Sopron"));
}

} // namespace
