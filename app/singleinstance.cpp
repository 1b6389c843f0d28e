#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace nimbora {

QString widgetLockPath(const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral(".lock"));
}

WidgetLock::~WidgetLock() { ::close(m_fd); }

StartClaim claimWidget(const QString &lockPath, const RunningWidget &running, std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    StartClaim claim;
    QDir().mkpath(QFileInfo(lockPath).absolutePath());
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Closed, and so let go, on every way out but the one that keeps it.
    auto lock = fd >= 0 ? std::make_unique<WidgetLock>(fd) : nullptr;
    for (;;) {
        if (const unsigned long window = running.find()) {
            running.bringForward(window);
            return claim;
        }
        if (!lock) {
            // No lock can be taken here; the search above found nothing.
            claim.becomeWidget = true;
            return claim;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            claim.becomeWidget = true;
            claim.lock = std::move(lock);
            return claim;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system that takes no locks: the search alone decides.
            claim.becomeWidget = true;
            return claim;
        }
        if (Clock::now() >= deadline)
            return claim;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace nimbora
