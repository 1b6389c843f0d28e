#pragma once
// An editable combo box that completes what the user types from its list
// the way the place list needs it:
// - a typed character selects the first entry that begins with the whole
//   text (letter case ignored) and appends the rest of that entry, the
//   appended part selected so that the next character replaces it; when no
//   entry begins with the text, nothing is selected;
// - deleting (Backspace, Delete, cut) never completes again, so deleting the
//   appended part leaves what was typed; the selection then follows the text:
//   the entry equal to it, else the first that begins with it, else none;
// - so does every other edit, however it is made (the text field's own
//   menu, a paste with the middle button, text dragged in), so that the
//   selected entry never stands for a text that is no longer there;
// - any edit drops the list down, and it closes again as soon as the text
//   equals an entry;
// - the entries are kept in the order given, never sorted or extended.
// Qt's own inline completer is switched off: it completes the text but never
// changes the current index, and the dialog reads the current index.
#include <QComboBox>
#include <QStringList>

class QStringListModel;

namespace nimbora {

class AutoCompleteComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit AutoCompleteComboBox(QWidget *parent = nullptr);

    // Replaces the list; afterwards no entry is selected and the text field
    // is empty.
    void setEntries(const QStringList &entries);
    const QStringList &entries() const { return m_entries; }

    // The name of the entry at index, the empty string for -1 (or any index
    // outside the list).
    QString entryName(int index) const;
    // The first entry equal to name, letter case ignored; -1 when none.
    int findEntry(const QString &name) const;
    // What the text field holds, whatever is selected.
    QString editText() const;

    bool isDroppedDown() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterEdit(bool typed);
    void followText();
    int entryFollowing(const QString &text) const;
    void selectKeepingText(int index);
    void syncDropDown(int index);
    void dropDown();
    void closeUp();

    QStringListModel *m_model;
    QStringList m_entries;
    bool m_keyInProgress = false;
};

} // namespace nimbora
