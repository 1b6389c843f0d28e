#include "settingsstore.h"
#include "settings.h"
#include "common/errors.h"
#include "settings/storefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbora {

namespace {

// A save writes its new content under this suffix (and six random
// characters) beside the store; a kill can leave one behind.
const QString SavingSuffix = QStringLiteral(".saving-");

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The file the store's name leads to, through a whole chain of symbolic
// links (a relative one from the folder of its link), also when that file
// does not exist yet. Empty when the chain loops or is too long.
QString finalTarget(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops <= 40; ++hops) {
        const QByteArray encoded = QFile::encodeName(current);
        struct stat st { };
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(encoded.constData(), buffer, sizeof buffer);
        if (n <= 0 || size_t(n) >= sizeof buffer)
            return QString();
        const QString target = QFile::decodeName(QByteArray(buffer, n));
        current = QDir::isAbsolutePath(target) ? QDir::cleanPath(target)
                                               : QDir::cleanPath(QFileInfo(current).absolutePath() + u'/' + target);
    }
    return QString();
}

enum class ReadResult { Missing, Unreadable, TooLarge, Read };

// Whether the user keeps this file from being read: mode bits without any
// read permission count also for a user whom they would not stop.
bool readProtected(const struct stat &st, const QByteArray &encoded)
{
    return !S_ISREG(st.st_mode) || (st.st_mode & 0444) == 0 || ::access(encoded.constData(), R_OK) != 0;
}

bool writeProtected(const struct stat &st, const QByteArray &encoded)
{
    return (st.st_mode & 0222) == 0 || ::access(encoded.constData(), W_OK) != 0;
}

