/*
 * Looks up the four favourite slots and turns the stored transparency into an idle opacity.
 */
#include "programstate.h"
#include <stdexcept>

namespace nimbora {

QString &ProgramState::favorite(int k)
{
    switch (k) {
    case 1: return Favorite1;
    case 2: return Favorite2;
    case 3: return Favorite3;
    case 4: return Favorite4;
    }
    throw std::out_of_range("favourite slot");
}

const QString &ProgramState::favorite(int k) const { return const_cast<ProgramState *>(this)->favorite(k); }

int idleOpacity(int transparency)
{
    // Only the low byte counts: 416 gives 160, and 256 gives 0, which is raised to MinOpacity.
    const int low = transparency & 0xFF;
    return low < MinOpacity ? MinOpacity : low;
}

} // namespace nimbora
