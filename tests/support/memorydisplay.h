#pragma once
// A Display that only remembers what was written: for tests and for any
// caller without a window.
#include "common/display.h"
#include <QMap>
#include <QStringList>
#include <functional>

namespace nimbora {

class MemoryDisplay : public Display {
public:
    MemoryDisplay();

    QString text(Element e) const override { return m_text.value(e); }
    void setText(Element e, const QString &t) override { m_text[e] = t; }
    QString hint(Element e) const override { return m_hint.value(e); }
    void setHint(Element e, const QString &h) override { m_hint[e] = h; }
    bool isShown(Element e) const override { return m_shown.value(e); }
    void setShown(Element e, bool s) override { m_shown[e] = s; }
    PictureRef picture(Element e) const override { return m_picture.value(e); }
    void setPicture(Element e, PictureRef p) override { m_picture[e] = p; }
    void repaintNow(Element e) override { repaints.append(e); }

    QString trayHint() const override { return m_trayHint; }
    void setTrayHint(const QString &h) override { m_trayHint = h; }
    int trayTag() const override { return m_trayTag; }
    void setTrayTag(int tag) override { m_trayTag = tag; }
    void showBalloon(const QString &text, int timeoutMs) override;
    void showMessage(const QString &text) override;

    QList<Element> repaints;
    QStringList balloons;
    QList<int> balloonTimeouts;
    QStringList messages;
    // Called from showMessage, to play what a modal box's own event loop
    // may run while it waits.
    std::function<void()> onMessage;

private:
    QMap<Element, QString> m_text;
    QMap<Element, QString> m_hint;
    QMap<Element, bool> m_shown;
    QMap<Element, PictureRef> m_picture;
    QString m_trayHint;
    int m_trayTag = 0;
};

} // namespace nimbora
