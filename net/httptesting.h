#pragma once
// Knobs that only tests turn: the bounds on a blocked request.
#include <QtGlobal>

namespace nimbora {

// A connection (name look-up included) not made within this time, or a
// transfer that receives nothing for this long, fails like an unreachable
// host.
inline constexpr int DefaultHttpTimeoutMs = 30000;

// The most of a body that is kept; a larger one ends the read there.
inline constexpr qsizetype HttpBodyLimit = 16 * 1024 * 1024;

// Replaces both time bounds (milliseconds; 0 or less restores the default).
void setHttpTimeoutsForTesting(int connectMs, int stallMs);

} // namespace nimbora
