#pragma once
// The widget's elements (the sky picture, the place, the temperature, the
// warning, the moon phase, the four times and the refresh stamp) over the
// background, and their rendering of what the presenter makes of the
// refresh cycle's reading. The face is handed to the controls when the
// event loop next runs, so a refresh that hides a picture and shows it
// again paints nothing.
#include "common/display.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>

class QLabel;
class QWidget;

namespace nimbora {

class GlowLabel;
class RefreshCycle;
struct PictureShown;
struct TextShown;
struct WidgetFace;

// The widget's fixed size.
inline constexpr QSize WidgetSize(160, 120);

// The widget's display elements, by their object names.
enum class Element {
    LabelVaros,
    LabelHom,
    ImageNimbora,
    LabelNimbora,
    ImageAlertHom,
    LabelNapkelte,
    LabelNapnyugta,
    LabelHoldkelte,
    LabelHoldnyugta,
    LabelFrissitve,
    ImageHoldFazis,
};

class WeatherView : public QObject {
    Q_OBJECT
public:
    // Builds the elements as children of the window.
    WeatherView(QWidget *window, const RefreshCycle &cycle);

    QWidget *element(Element e) const { return m_elements.value(e); }
    QLabel *background() const { return m_background; }
    // Every control of the widget's face, the background first.
    QList<QWidget *> controls() const;
    // The background's picture, whose alpha cuts the window's shape.
    const QPixmap &backgroundPicture() const { return m_backgroundPicture; }

    // Hands the face to the controls now: before the window's first frame.
    void render();

private:
    // A control and the part of the face it shows.
    struct TextControl {
        GlowLabel *label;
        TextShown WidgetFace::*shows;
    };
    struct PictureControl {
        QLabel *label;
        PictureShown WidgetFace::*shows;
    };

    void scheduleRender();
    void renderHint(QWidget *w, const QString &hint, bool named);
    void renderPicture(QLabel *l, const PictureRef &picture);
    static void renderVisible(QWidget *w, bool visible);

    QWidget *m_window;
    const RefreshCycle &m_cycle;
    QLabel *m_background = nullptr;
    QPixmap m_backgroundPicture;
    QHash<Element, QWidget *> m_elements;
    QList<TextControl> m_texts;
    QList<PictureControl> m_pictures;
    // What the controls were last given, so that an unchanged hint is not
    // an event to a screen reader and an unchanged picture is not decoded
    // again.
    QHash<QWidget *, QString> m_hintsGiven;
    QHash<QLabel *, PictureRef> m_picturesGiven;
    bool m_renderQueued = false;
};

} // namespace nimbora
