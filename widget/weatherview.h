#pragma once
// The widget's elements (the sky picture, the place, the temperature, the
// warning, the moon phase, the four times and the refresh stamp) over the
// background, and their rendering of the refresh cycle's model. What the
// model holds is handed to the controls when the event loop next runs, so a
// refresh that clears a text and sets it again paints nothing.
#include "common/display.h"

#include <QHash>
#include <QObject>
#include <QPixmap>

class QLabel;
class QWidget;

namespace nimbora {

class WidgetModel;

// The widget's fixed size.
inline constexpr QSize WidgetSize(160, 120);

class WeatherView : public QObject {
    Q_OBJECT
public:
    // Builds the elements as children of the window.
    WeatherView(QWidget *window, const WidgetModel &model);

    QWidget *element(Element e) const { return m_elements.value(e); }
    QLabel *background() const { return m_background; }
    // Every control of the widget's face, the background first.
    QList<QWidget *> controls() const;
    // The background's picture, whose alpha cuts the window's shape.
    const QPixmap &backgroundPicture() const { return m_backgroundPicture; }

    // Hands the model's state to the controls now: before the window's
    // first frame.
    void render();

private:
    void scheduleRender();
    void renderHint(Element e, QWidget *w);
    void renderPicture(Element e, QLabel *l);

    QWidget *m_window;
    const WidgetModel &m_model;
    QLabel *m_background = nullptr;
    QPixmap m_backgroundPicture;
    QHash<Element, QWidget *> m_elements;
    // What the controls were last given, so that an unchanged hint is not
    // an event to a screen reader and an unchanged picture is not decoded
    // again.
    QHash<Element, QString> m_hints;
    QHash<Element, PictureRef> m_pictures;
    bool m_renderQueued = false;
};

} // namespace nimbora
