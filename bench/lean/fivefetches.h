#pragma once
// The network half of the widget's tick: the same five requests (three of
// the feed, two of the month's almanac page), each on a fresh handle and
// connection as the widget makes them, through http_proxy.
#include <curl/curl.h>

#include <cstdio>
#include <initializer_list>

namespace bench {

inline size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

inline void fetch(const char *url)
{
    CURL *curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    if (curl_easy_perform(curl) != CURLE_OK)
        std::fprintf(stderr, "%s failed\n", url);
    curl_easy_cleanup(curl);
}

inline void fetchFive(const char *feed, const char *almanac)
{
    for (const char *url : {feed, feed, feed, almanac, almanac})
        fetch(url);
}

} // namespace bench
