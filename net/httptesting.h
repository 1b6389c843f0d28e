#pragma once
// Knobs that only tests turn: the bounds on a blocked request.
#include <QtGlobal>

namespace nimbora {

// A connection (name look-up included) not made within this time, or a
// transfer that receives nothing for this long, fails like an unreachable
// host.
inline constexpr int DefaultHttpTimeoutMs = 30000;

// A whole request (connection, head and body) not done within this time
// fails the same way, so a server dripping a byte at a time cannot hold the
// interface longer.
inline constexpr int DefaultHttpRequestTimeoutMs = 60000;

// The most of a body that is kept; a larger one ends the read there. A feed
// document is a few kilobytes and a month page about 100 KB, so this leaves
// ten times the largest; reading any body this size stays well within a
// second and a few tens of megabytes.
inline constexpr qsizetype HttpBodyLimit = 1024 * 1024;

// Replaces the time bounds (milliseconds; 0 or less restores a default).
void setHttpTimeoutsForTesting(int connectMs, int stallMs, int requestMs = 0);

} // namespace nimbora
