#pragma once
// The canonical tables of the picture collections: item names, file stems
// and pixel sizes, in index order. Shared by the library and by the program
// that draws the pictures, so the two can never disagree.
#include <QList>
#include <QSize>
#include <QString>

#include "pictures/pictures.h"

namespace nimbora::catalog {

struct Entry {
    const char *name; // item name as the collection labels it (UTF-8)
    QSize size;       // 1x size in pixels
};

struct SetInfo {
    PictureSet set;
    const char *directory; // folder below :/pictures and pictures/png
    QList<Entry> entries;
};

const QList<SetInfo> &allSets();
const SetInfo &setInfo(PictureSet set);

// File name of item `index` inside its folder: "03.png" or "03@2x.png".
QString itemFileName(int index, bool doubled);

struct Single {
    const char *stem; // path below :/pictures without ".png", e.g. "icon/16"
    QSize size;
};

const QList<Single> &singles();
const QList<int> &iconSizes();

// "x/y.png" -> "x/y@2x.png"
QString doubledPath(const QString &path);

} // namespace nimbora::catalog
