/*
 * Builds the widget's face as children of the window and keeps it in step with the refresh cycle.
 * The background comes first, then picture and text labels, each tied by a pointer to member to
 * the part of the face it shows. Every changed signal from the cycle is folded into one queued
 * render, which builds the face from the cycle's reading and its sunMoonShown state. The render
 * then hands each label its text, hint, picture and visibility. Caches of the last hint and
 * picture per control let a render skip what has not changed.
 */
#include "weatherview.h"

#include "desktop/fonts.h"
#include "desktop/glowlabel.h"
#include "desktop/messagebox.h"
#include "desktop/picturelabel.h"
#include "pictures/pictures.h"
#include "presenter/presenter.h"
#include "refresh/refreshcycle.h"

#include <QMetaObject>

namespace nimbora {

namespace {

// Maps a picture collection to the set loadPicture reads; a value outside the four listed cases
// falls back to the Nimbora set.
PictureSet pictureSetOf(Collection c)
{
    switch (c) {
    case Collection::PngCollectionNimbora: return PictureSet::Nimbora;
    case Collection::PngCollectionNimboraNew: return PictureSet::NimboraNew;
    case Collection::PngCollectionAlert: return PictureSet::Alert;
    case Collection::PngCollectionHold: return PictureSet::Hold;
    }
    return PictureSet::Nimbora;
}

// Each element, where it stands and which part of the face it shows: the
// one place where the face meets the controls.
struct PictureElement {
    Element element;
    const char *name;
    // Names the field of the face that each render reads for this label.
    PictureShown WidgetFace::*shows;
    QRect box;
    Qt::Alignment align;
};

struct TextElement {
    Element element;
    const char *name;
    TextShown WidgetFace::*shows;
    QPoint at;
    QSize size;
    // Chosen through fontOf; every face but Tahoma11 is bold.
    enum Face { Calibri32, Calibri16, Calibri17, TahomaBold11, Tahoma11 } face;
    QColor colour; // invalid: the window's text colour
    // Passed to setGlowSize; zero for the four times and the refresh stamp.
    int glow;
    // Passed to setAutoSize.
    bool autoSize;
    Qt::Alignment align;
};

const Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;
const Qt::Alignment TopRight = Qt::AlignRight | Qt::AlignTop;
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);

// An enumerator outside the switch gives a default QFont.
QFont fontOf(TextElement::Face face)
{
    switch (face) {
    case TextElement::Calibri32: return calibriFont(32, true);
    case TextElement::Calibri16: return calibriFont(16, true);
    case TextElement::Calibri17: return calibriFont(17, true);
    case TextElement::TahomaBold11: return tahomaFont(11, true);
    case TextElement::Tahoma11: return tahomaFont(11, false);
    }
    return {};
}

} // namespace

WeatherView::WeatherView(QWidget *window, const RefreshCycle &cycle)
    : QObject(window)
    , m_window(window)
    , m_cycle(cycle)
{
    // Made before any element, so every element lies over it; it covers the whole WidgetSize from
    // the window's corner.
    m_background = new PictureLabel(window);
    m_background->setObjectName(QStringLiteral("ImageBackground"));
    // Loaded at the window's device pixel ratio and kept, because the header hands it out for
    // cutting the window's shape.
    m_backgroundPicture = loadPicture(backgroundPicturePath(), window->devicePixelRatioF());
    m_background->setPixmap(m_backgroundPicture);
    m_background->setGeometry(QRect(QPoint(0, 0), WidgetSize));

    const auto picture = [this](const PictureElement &p) {
        auto *l = new PictureLabel(m_window);
        l->setObjectName(QString::fromLatin1(p.name));
        l->setGeometry(p.box);
        l->setAlignment(p.align);
        l->setAttribute(Qt::WA_TranslucentBackground);
        // Keyed by Element, so a second entry with the same key would replace the first in
        // m_elements while both stay in m_pictures.
        m_elements.insert(p.element, l);
        m_pictures.append({l, p.shows});
    };
    const auto text = [this](const TextElement &t) {
        auto *l = new GlowLabel(m_window);
        l->setObjectName(QString::fromLatin1(t.name));
        l->setFont(fontOf(t.face));
        QPalette p = l->palette();
        // An invalid colour takes the window's text colour once, here, and sets it explicitly on
        // the label.
        p.setColor(QPalette::WindowText,
                   t.colour.isValid() ? t.colour : m_window->palette().color(QPalette::WindowText));
        l->setPalette(p);
        l->setGlowSize(t.glow);
        l->setAlignment(t.align);
        l->setGeometry(QRect(t.at, t.size));
        l->setAutoSize(t.autoSize);
        m_elements.insert(t.element, l);
        m_texts.append({l, t.shows});
    };

    // Drawing order: each later element lies over the earlier ones.
    picture({Element::ImageNimbora, "ImageNimbora", &WidgetFace::sky, QRect(18, 0, 128, 120), Qt::AlignCenter});
    // These three texts lie over the sky picture and under the warning picture that follows.
    for (const TextElement &t : {
             TextElement{Element::LabelHom,
                         "LabelHom",
                         &WidgetFace::temperature,
                         {3, 26},
                         {136, 41},
                         TextElement::Calibri32,
                         {},
                         1,
                         true,
                         TopLeft},
             TextElement{Element::LabelNimbora,
                         "LabelNimbora",
                         &WidgetFace::skyText,
                         {3, 99},
                         {85, 21},
                         TextElement::Calibri16,
                         {},
                         1,
                         true,
                         TopLeft},
             TextElement{Element::LabelVaros,
                         "LabelVaros",
                         &WidgetFace::place,
                         {3, 2},
                         {157, 24},
                         TextElement::Calibri17,
                         {},
                         2,
                         false,
                         TopLeft},
         })
        text(t);
    picture({Element::ImageAlertHom, "ImageAlertHom", &WidgetFace::warning, QRect(3, 60, 20, 20), TopLeft});
    for (const TextElement &t : {
             TextElement{Element::LabelNapkelte,
                         "LabelNapkelte",
                         &WidgetFace::sunrise,
                         {124, 66},
                         {32, 13},
                         TextElement::TahomaBold11,
                         Yellow,
                         0,
                         false,
                         TopRight},
             TextElement{Element::LabelNapnyugta,
                         "LabelNapnyugta",
                         &WidgetFace::sunset,
                         {124, 76},
                         {32, 13},
                         TextElement::TahomaBold11,
                         Yellow,
                         0,
                         false,
                         TopRight},
             TextElement{Element::LabelHoldkelte,
                         "LabelHoldkelte",
                         &WidgetFace::moonrise,
                         {124, 93},
                         {32, 13},
                         TextElement::TahomaBold11,
                         White,
                         0,
                         false,
                         TopRight},
             TextElement{Element::LabelHoldnyugta,
                         "LabelHoldnyugta",
                         &WidgetFace::moonset,
                         {124, 103},
                         {32, 14},
                         TextElement::TahomaBold11,
                         White,
                         0,
                         false,
                         TopRight},
             TextElement{Element::LabelFrissitve,
                         "LabelFrissitve",
                         &WidgetFace::refreshed,
                         {3, 87},
                         {38, 13},
                         TextElement::Tahoma11,
                         {},
                         0,
                         true,
                         TopLeft},
         })
        text(t);
    picture({Element::ImageHoldFazis, "ImageHoldFazis", &WidgetFace::moonPhase, QRect(137, 45, 20, 20), TopLeft});

    // Rendered once before the connection is made, so the controls carry a face before the
    // window's first frame.
    render();
    connect(&m_cycle, &RefreshCycle::changed, this, &WeatherView::scheduleRender);
}