// Reads at most limit bytes; a larger file gives TooLarge and no bytes,
// judged by its size before any byte is read (and once more after, in
// case it grew meanwhile).
ReadResult readFile(const QString &path, qint64 limit, QByteArray *bytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st { };
    if (::stat(encoded.constData(), &st) != 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    if (readProtected(st, encoded))
        return ReadResult::Unreadable;
    if (st.st_size > limit)
        return ReadResult::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    if (bytes->size() > limit) {
        bytes->clear();
        return ReadResult::TooLarge;
    }
    return ReadResult::Read;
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

// Reads the written file back: a short write that the calls above did not
// notice (a full disk can do that) must not replace the store.
bool readsBackAs(int fd, const QByteArray &bytes)
{
    QByteArray back(bytes.size() + 1, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < back.size()) {
        const ssize_t n = ::pread(fd, back.data() + done, size_t(back.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    return done == bytes.size() && QByteArrayView(back).first(done) == QByteArrayView(bytes);
}

// Writes the content beside target and renames it over target.
bool replaceFile(const QString &target, const QByteArray &content)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QByteArray pattern = QFile::encodeName(info.absoluteFilePath() + SavingSuffix + QStringLiteral("XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The file keeps the access rights it had; a new one is readable by all,
    // as QSettings made it.
    struct stat old { };
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && ::fsync(fd) == 0 && readsBackAs(fd, content);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(pattern.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        ::unlink(pattern.constData());
        return false;
    }
    // The directory is not synced: a crash before the rename reaches the
    // disk leaves the old file, which is allowed, and a sync of the
    // directory costs more than the rest of the save together.
    return true;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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
// the same file where the file system allows one, else a copy. Empty when
// neither works.
QString keepBeside(const QString &target)
{
    for (int n = 0; n < 100; ++n) {
        const QString candidate = target + (n == 0 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n));
        if (sameFile(candidate, target))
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

bool isOwnName(const QString &key, const QList<QPair<QString, QString>> &values)
{
    return std::any_of(values.cbegin(), values.cend(), [&](const auto &v) { return sameName(v.first, key); });
}

// The name a save gives its new content: the prefix in any letter case,
// then six characters, as the wildcard "<prefix>??????" of a directory
// listing matches it. Matched by hand: a name filter compiles a regular
// expression (and maps PCRE and its JIT) at every start for one fixed
// pattern.
bool isLeftOverName(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QStringView rest = QStringView(name).sliced(prefix.size());
    qsizetype characters = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i].isHighSurrogate() && i + 1 < rest.size() && rest[i + 1].isLowSurrogate())
            ++i;
        ++characters;
    }
    return characters == 6;
}

// What a save killed half-way left beside the store.
void removeLeftOvers(const QString &target)
{
    const QFileInfo info(target);
    QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + SavingSuffix;
    QStringList names;
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System); it.hasNext();) {
        it.next();
        if (isLeftOverName(it.fileName(), prefix))
            names.append(it.fileName());
    }
    for (const QString &name : std::as_const(names))
        dir.remove(name);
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

void SettingsStore::take(const QList<StoreEntry> &entries)
{
    m_entries.clear();
    m_groups.clear();
    for (const StoreEntry &entry : entries) {
        const qsizetype slash = entry.key.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            m_entries.append({entry.key, plainText(entry.parts)});
        } else if (!m_groups.contains(entry.key.first(slash))) {
            m_groups.append(entry.key.first(slash));
        }
    }
}

bool SettingsStore::open() { return read(true); }

bool SettingsStore::openReadOnly() { return read(false); }

bool SettingsStore::read(bool tidy)
{
    m_entries.clear();
    m_groups.clear();
    m_problem = Problem::None;
    m_backupPath.clear();
    const QString target = finalTarget(m_path);
    if (target.isEmpty()) {
        m_problem = Problem::Unreadable;
        return false;
    }
    if (tidy)
        removeLeftOvers(target);

    QByteArray bytes;
    switch (readFile(target, MaxKeptBytes, &bytes)) {
    case ReadResult::Missing: return false;
    case ReadResult::Unreadable: m_problem = Problem::Unreadable; return false;
    case ReadResult::TooLarge: {
        m_problem = Problem::TooLarge;
        if (tidy)
            m_backupPath = keepBeside(target);
        // Of a large file only what the widget asks for is read, and only
        // up to a size that costs little time.
        if (readFile(target, MaxReadBytes, &bytes) != ReadResult::Read)
            return false;
        static const QStringList ours = settingsNames();
        take(readStoreText(bytes, &ours).entries);
        return true;
    }
    case ReadResult::Read: break;
    }
    const StoreText text = readStoreText(bytes);
    take(text.entries);
    if (text.damaged) {
        m_problem = Problem::Damaged;
        if (tidy)
            m_backupPath = keepBeside(target);
    }
    return true;
}

bool SettingsStore::exists() const { return QFileInfo::exists(m_path); }

SettingsStore::Refusal SettingsStore::refusal() const
{
    const QString target = finalTarget(m_path);
    if (target.isEmpty())
        return Refusal::Unreadable;
    const QByteArray encoded = QFile::encodeName(target);
    struct stat st { };
    if (::stat(encoded.constData(), &st) != 0)
        return Refusal::None;
    if (readProtected(st, encoded))
        return Refusal::Unreadable;
    return writeProtected(st, encoded) ? Refusal::ReadOnly : Refusal::None;
}

bool SettingsStore::save(const QList<QPair<QString, QString>> &values)
{
    const QString target = finalTarget(m_path);
    if (target.isEmpty() || refusal() != Refusal::None)
        return false;
    QByteArray old;
    const ReadResult read = readFile(target, MaxKeptBytes, &old);
    // Values of other names live in the old file; overwriting one that cannot
    // be read would lose them.
    if (read == ReadResult::Unreadable)
        return false;
    StoreText text;
    if (read == ReadResult::Read)
        text = readStoreText(old);
    QList<StoreEntry> others;
    for (const StoreEntry &entry : std::as_const(text.entries)) {
        if (entry.key.contains(QLatin1Char('/')) || !isOwnName(entry.key, values))
            others.append(entry);
    }
    QByteArray content = storeFileText(values, others);
    bool dropping = read == ReadResult::TooLarge || text.damaged || text.dropsContent;
    if (content.size() > MaxKeptBytes && !others.isEmpty()) {
        // The saves would grow a file past what the next start accepts.
        content = storeFileText(values, {});
        dropping = true;
    }
    if (dropping && !(m_backupPath.size() && sameFile(m_backupPath, target)) && keepBeside(target).isEmpty())
        return false;
    if (!replaceFile(target, content))
        return false;

    // Answer from what was written.
    take(readStoreText(content).entries);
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
    return *found->text;
}

} // namespace nimbora
