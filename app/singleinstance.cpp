#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <thread>

namespace nimbora {

QString widgetLockPath(const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral(".lock"));
}

StartClaim claimWidget(const QString &lockPath, const RunningWidget &running, std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    StartClaim claim;
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    auto lock = std::make_unique<QLockFile>(lockPath);
    // The widget holds it for hours: only a holder that no longer runs
    // leaves a stale lock, never its age.
    lock->setStaleLockTime(std::chrono::milliseconds::zero());
    for (;;) {
        if (const unsigned long window = running.find()) {
            running.bringForward(window);
            return claim;
        }
        if (lock->tryLock()) {
            claim.becomeWidget = true;
            claim.lock = std::move(lock);
            return claim;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            // No lock can be taken here; the search above found nothing.
            claim.becomeWidget = true;
            return claim;
        }
        if (Clock::now() >= deadline)
            return claim;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace nimbora
