/*
 * Bounds-checked read and delete on a line list, throwing ListIndexError for any index outside 0
 * ... size − 1.
 */
#include "lines.h"
#include "errors.h"

namespace nimbora {

const QString &lineAt(const LineList &list, int index)
{
    if (index < 0 || index >= list.size())
        throw ListIndexError(index);
    return list.at(index);
}

void deleteLine(LineList &list, int index)
{
    if (index < 0 || index >= list.size())
        throw ListIndexError(index);
    list.removeAt(index);
}

} // namespace nimbora
