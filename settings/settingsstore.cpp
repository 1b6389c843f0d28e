#include "settingsstore.h"
#include "settings.h"
#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbora {

namespace {

// How long a save waits for another writer's QSettings lock; QSettings
// itself would wait without end.
constexpr int LockWaitMs = 10000;

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The folder as the system resolves it (its links, then ".." from where
// they lead); the text as it is when the folder does not exist yet.
QByteArray systemFolder(const QByteArray &folder)
{
    char buffer[PATH_MAX];
    return ::realpath(folder.constData(), buffer) ? QByteArray(buffer) : folder;
}

// Where the store's name leads.
struct Target {
    QString path;         // the file, in a folder without links; empty when the chain loops
    bool foreign = false; // a link of another user leads into a file not of that user
};

// Follows the name through its links one at a time, each relative one from
// the folder its link really lies in, as the system does; so the file is
// the one any other program reaches by this name, also when it does not
// exist yet. A link that neither this user nor root owns is followed only
// into a file of the link's own owner: a link planted by another user
// must not lead a save (above all root's) into a file of someone else.
Target resolve(const QString &name)
{
    QByteArray current = QFile::encodeName(QDir::isAbsolutePath(name) ? name : QDir::currentPath() + u'/' + name);
    QList<uid_t> strangers; // owners of the links not ours
    for (int hops = 0; hops <= 40; ++hops) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray folder = systemFolder(slash > 0 ? current.first(slash) : QByteArray("/"));
        const QByteArray file = current.sliced(slash + 1);
        struct stat st { };
        const bool exists = ::lstat(current.constData(), &st) == 0;
        if (!exists || !S_ISLNK(st.st_mode)) {
            Target target{QFile::decodeName(folder == "/" ? "/" + file : folder + '/' + file)};
            target.foreign = std::any_of(strangers.cbegin(), strangers.cend(),
                                         [&](uid_t owner) { return !exists || st.st_uid != owner; });
            return target;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            strangers.append(st.st_uid);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer);
        if (n <= 0 || size_t(n) >= sizeof buffer)
            return {};
        const QByteArray link(buffer, n);
        current = link.startsWith('/') ? link : folder + '/' + link;
    }
    return {};
}

std::optional<struct stat> statOf(const QString &path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// Whether the user keeps this file from being read: mode bits without any
// read permission count also for a user whom they would not stop.
bool readProtected(const struct stat &st, const QString &path)
{
    return !S_ISREG(st.st_mode) || (st.st_mode & 0444) == 0 || ::access(QFile::encodeName(path).constData(), R_OK) != 0;
}

// Likewise for writing: root may write a read-only file, but does not.
bool writeProtected(const struct stat &st, const QString &path)
{
    return (st.st_mode & 0222) == 0 || ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    const auto sa = statOf(a), sb = statOf(b);
    return sa && sb && sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    for (;;) {
        const QByteArray ca = fa.read(1 << 16), cb = fb.read(1 << 16);
        if (ca != cb)
            return false;
        if (ca.isEmpty())
            return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
    }
}

// A copy of the file under a fresh name "<file>.bak-XXXXXX".
QString copyToFreshName(const QString &target)
{
    QByteArray pattern = QFile::encodeName(target + QStringLiteral(".bak-XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return QString();
    QFile in(target);
    bool ok = in.open(QIODevice::ReadOnly);
    while (ok) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty()) {
            ok = in.error() == QFileDevice::NoError;
            break;
        }
        ok = writeAll(fd, chunk);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(pattern.constData());
        return QString();
    }
    return QFile::decodeName(pattern);
}

// Keeps the file as it is under a free name beside it: a second name for
// the same file where the file system allows one, else a copy. A name
// that holds it already is used again. Empty when nothing works.
QString keepBeside(const QString &target)
{
    for (int n = 0; n < 100; ++n) {
        const QString candidate = target + (n == 0 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
        if (sameFile(candidate, target) || sameContent(candidate, target))
            return candidate; // kept already
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (::link(QFile::encodeName(target).constData(), QFile::encodeName(candidate).constData()) == 0)
            return candidate;
        if (QFile::copy(target, candidate))
            return candidate;
        return QString();
    }
    // Every usual name is taken: never go without a copy for that.
    return copyToFreshName(target);
}

// QSaveFile (under QSettings) renames its new file over the old one even
// when the last of its writes failed (a full disk, a file size limit), and
// QSettings reports no error: a cut file would replace the settings. Room
// for the new file is made sure of first, in a nameless file beside it
// that nothing can leave behind. Where the file system makes no nameless
// files, QSaveFile cannot make one either and the check is left to it.
bool roomFor(const QString &target, qint64 bytes)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    const bool room = ::posix_fallocate(fd, 0, bytes) == 0;
    ::close(fd);
    return room;
}

// QSaveFile's new file is its writer's: root's save would take the file
// from its owner. It is given back only to a file that surely is the one
// just written: root's, a plain file of one name, reached without a link.
void keepOwner(const QString &path, const std::optional<struct stat> &old)
{
    if (!old || ::geteuid() != 0)
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == 0
        && (st.st_uid != old->st_uid || st.st_gid != old->st_gid))
        (void)::fchown(fd, old->st_uid, old->st_gid);
    ::close(fd);
}

// QLockFile writes who holds the lock right after making the lock file: a
// writer killed in between leaves it empty, and QLockFile, unable to tell
// whether its holder lives, waits half a minute before it takes it (while
// the widget would not answer). A living writer fills it at once: one that
// stays empty for a fifth of a second is nobody's.
void clearAbandonedLock(const QString &file)
{
    const QByteArray lock = QFile::encodeName(file + QStringLiteral(".lock"));
    for (int waited = 0;; waited += 10) {
        struct stat st { };
        if (::lstat(lock.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)
            return;
        if (waited >= 200) {
            ::unlink(lock.constData());
            return;
        }
        ::usleep(10000);
    }
}

// Why a save may not replace the file the name leads to.
SettingsStore::Refusal refusalOf(const Target &target)
{
    if (target.path.isEmpty())
        return SettingsStore::Refusal::Unreadable;
    if (target.foreign)
        return SettingsStore::Refusal::ForeignLink;
    const auto st = statOf(target.path);
    if (!st)
        return SettingsStore::Refusal::None;
    if (readProtected(*st, target.path))
        return SettingsStore::Refusal::Unreadable;
    return writeProtected(*st, target.path) ? SettingsStore::Refusal::ReadOnly : SettingsStore::Refusal::None;
}

} // namespace

SettingsStore::SettingsStore()
    : m_path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
             + QStringLiteral("/Kordex/Nimbora2.conf"))
{
}

