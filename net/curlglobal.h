#pragma once
// libcurl's process-wide set-up, done once before the first transfer.

namespace nimbora {

// Sets libcurl up on the first call (from any thread; later calls wait for
// the first); false when it could not be, which requests treat as a
// connection that could not be made.
bool curlGlobalReady();

} // namespace nimbora
