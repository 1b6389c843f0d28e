#include "settingsstore.h"
#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>

namespace nimbora {

namespace {

constexpr QSettings::Format storeFormat = QSettings::NativeFormat;

#ifndef Q_OS_WIN
enum class ReadResult { Missing, Unreadable, Read };

ReadResult readFile(const QString &path, QByteArray *bytes)
{
    if (!QFileInfo::exists(path))
        return ReadResult::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError ? ReadResult::Read : ReadResult::Unreadable;
}

// QSettings keeps every file it has parsed in a process-wide cache that it
// trusts as long as size and modification time look unchanged, so a store
// replaced twice within one timestamp tick with content of the same length
// would be read stale. Parsing and building therefore happen on private
// copies under fresh names that no cache entry can match.
class Scratch {
public:
    explicit Scratch(const QString &storePath)
        : m_dir(QDir::tempPath() + QStringLiteral("/nimbora-settings-XXXXXX")),
          m_name(QFileInfo(storePath).fileName())
    {
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &prefix = QString()) const { return m_dir.filePath(prefix + m_name); }

    bool write(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    }

    // An empty store leaves QSettings nothing to write, hence no file.
    std::optional<QByteArray> read(const QString &path) const
    {
        QByteArray bytes;
        if (readFile(path, &bytes) == ReadResult::Unreadable)
            return std::nullopt;
        return bytes;
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
};

bool sameContent(const QSettings &a, const QSettings &b)
{
    QStringList keys = a.allKeys();
    QStringList otherKeys = b.allKeys();
    keys.sort();
    otherKeys.sort();
    if (keys != otherKeys)
        return false;
    return std::all_of(keys.cbegin(), keys.cend(),
                       [&](const QString &key) { return a.value(key) == b.value(key); });
}
#endif

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SettingsStore::SettingsStore()
    : m_path(QSettings(storeFormat, QSettings::UserScope, QStringLiteral("Kordex"),
                       QStringLiteral("Nimbora2"))
                 .fileName())
{
}

SettingsStore::SettingsStore(const QString &filePath) : m_path(filePath) {}

QString SettingsStore::filePath() const
{
    return m_path;
}

void SettingsStore::take(const QSettings &settings)
{
    m_entries.clear();
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_entries.append({key, settings.value(key)});
    m_groups = settings.childGroups();
}

#ifdef Q_OS_WIN
// The registry keeps names without regard to case and replaces each value
// on its own, so QSettings is used on it directly.
bool SettingsStore::open()
{
    m_entries.clear();
    m_groups.clear();
    QSettings settings(m_path, storeFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    take(settings);
    return !m_entries.isEmpty() || !m_groups.isEmpty();
}

bool SettingsStore::exists() const
{
    QSettings settings(m_path, storeFormat);
    return !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
}

bool SettingsStore::save(const QList<QPair<QString, QString>> &values)
{
    QSettings settings(m_path, storeFormat);
    for (const auto &[name, text] : values)
        settings.setValue(name, text);
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        return false;
    take(settings);
    return true;
}
#else
bool SettingsStore::open()
{
    m_entries.clear();
    m_groups.clear();
    QByteArray bytes;
    if (readFile(m_path, &bytes) != ReadResult::Read)
        return false;
    Scratch scratch(m_path);
    if (!scratch.isValid() || !scratch.write(scratch.path(), bytes))
        return false;
    QSettings settings(scratch.path(), storeFormat);
    // A format error still leaves what could be parsed, as QSettings itself
    // does for the user's own file.
    if (settings.status() == QSettings::AccessError)
        return false;
    take(settings);
    return true;
}

bool SettingsStore::exists() const
{
    return QFileInfo::exists(m_path);
}

bool SettingsStore::save(const QList<QPair<QString, QString>> &values)
{
    QByteArray old;
    const ReadResult read = readFile(m_path, &old);
    // Values of other names live in the old file; overwriting one that cannot
    // be read would lose them.
    if (read == ReadResult::Unreadable)
        return false;
    Scratch scratch(m_path);
    if (!scratch.isValid() || (read == ReadResult::Read && !scratch.write(scratch.path(), old)))
        return false;

    QSettings settings(scratch.path(), storeFormat);
    // As in open(), a format error keeps what could be parsed; QSettings
    // then keeps that first status and would hide a later write error, which
    // the check of the content below still catches.
    if (settings.status() == QSettings::AccessError)
        return false;
    for (const auto &[name, text] : values) {
        // A spelling left behind would be a second value under the same
        // name, and a later load might pick the old one.
        const QStringList keys = settings.childKeys();
        for (const QString &key : keys) {
            if (key != name && sameName(key, name))
                settings.remove(key);
        }
        settings.setValue(name, text);
    }
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        return false;
    // QSettings writes through QSaveFile, whose commit() does not notice a
    // failed final flush (a full disk) and reports success for a short file
    // (QTBUG-75077). The content is therefore parsed once more and must give
    // back exactly what was set before it may replace the store.
    const std::optional<QByteArray> content = scratch.read(scratch.path());
    if (!content)
        return false;
    const QString checkPath = scratch.path(QStringLiteral("check-"));
    if (!scratch.write(checkPath, *content))
        return false;
    if (!sameContent(settings, QSettings(checkPath, storeFormat)))
        return false;

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // QSaveFile writes aside, syncs to disk and renames over the old file
    // only in commit(); the explicit flush makes a write failure visible
    // while the old file can still be kept.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(*content) != content->size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    take(settings);
    return true;
}
#endif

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
        return SettingsError(QStringLiteral("Érvénytelen beállítás: %1 (Invalid data type for '%1')")
                                 .arg(stored));
    };
    if (!found) {
        const auto group = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                        [&](const QString &g) { return sameName(g, name); });
        if (group != m_groups.cend())
            throw invalid(*group);
        return std::nullopt;
    }
    if (found->value.typeId() != QMetaType::QString)
        throw invalid(found->name);
    return found->value.toString();
}

} // namespace nimbora
