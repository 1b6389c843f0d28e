#pragma once
// What the feed and almanac readers write: the widget's display elements,
// the notification-area icon and the message boxes. The main window
// implements it on real controls; tests use MemoryDisplay.
#include <QString>

namespace nimbora {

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

enum class Collection {
    PngCollectionNimbora,
    PngCollectionNimboraNew,
    PngCollectionAlert,
    PngCollectionHold,
};

// A picture chosen from a collection; index -1 is "no picture yet".
struct PictureRef {
    Collection collection = Collection::PngCollectionNimbora;
    int index = -1;
    bool operator==(const PictureRef &) const = default;
};

// The four rise-and-set labels, in the order of their hints.
inline constexpr Element TimeLabels[] = {Element::LabelNapkelte, Element::LabelNapnyugta, Element::LabelHoldkelte,
                                         Element::LabelHoldnyugta};

// The design hint of a sun or moon time label: "A napkelte időpontja" and
// its siblings; empty for any other element.
QString timeLabelHint(Element e);

class Display {
public:
    virtual ~Display() = default;

    virtual QString text(Element e) const = 0;
    virtual void setText(Element e, const QString &text) = 0;
    virtual QString hint(Element e) const = 0;
    virtual void setHint(Element e, const QString &hint) = 0;
    // The element's own visibility flag (not whether its window is shown).
    virtual bool isShown(Element e) const = 0;
    virtual void setShown(Element e, bool shown) = 0;
    virtual PictureRef picture(Element e) const = 0;
    virtual void setPicture(Element e, PictureRef picture) = 0;
    // Paint the element now, without waiting for the event loop: the
    // fetches that follow block the thread.
    virtual void repaintNow(Element e) = 0;

    // Notification-area icon.
    virtual QString trayHint() const = 0;
    virtual void setTrayHint(const QString &hint) = 0;
    virtual int trayTag() const = 0;
    virtual void setTrayTag(int tag) = 0;
    virtual void showBalloon(const QString &text, int timeoutMs) = 0;

    // A modal box with an OK button, titled with the application title.
    // It runs the event loop while it waits.
    virtual void showMessage(const QString &text) = 0;
};

} // namespace nimbora
