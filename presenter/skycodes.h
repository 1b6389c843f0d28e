#pragma once
// Sky codes to pictures and Hungarian descriptions.
#include "common/display.h"
#include <QString>

namespace nimbora {

struct SkyCode {
    int code;
    int pictureIndex;
    const char *description; // UTF-8
};

// The known codes; nullptr for 0 and any code not in the table.
const SkyCode *findSkyCode(int code);

// How a sky code shows: the picture in the theme's collection, its hint,
// and the description beside it.
struct SkyLook {
    PictureRef picture;
    QString hint;
    QString description;
};
SkyLook skyLook(int code, int theme);

} // namespace nimbora
