#pragma once
// libcurl, opened when the program runs rather than when it starts: with
// its two dozen libraries it is the larger part of the start's linking and
// page faults, and it can be opened on a thread of its own while the
// windows are built, before the first request needs it (loadCurlAhead).
#include <curl/curl.h>

namespace nimbora {

struct CurlLibrary {
    CURL *(*easyInit)();
    CURLcode (*easySetopt)(CURL *, CURLoption, ...);
    CURLcode (*easyPerform)(CURL *);
    void (*easyCleanup)(CURL *);
};

// Starts opening and initialising libcurl on a thread of its own; the next
// curlLibrary() waits for it. Call it from the thread that asks for
// requests, once the program's other libraries are in.
void loadCurlAhead();

// libcurl, opened and initialised; nullptr when it cannot be opened, which
// requests treat as a connection that could not be made.
const CurlLibrary *curlLibrary();

} // namespace nimbora
