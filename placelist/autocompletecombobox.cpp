#include "placelist/autocompletecombobox.h"

#include "places/catalogue.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScopedValueRollback>
#include <QStringListModel>

namespace nimbora {

namespace {

bool isTyping(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Keys that move in the list or open, confirm or cancel it: the combo box's
// own business, never an edit of the text.
bool isListKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
    }
}

} // namespace

AutoCompleteComboBox::AutoCompleteComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_model(new QStringListModel(this))
{
    // The entries as one list of strings shared with m_entries, rather than
    // an item object with its own copy of the name for each of the
    // catalogue's 3,208 entries: some 16,000 small blocks at each opening,
    // among which whatever the dialog leaves behind (glyphs, the style's
    // caches) would keep whole pages of the heap from going back.
    setModel(m_model);
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setMaxVisibleItems(10);
    // Measuring thousands of entries for a size hint is wasted: the dialog
    // gives the box its size.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    // While the list is down it has the keyboard; what edits the text goes
    // on to the text field as if the list were not there.
    view()->installEventFilter(this);
    // Edits made without a key (the text field's menu, a middle-button
    // paste, a drop) come only as this signal; keys are handled below.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_keyInProgress)
            followText();
    });
}

void AutoCompleteComboBox::setEntries(const QStringList &entries)
{
    m_entries = entries;
    m_model->setStringList(m_entries);
    setCurrentIndex(-1);
    setEditText(QString());
}

QString AutoCompleteComboBox::entryName(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : QString();
}

int AutoCompleteComboBox::findEntry(const QString &name) const { return firstEntryEqualTo(m_entries, name); }

QString AutoCompleteComboBox::editText() const { return lineEdit()->text(); }

bool AutoCompleteComboBox::isDroppedDown() const { return view()->isVisible(); }

void AutoCompleteComboBox::keyPressEvent(QKeyEvent *event)
{
    if (isListKey(event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const QString before = lineEdit()->text();
    {
        QScopedValueRollback<bool> inKey(m_keyInProgress, true);
        QComboBox::keyPressEvent(event); // the text field takes the key
    }
    // A typed character that equals the next completed one leaves the text
    // as it was, yet the typed part has grown.
    const bool typed = isTyping(event);
    if (typed || lineEdit()->text() != before)
        afterEdit(typed);
}

bool AutoCompleteComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isListKey(key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void AutoCompleteComboBox::afterEdit(bool typed)
{
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const bool caretAtEnd = !edit->hasSelectedText() && edit->cursorPosition() == text.size();

    if (typed && caretAtEnd) {
        const int index = firstEntryStartingWith(m_entries, text);
        if (index >= 0) {
            const QString completed = text + m_entries.at(index).mid(text.size());
            setCurrentIndex(index);
            edit->setText(completed);
            edit->setSelection(int(text.size()), int(completed.size() - text.size()));
            syncDropDown(index);
        } else {
            selectKeepingText(-1);
        }
        if (firstEntryEqualTo(m_entries, text) >= 0)
            closeUp();
        else
            dropDown();
        return;
    }

    // Deleting must not complete again, or the appended part could never be
    // removed; the entry the text names, if any, is what counts.
    selectKeepingText(entryFollowing(text));
    if (firstEntryEqualTo(m_entries, text) >= 0)
        closeUp();
    else
        dropDown();
}

void AutoCompleteComboBox::followText()
{
    // Not typing: nothing is completed and the list is left as it is.
    selectKeepingText(entryFollowing(lineEdit()->text()));
}

int AutoCompleteComboBox::entryFollowing(const QString &text) const
{
    const int equal = firstEntryEqualTo(m_entries, text);
    if (equal >= 0 || text.isEmpty())
        return equal;
    return firstEntryStartingWith(m_entries, text);
}

void AutoCompleteComboBox::selectKeepingText(int index)
{
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = int(edit->selectedText().size());
    if (currentIndex() != index)
        setCurrentIndex(index); // puts the entry's name (or nothing) into the field
    if (edit->text() != text) {
        edit->setText(text);
        if (selStart >= 0 && selLength > 0) {
            // The caret stays at whichever end of the selection it was.
            if (cursor == selStart)
                edit->setSelection(selStart + selLength, -selLength);
            else
                edit->setSelection(selStart, selLength);
        } else {
            edit->setCursorPosition(cursor);
        }
    }
    syncDropDown(index);
}

void AutoCompleteComboBox::syncDropDown(int index)
{
    if (!isDroppedDown())
        return;
    QAbstractItemView *list = view();
    if (index < 0) {
        list->selectionModel()->clear();
        return;
    }
    const QModelIndex item = model()->index(index, modelColumn(), rootModelIndex());
    list->setCurrentIndex(item);
    list->scrollTo(item, QAbstractItemView::PositionAtTop);
}

void AutoCompleteComboBox::dropDown()
{
    if (isDroppedDown())
        return;
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = int(edit->selectedText().size());
    showPopup();
    // Opening the list must leave the text, caret and completion as they are.
    if (edit->text() != text)
        edit->setText(text);
    if (selStart >= 0 && selLength > 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(cursor);
    syncDropDown(currentIndex());
}

void AutoCompleteComboBox::closeUp()
{
    if (isDroppedDown())
        hidePopup();
}

} // namespace nimbora
