#include "net/curlglobal.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <cstring>

namespace nimbora {

namespace {

// libcurl sets OpenSSL up for TLS at its global start whatever the
// protocols used: error texts of every library, all ciphers and digests by
// name, the system's OpenSSL configuration, about 1.3 MB of pages. The
// transfers here are plain HTTP only and never reach OpenSSL, so those
// parts are declined first, through OpenSSL's own documented set-up call:
// OpenSSL sets each part up once, and a part declined stays so when
// libcurl asks for it.
void declineTlsSetUp()
{
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->ssl_version || std::strncmp(info->ssl_version, "OpenSSL/", 8) != 0)
        return;
    OPENSSL_init_ssl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS
                         | OPENSSL_INIT_NO_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_ADD_ALL_DIGESTS
                         | OPENSSL_INIT_NO_LOAD_CONFIG,
                     nullptr);
}

bool setUp()
{
    declineTlsSetUp();
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

bool curlGlobalReady()
{
    static const bool ready = setUp();
    return ready;
}

} // namespace nimbora