SettingsStore::SettingsStore(const QString &filePath)
    : m_path(filePath)
{
}

QString SettingsStore::filePath() const { return m_path; }

SettingsStore::Problem SettingsStore::problem() const { return m_problem; }

QString SettingsStore::backupPath() const { return m_backupPath; }

SettingsStore::Dropped SettingsStore::lastSaveDropped() const { return m_dropped; }

QString SettingsStore::lastSaveBackupPath() const { return m_droppedBackup; }

std::optional<SettingsStore::Identity> SettingsStore::identityOf(const QString &path)
{
    const auto st = statOf(path);
    if (!st)
        return std::nullopt;
    return Identity{qint64(st->st_dev), qint64(st->st_ino), qint64(st->st_size),
                    qint64(st->st_mtim.tv_sec) * 1000000000 + st->st_mtim.tv_nsec};
}

void SettingsStore::take(QSettings &settings)
{
    m_entries.clear();
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        const QVariant v = settings.value(key);
        m_entries.append({key, v.typeId() == QMetaType::QString ? std::optional(v.toString()) : std::nullopt});
    }
    m_groups = settings.childGroups();
}

bool SettingsStore::open() { return read(true); }

bool SettingsStore::openReadOnly() { return read(false); }

bool SettingsStore::read(bool tidy)
{
    m_entries.clear();
    m_groups.clear();
    m_problem = Problem::None;
    m_backupPath.clear();
    m_damaged.reset();
    m_reported.reset();
    const Target target = resolve(m_path);
    if (target.path.isEmpty()) {
        m_problem = Problem::Unreadable;
        return false;
    }
    if (target.foreign) {
        m_problem = Problem::ForeignLink;
        return false;
    }
    const auto st = statOf(target.path);
    if (!st) {
        if (errno != ENOENT)
            m_problem = Problem::Unreadable;
        return false;
    }
    if (readProtected(*st, target.path)) {
        m_problem = Problem::Unreadable;
        return false;
    }
    const auto identity = identityOf(target.path);
    const auto keepIt = [&] {
        if (!tidy)
            return;
        m_backupPath = keepBeside(target.path);
        if (!m_backupPath.isEmpty())
            m_reported = identity;
    };
    // Decided before reading: QSettings reads a whole file, and parses about
    // a megabyte a second.
    if (st->st_size > MaxKeptBytes) {
        m_problem = Problem::TooLarge;
        keepIt();
        return false;
    }
    QSettings settings(target.path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        m_problem = Problem::Unreadable;
        return false;
    }
    take(settings);
    if (settings.status() == QSettings::FormatError) {
        m_problem = Problem::Damaged;
        m_damaged = identity;
        keepIt();
    }
    return true;
}

bool SettingsStore::exists() const { return QFileInfo::exists(m_path); }

SettingsStore::Refusal SettingsStore::refusal() const { return refusalOf(resolve(m_path)); }

