#pragma once
// The error report: every event handler runs its body through guarded(), so
// an error ends the handler, is shown to the user, and the program goes on.
#include "errors.h"
#include <QString>
#include <functional>

namespace nimbora {

// Shows a message in the error report. The desktop layer installs a message
// box titled "Nimbora+"; until then (and in tests) it goes to stderr.
void reportError(const QString &message);
void setErrorReporter(std::function<void(const QString &)> reporter);

template <typename F> void guarded(F &&body)
{
    try {
        body();
    } catch (const Error &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace nimbora
