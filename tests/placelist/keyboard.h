#pragma once
// Typing as the user does: each key goes where the application would send
// it, to an open pop-up's focus widget (a combo box's dropped-down list) or
// else to the focus widget.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace nimbora::testing {

inline QWidget *keyboardTarget(QWidget *fallback)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return fallback;
}

// QTest::keyClicks knows Latin-1 only; Hungarian letters such as "ő" need
// the text of the key event.
inline void typeText(QWidget *fallback, const QString &text)
{
    for (const QChar c : text) {
        const char16_t upper = c.toUpper().unicode();
        const Qt::Key key = upper >= 0x20 && upper < 0x100 ? Qt::Key(upper) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, keyboardTarget(fallback), key, QString(c), Qt::NoModifier);
    }
}

inline void pressKey(QWidget *fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyboardTarget(fallback), key, modifiers);
}

} // namespace nimbora::testing
