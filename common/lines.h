#pragma once
// Ordered text lines, as the feed and the almanac keep them.
#include <QStringList>

namespace nimbora {

using LineList = QStringList;

// Reading or deleting a line that is not there raises ListIndexError,
// as the readers rely on.
const QString &lineAt(const LineList &list, int index);
void deleteLine(LineList &list, int index);

} // namespace nimbora
