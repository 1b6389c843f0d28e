#pragma once
// The picture collections the widget shows from, and a picture named by
// its collection and index, as the presenter names them and the window
// loads them.
#include <QString>

namespace nimbora {

enum class Collection {
    PngCollectionNimbora,
    PngCollectionNimboraNew,
    PngCollectionAlert,
    PngCollectionHold,
};

// A picture chosen from a collection; index -1 is "no picture".
struct PictureRef {
    Collection collection = Collection::PngCollectionNimbora;
    int index = -1;
    bool operator==(const PictureRef &) const = default;
};

} // namespace nimbora