QList<QWidget *> WeatherView::controls() const
{
    QList<QWidget *> all{m_background};
    for (QWidget *w : m_elements)
        all.append(w);
    return all;
}

void WeatherView::scheduleRender()
{
    // Coalesces bursts: if three changed signals arrive before the event loop runs, the first
    // queues a render and the other two return, and that render reads the latest reading.
    if (m_renderQueued)
        return;
    m_renderQueued = true;
    QMetaObject::invokeMethod(this, &WeatherView::render, Qt::QueuedConnection);
}

void WeatherView::render()
{
    // Cleared first, so a changed signal emitted after this point queues a fresh render instead of
    // being dropped.
    m_renderQueued = false;
    const WidgetFace face = widgetFace(m_cycle.reading(), m_cycle.state().sunMoonShown);
    for (const TextControl &c : std::as_const(m_texts)) {
        const TextShown &shown = face.*c.shows;
        // Identical text is not set again.
        if (c.label->text() != shown.text)
            c.label->setText(shown.text);
        // Text labels have their own text, so the hint is their description only, not their
        // accessible name.
        renderHint(c.label, shown.hint, false);
        renderVisible(c.label, shown.visible);
    }
    for (const PictureControl &c : std::as_const(m_pictures)) {
        const PictureShown &shown = face.*c.shows;
        renderPicture(c.label, shown.picture);
        renderHint(c.label, shown.hint, true);
        renderVisible(c.label, shown.visible);
    }
}

void WeatherView::renderVisible(QWidget *w, bool visible)
{
    // isHidden() equal to visible means the state differs: hidden but wanted shown (true, true),
    // or shown but wanted hidden (false, false); only then is setVisible called.
    if (w->isHidden() == visible)
        w->setVisible(visible);
}

void WeatherView::renderHint(QWidget *w, const QString &hint, bool named)
{
    // A widget's first render finds no entry and always sets its hint; later renders return when
    // the hint matches what was last given.
    if (const auto given = m_hintsGiven.constFind(w); given != m_hintsGiven.cend() && *given == hint)
        return;
    // Recorded before the widget is touched, keyed by the widget pointer.
    m_hintsGiven.insert(w, hint);
    // The tooltip gets the hint through plainTooltip, while the accessible texts below get it with
    // carriage returns turned into line feeds.
    w->setToolTip(plainTooltip(hint));
    // A screen reader gets the hint as it is, not the tooltip's markup; a
    // picture has no text of its own, so the hint is its name too.
    const QString spoken = QString(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // For example, a hint "A\rB" is spoken as two lines, "A" and "B".
    w->setAccessibleDescription(spoken);
    if (named)
        w->setAccessibleName(spoken);
}

void WeatherView::renderPicture(QLabel *l, const PictureRef &p)
{
    // Most refreshes set the picture already shown; decoding it again
    // would cost a tick more than its five requests.
    if (const auto given = m_picturesGiven.constFind(l); given != m_picturesGiven.cend() && *given == p)
        return;
    // Compared with PictureRef's equality; the entry is stored even for a cleared picture, so a
    // repeated negative index is skipped too.
    m_picturesGiven.insert(l, p);
    // A negative index means no picture, so the label is emptied rather than loaded.
    if (p.index < 0)
        l->clear();
    else
        l->setPixmap(loadPicture(pictureSetOf(p.collection), p.index, m_window->devicePixelRatioF()));
}

} // namespace nimbora
