#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace nimbora {

namespace {

// The screen number names a screen of the same display: ":0.1" is ":0".
QString displayWithoutScreen(const QString &display)
{
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon < 0 ? 0 : colon);
    return colon >= 0 && dot > colon ? display.left(dot) : display;
}

// A folder only this user can write to: made if missing; one that is a
// link, someone else's or open to others (in a folder all users share,
// another user may have put it there first) is not used.
bool userOwnedFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st { };
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 022) == 0;
}

// The name of a lock away from the settings: the settings file's name and
// a digest of its folder's real path.
QString lockNameFor(const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    const QFileInfo folder(settings.absolutePath());
    const QString real = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    const QByteArray digest
        = QCryptographicHash::hash(QFile::encodeName(real), QCryptographicHash::Sha256).toHex().left(16);
    return settings.completeBaseName() + u'-' + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

// The lock file is opened without following a link, and used only when it
// is a lock as a start leaves it: this user's plain file with no other
// name, empty or holding whereabouts (or the start of them, being
// written). Its holder truncates and writes it: a link or another name
// planted there must not lead that into a document or the settings.
int openLock(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
                          0600);
    if (fd < 0)
        return -1;
    struct stat st { };
    char start[5];
    const ssize_t n = ::fstat(fd, &st) == 0 ? ::pread(fd, start, sizeof start, 0) : -1;
    if (n < 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1
        || !QByteArrayView("host=").startsWith(QByteArrayView(start, n))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void writeWhereabouts(int fd, const Whereabouts &here)
{
    const QByteArray text = here.toText().toUtf8();
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size())
        (void)::ftruncate(fd, 0);
}

Whereabouts readWhereabouts(int fd)
{
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    return n > 0 ? Whereabouts::fromText(QString::fromUtf8(buffer, n)) : Whereabouts{};
}

// The lock's holder, when what the file says is about it: a process of
// this host that has ended left words from an earlier run, not yet
// replaced by the new holder's.
std::optional<Whereabouts> holderOf(int fd, const Whereabouts &here)
{
    const Whereabouts holder = readWhereabouts(fd);
    if (holder.host.isEmpty())
        return std::nullopt;
    if (holder.host == here.host && ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH)
        return std::nullopt;
    return holder;
}

} // namespace

Whereabouts Whereabouts::ofThisProcess()
{
    return {QSysInfo::machineHostName(), displayWithoutScreen(qEnvironmentVariable("DISPLAY")),
            static_cast<long long>(::getpid())};
}

QString Whereabouts::toText() const
{
    return QStringLiteral("host=%1\ndisplay=%2\npid=%3\n").arg(host, display).arg(pid);
}

Whereabouts Whereabouts::fromText(const QString &text)
{
    Whereabouts w;
    bool hasHost = false, hasDisplay = false, hasPid = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(QLatin1String("host="))) {
            w.host = line.mid(5);
            hasHost = !w.host.isEmpty();
        } else if (line.startsWith(QLatin1String("display="))) {
            w.display = line.mid(8);
            hasDisplay = true;
        } else if (line.startsWith(QLatin1String("pid="))) {
            w.pid = line.mid(4).toLongLong(&hasPid);
            hasPid = hasPid && w.pid > 0;
        }
    }
    // Read while the holder was writing it: not yet whereabouts.
    if (!hasHost || !hasDisplay || !hasPid)
        return {};
    return w;
}

bool Whereabouts::isElsewhereThan(const Whereabouts &here) const
{
    return host != here.host || display != here.display;
}

QString Whereabouts::describe(const Whereabouts &here) const
{
    const QString where = display.isEmpty() ? QStringLiteral("no X display") : QStringLiteral("display ") + display;
    return host == here.host ? where : where + QStringLiteral(" of host ") + host;
}

WidgetLock::~WidgetLock() { ::close(m_fd); }

QStringList widgetLockPaths(const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    QStringList paths{settings.dir().filePath(settings.completeBaseName() + QStringLiteral(".lock"))};
    const QString name = lockNameFor(settingsFilePath);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        paths.append(QDir(runtime).filePath(name));
        return paths;
    }
    // Made only where there is no runtime folder: nothing is left in the
    // temporary folder otherwise.
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("nimbora-%1").arg(::getuid()));
    if (userOwnedFolder(own))
        paths.append(QDir(own).filePath(name));
    return paths;
}

StartClaim claimWidget(const QStringList &lockPaths, const Whereabouts &here, const RunningWidget &running,
                       std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    StartClaim claim;
    if (const unsigned long window = running.find()) {
        running.bringForward(window);
        return claim;
    }
    // The first place that takes a lock is where every start with these
    // settings meets: the places fail or work alike for all of them.
    std::unique_ptr<WidgetLock> lock;
    int fd = -1;
    bool held = false;
    for (const QString &path : lockPaths) {
        fd = openLock(path);
        if (fd < 0)
            continue;
        // Closed, and so let go, on every way out but the one that keeps it.
        lock = std::make_unique<WidgetLock>(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = true;
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system that takes no locks.
            lock.reset();
            fd = -1;
            continue;
        }
        claim.lockPath = path;
        break;
    }
    for (;;) {
        if (!lock) {
            // No lock can be taken anywhere; the search found nothing.
            claim.becomeWidget = true;
            return claim;
        }
        if (held) {
            writeWhereabouts(fd, here);
            claim.becomeWidget = true;
            claim.lock = std::move(lock);
            return claim;
        }
        // Its window cannot appear here: no use waiting for it.
        if (const std::optional<Whereabouts> holder = holderOf(fd, here); holder && holder->isElsewhereThan(here)) {
            claim.runningElsewhere = holder;
            return claim;
        }
        if (Clock::now() >= deadline)
            return claim;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (const unsigned long window = running.find()) {
            running.bringForward(window);
            return claim;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            held = true;
        else if (errno != EWOULDBLOCK && errno != EINTR)
            lock.reset();
    }
}

} // namespace nimbora
