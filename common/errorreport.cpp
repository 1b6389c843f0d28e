/*
 * Sends each error message to the installed reporter, or to stderr while none is set.
 */
#include "errorreport.h"
#include <cstdio>

namespace nimbora {

namespace {
std::function<void(const QString &)> &reporter()
{
    static std::function<void(const QString &)> r;
    return r;
}
} // namespace

void reportError(const QString &message)
{
    // An empty function, whether at the start or after setErrorReporter({}), falls back to stderr.
    if (reporter())
        reporter()(message);
    else
        std::fprintf(stderr, "Nimbora+: %s\n", message.toLocal8Bit().constData());
}

void setErrorReporter(std::function<void(const QString &)> r) { reporter() = std::move(r); }

} // namespace nimbora