bool SettingsStore::save(const QList<QPair<QString, QString>> &values)
{
    m_dropped = Dropped::None;
    m_droppedBackup.clear();
    const Target target = resolve(m_path);
    if (refusalOf(target) != Refusal::None)
        return false;
    // Another program's QSettings that names the file by a link locks beside
    // the link; QSettings here locks beside the file.
    const QString named = QFileInfo(m_path).absoluteFilePath();
    std::optional<QLockFile> linkLock;
    if (named != target.path) {
        clearAbandonedLock(named);
        linkLock.emplace(named + QStringLiteral(".lock"));
        if (!linkLock->tryLock(LockWaitMs) && linkLock->error() == QLockFile::LockFailedError)
            return false;
    }
    // What must go is kept beside first, and said unless the last open()
    // said it of this very file.
    const auto keepDropped = [&](Dropped what) {
        const auto identity = identityOf(target.path);
        const QString backup = keepBeside(target.path);
        if (backup.isEmpty())
            return false;
        if (!(m_reported && identity == m_reported)) {
            m_dropped = what;
            m_droppedBackup = backup;
        }
        return true;
    };

    const auto old = statOf(target.path);
    // A file too large to read is not handed to QSettings, which would read
    // it all: kept beside, it gives way to a new file.
    if (old && old->st_size > MaxKeptBytes) {
        if (!keepDropped(Dropped::TooLarge))
            return false;
        clearAbandonedLock(target.path);
        QLockFile lock(target.path + QStringLiteral(".lock"));
        if (!lock.tryLock(LockWaitMs) || ::unlink(QFile::encodeName(target.path).constData()) != 0)
            return false;
    }

    clearAbandonedLock(target.path);
    QSettings settings(target.path, QSettings::IniFormat);
    // QSettings finds a section's format errors when it first reads the
    // section's keys.
    settings.allKeys();
    if (settings.status() == QSettings::AccessError)
        return false;
    // QSettings writes again only what it could read of a damaged file.
    // (It answers from memory for a file it read before that looks
    // unchanged, without a status: the last open() knows.)
    if (settings.status() == QSettings::FormatError || (m_damaged && identityOf(target.path) == m_damaged)) {
        if (!keepDropped(Dropped::Damaged))
            return false;
    }
    // Nothing is handed to QSettings before there is room: it would write
    // what it holds when it goes.
    const auto write = [&](bool alone) {
        // What QSettings writes: the other values about as they lie, at
        // most twice as long, and these, each character six bytes at worst.
        const auto before = identityOf(target.path);
        qint64 bound = 4096 + (alone || !before ? 0 : 2 * before->size);
        for (const auto &[name, text] : values)
            bound += 4 * name.size() + 6 * text.size() + 4;
        if (!roomFor(target.path, bound))
            return false;
        if (alone)
            settings.clear();
        for (const auto &[name, text] : values)
            settings.setValue(name, text);
        // QSettings keeps the first error it met: after a format error only
        // a new file tells that the write worked.
        const QSettings::Status status = settings.status();
        settings.sync();
        return status == QSettings::NoError ? settings.status() != QSettings::AccessError
                                            : identityOf(target.path) != before;
    };
    if (!write(false))
        return false;

    // Other programs' values that make the file too large for the next
    // start go to a copy; the file keeps the eleven alone.
    const auto st = statOf(target.path);
    if (st && st->st_size > MaxKeptBytes && settings.allKeys().size() > values.size()) {
        const QString backup = keepBeside(target.path);
        if (!backup.isEmpty()) {
            if (!write(true))
                return false;
            m_dropped = Dropped::Grown;
            m_droppedBackup = backup;
        }
    }
    keepOwner(target.path, old);
    take(settings);
    return true;
}

std::optional<QString> SettingsStore::value(const QString &name) const
{
    const Entry *found = nullptr;
    for (const Entry &entry : m_entries) {
        if (!sameName(entry.name, name))
            continue;
        const bool lower = entry.name == entry.name.toLower();
        const bool foundLower = found && found->name == found->name.toLower();
        if (!found || (lower && !foundLower) || (lower == foundLower && entry.name < found->name))
            found = &entry;
    }
    const auto invalid = [](const QString &stored) {
        return SettingsError(QStringLiteral("Érvénytelen beállítás: %1 (Invalid data type for '%1')").arg(stored));
    };
    if (!found) {
        const auto group = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                        [&](const QString &g) { return sameName(g, name); });
        if (group != m_groups.cend())
            throw invalid(*group);
        return std::nullopt;
    }
    if (!found->text)
        throw invalid(found->name);
    if (found->text->size() > MaxValueLength)
        throw SettingsError(QStringLiteral("Túl hosszú beállítás: %1 = '%2' (%3 karakter, legfeljebb %4 lehet)")
                                .arg(found->name, quotedValue(*found->text))
                                .arg(found->text->size())
                                .arg(MaxValueLength));
    return *found->text;
}

} // namespace nimbora
