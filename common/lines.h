#pragma once
// Ordered text lines, as the feed and the almanac keep them.
#include <QStringList>

namespace nimbora {

using LineList = QStringList;

} // namespace nimbora
