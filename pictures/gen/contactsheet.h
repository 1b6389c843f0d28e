#pragma once
#include <QString>

namespace nimbora {

// One picture of every PNG in `pngDir` with its item name, on the widget's
// own blue-grey and on a light backdrop, so transparency and contrast show.
bool writeContactSheet(const QString &pngDir, const QString &outFile);

} // namespace nimbora
