#include "net/curllibrary.h"

#include <openssl/ssl.h>

#include <dlfcn.h>

#include <cstring>
#include <future>
#include <mutex>

namespace nimbora {

namespace {

// The name libcurl's binary interface has had since version 7.16.
constexpr char LibraryName[] = "libcurl.so.4";

template <typename Function> bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// libcurl sets OpenSSL up for TLS at its global start whatever the
// protocols used: error texts of every library, all ciphers and digests by
// name, the system's OpenSSL configuration, about 1.3 MB of pages. The
// transfers here are plain HTTP only and never reach OpenSSL, so those
// parts are declined first; OpenSSL sets each part up once, and a part
// declined stays so when libcurl asks for it.
void declineTlsSetUp(void *library)
{
    decltype(&curl_version_info) versionInfo = nullptr;
    decltype(&OPENSSL_init_ssl) initSsl = nullptr;
    if (!resolve(library, "curl_version_info", versionInfo) || !resolve(library, "OPENSSL_init_ssl", initSsl))
        return;
    const curl_version_info_data *info = versionInfo(CURLVERSION_NOW);
    if (!info || !info->ssl_version || std::strncmp(info->ssl_version, "OpenSSL/", 8) != 0)
        return;
    initSsl(OPENSSL_INIT_NO_LOAD_SSL_STRINGS | OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_NO_ADD_ALL_CIPHERS
                | OPENSSL_INIT_NO_ADD_ALL_DIGESTS | OPENSSL_INIT_NO_LOAD_CONFIG,
            nullptr);
}

const CurlLibrary *openCurl()
{
    // Kept open for the program's life: OpenSSL cannot be unloaded anyway.
    // Bound lazily: of the thousands of functions its two dozen libraries
    // (LDAP, Kerberos, SSH...) call, a plain HTTP request reaches few.
    void *library = dlopen(LibraryName, RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static CurlLibrary curl{};
    decltype(&curl_global_init) globalInit = nullptr;
    if (!resolve(library, "curl_global_init", globalInit) || !resolve(library, "curl_easy_init", curl.easyInit)
        || !resolve(library, "curl_easy_setopt", curl.easySetopt)
        || !resolve(library, "curl_easy_perform", curl.easyPerform)
        || !resolve(library, "curl_easy_cleanup", curl.easyCleanup))
        return nullptr;
    declineTlsSetUp(library);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

std::mutex mutex;
bool asked = false;
std::future<const CurlLibrary *> opening;
const CurlLibrary *opened = nullptr;

} // namespace

void loadCurlAhead()
{
    const std::lock_guard lock(mutex);
    if (asked)
        return;
    asked = true;
    opening = std::async(std::launch::async, openCurl);
}

const CurlLibrary *curlLibrary()
{
    const std::lock_guard lock(mutex);
    if (opening.valid())
        opened = opening.get();
    else if (!asked)
        opened = openCurl();
    asked = true;
    return opened;
}

} // namespace nimbora
