#pragma once
// The widget's display elements and the picture collections they show
// from, as the refresh cycle's model names them.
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

} // namespace nimbora
