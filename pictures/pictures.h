#pragma once
// The widget's pictures, compiled in as resources, each with a 2x version.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace nimbora {

enum class PictureSet {
    Nimbora,    // PngCollectionNimbora, 28 sky pictures, theme 1
    NimboraNew, // PngCollectionNimboraNew, 28 sky pictures, theme 2
    Alert,      // PngCollectionAlert, 6 warnings
    Hold,       // PngCollectionHold, 4 moon phases
    Fav,        // IMGCollection, 12 favourite tiles
    Menu,       // PngListMain, 13 menu pictures
};

struct PictureItem {
    QString name; // the collection's item name
    QString path; // resource path of the 1x picture, e.g. ":/pictures/nimbora/03.png"
    QSize size;   // its size in pixels
};

const QList<PictureItem> &pictureSet(PictureSet set);
// How many pictures a collection holds, without building pictureSet()'s
// items (those of all six collections, kept for the program's life).
int pictureCount(PictureSet set);

// Single pictures.
QString backgroundPicturePath();       // 160 x 120 widget background
QString logoPicturePath();             // 236 x 120 about screen logo
QString dialogBackgroundPicturePath(); // 338 x 136 dialog background
QIcon windowIcon();                    // 16 x 16 and larger sizes

// Loads a picture, taking its "@2x" version when the device pixel ratio
// asks for more than 1x.
QPixmap loadPicture(const QString &path, qreal devicePixelRatio = 1.0);
QPixmap loadPicture(PictureSet set, int index, qreal devicePixelRatio = 1.0);
// The same picture as an icon, read only when the icon is first drawn.
QIcon pictureIcon(PictureSet set, int index, qreal devicePixelRatio = 1.0);

// Lets the compiled-in bytes of every picture read so far leave resident
// memory (they come back from the file cache when read again), and from now
// on those of each picture as soon as it is decoded.
void releasePictureBytes();

} // namespace nimbora
