#pragma once
// What the widget shows, as the refresh cycle decides it: each element's
// text, hint, visibility and picture, the notification-area icon's hint,
// whether the feed is online and whether the sun-and-moon times are shown.
// The window renders it and holds none of it; tests read it directly.
#include "common/display.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace nimbora {

class WidgetModel : public QObject {
    Q_OBJECT
public:
    // The window's design state.
    explicit WidgetModel(QObject *parent = nullptr);

    QString text(Element e) const { return m_elements.value(e).text; }
    void setText(Element e, const QString &text);
    QString hint(Element e) const { return m_elements.value(e).hint; }
    void setHint(Element e, const QString &hint);
    // The element's own visibility (not whether its window is shown).
    bool isShown(Element e) const { return m_elements.value(e).shown; }
    void setShown(Element e, bool shown);
    PictureRef picture(Element e) const { return m_elements.value(e).picture; }
    void setPicture(Element e, PictureRef picture);

    QString trayHint() const { return m_trayHint; }
    void setTrayHint(const QString &hint);

    // The last probe of the feed succeeded, or none has failed since the
    // start.
    bool online() const { return m_online; }
    void setOnline(bool online) { m_online = online; }

    // The four rise-and-set labels are shown (the menu's check mark).
    bool sunMoonShown() const { return m_sunMoonShown; }
    void setSunMoonShown(bool shown);

    // Notices: they change nothing the model holds.
    void showBalloon(const QString &text, int timeoutMs) { emit balloonRequested(text, timeoutMs); }
    void showMessage(const QString &text) { emit messageRequested(text); }

signals:
    // Something shown changed; a view renders once the event loop runs, so
    // a refresh that clears a text and sets it again paints nothing.
    void changed();
    void balloonRequested(const QString &text, int timeoutMs);
    void messageRequested(const QString &text);

private:
    struct ElementState {
        QString text;
        QString hint;
        bool shown = true;
        PictureRef picture;
    };
    template <typename T> void update(T &field, const T &value);

    QHash<Element, ElementState> m_elements;
    QString m_trayHint;
    bool m_online = true;
    bool m_sunMoonShown = false;
};

} // namespace nimbora
