#pragma once
// The program's message boxes: titled "Nimbora+", plain text whatever the
// text holds, and never more than one of a kind. A box does not block: the
// widget goes on refreshing while it waits to be closed.
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace nimbora {

class MessageBoxSlot {
public:
    explicit MessageBoxSlot(QMessageBox::Icon icon)
        : m_icon(icon)
    {
    }
    ~MessageBoxSlot();
    MessageBoxSlot(const MessageBoxSlot &) = delete;
    MessageBoxSlot &operator=(const MessageBoxSlot &) = delete;

    // Opens the box with this text, or, when it is open already, adds the
    // text below what it says (unless it says it already) and brings it to
    // the front.
    void show(const QString &text);
    QMessageBox *box() const { return m_box; }

private:
    QMessageBox::Icon m_icon;
    QPointer<QMessageBox> m_box;
    QStringList m_said; // while the box is open
};

// A tooltip that Qt draws, showing the text as it is: markup characters
// stay characters, and a CR (the hints' line break) breaks the line.
QString plainTooltip(const QString &text);

// The text with the line breaks that plain text has everywhere: a CR (the
// hints' line break) or a CR LF becomes an LF.
QString withLineFeeds(const QString &text);

} // namespace nimbora
