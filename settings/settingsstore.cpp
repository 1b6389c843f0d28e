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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbora {

namespace {

// A save writes its new content under this suffix (and six random
// characters) beside the store; a kill can leave one behind.
const QString SavingSuffix = QStringLiteral(".saving-");

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isOurName(const QString &name)
{
    static const QStringList ours = settingsNames();
    return std::any_of(ours.cbegin(), ours.cend(), [&](const QString &our) { return sameName(name, our); });
}

QString fullKey(const StoreLine &line)
{
    return line.section.isEmpty() ? line.key : line.section + QLatin1Char('/') + line.key;
}

// The file the store's name leads to: a store kept as a symbolic link (to a
// dotfiles folder, say) is replaced where the link points.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

enum class ReadResult { Missing, Unreadable, TooLarge, Read };

// Reads at most limit bytes; a larger file gives TooLarge and no bytes.
ReadResult readFile(const QString &path, qint64 limit, QByteArray *bytes)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    // Judged by its size before any byte is read, and once more after, in
    // case it grew meanwhile.
    if (file.size() > limit)
        return ReadResult::TooLarge;
    *bytes = file.readAll();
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

// Keeps the file as it is under a free name beside it: a second name for
// the same file where the file system allows one, else a copy. Empty when
// neither works.
QString keepBeside(const QString &path)
{
    const QString target = targetOf(path);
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
    return QString();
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
void removeLeftOvers(const QString &path)
{
    const QFileInfo info(targetOf(path));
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

bool SettingsStore::open()
{
    m_entries.clear();
    m_groups.clear();
    m_problem = Problem::None;
    m_backupPath.clear();
    removeLeftOvers(m_path);

    QByteArray bytes;
    const ReadResult read = readFile(m_path, MaxReadBytes, &bytes);
    if (read == ReadResult::Missing || read == ReadResult::Unreadable)
        return false;
    if (read == ReadResult::TooLarge) {
        m_problem = Problem::TooLarge;
        m_backupPath = keepBeside(m_path);
        return false;
    }
    const StoreText text = readStoreText(bytes);
    const bool tooLarge = bytes.size() > MaxKeptBytes;
    for (const StoreLine &line : text.lines) {
        const QString key = fullKey(line);
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString name = slash < 0 ? key : key.left(slash);
        // Of a large file only what the widget asks for is kept in memory.
        if (tooLarge && !isOurName(name))
            continue;
        if (slash >= 0) {
            if (!m_groups.contains(name))
                m_groups.append(name);
            continue;
        }
        // A later line of the same name replaces an earlier one.
        const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const Entry &e) { return e.name == name; });
        if (same != m_entries.end())
            same->text = line.text;
        else
            m_entries.append({name, line.text});
    }
    if (text.damaged || tooLarge) {
        m_problem = text.damaged ? Problem::Damaged : Problem::TooLarge;
        m_backupPath = keepBeside(m_path);
    }
    return true;
}

bool SettingsStore::exists() const { return QFileInfo::exists(m_path); }

bool SettingsStore::save(const QList<QPair<QString, QString>> &values)
{
    QByteArray old;
    const ReadResult read = readFile(m_path, MaxKeptBytes, &old);
    // Values of other names live in the old file; overwriting one that cannot
    // be read would lose them.
    if (read == ReadResult::Unreadable)
        return false;
    StoreText text;
    if (read == ReadResult::Read)
        text = readStoreText(old);
    // A damaged or too large file is kept beside before it is replaced,
    // unless open() kept it already; its other values are not carried on.
    const bool replaceWhole = read == ReadResult::TooLarge || text.damaged;
    if (replaceWhole && !(m_backupPath.size() && sameFile(m_backupPath, targetOf(m_path))))
        keepBeside(m_path);

    QByteArray content = "[General]\n";
    for (const auto &[name, value] : values)
        content += storeLineText(name, value) + '\n';
    if (!replaceWhole) {
        const auto given = [&](const QString &key) {
            return std::any_of(values.cbegin(), values.cend(), [&](const auto &v) { return sameName(v.first, key); });
        };
        for (const StoreLine &line : text.lines) {
            if (line.section.isEmpty() && !given(line.key))
                content += line.raw + '\n';
        }
        for (const StoreSection &section : text.sections) {
            content += '\n' + section.rawHead + '\n';
            for (const StoreLine &line : text.lines) {
                if (line.section == section.name)
                    content += line.raw + '\n';
            }
        }
    }
    if (!replaceFile(targetOf(m_path), content))
        return false;

    // Answer from what was written.
    m_entries.clear();
    m_groups.clear();
    const StoreText written = readStoreText(content);
    for (const StoreLine &line : written.lines) {
        const QString key = fullKey(line);
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            if (!m_groups.contains(key.left(slash)))
                m_groups.append(key.left(slash));
        } else {
            m_entries.append({key, line.text});
        }
    }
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
