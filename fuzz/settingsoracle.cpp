/*
 * Reads one settings file both with the store's own reader and with QSettings(IniFormat), and
 * stops the fuzz run on any disagreement. compareWithQSettings reads the bytes with readStoreText
 * twice (every key, then the eleven names only). It then gives them to QSettings through
 * oracleRead, and finally opens a SettingsStore on the bytes and asks it for each of the eleven
 * names. Every reading gets its own file from freshSettingsPath, whose folder and counter are
 * shared by the whole process. The raw parts the store read are returned so callers can check
 * values further.
 */
#include "fuzz/settingsoracle.h"
#include "common/errors.h"
#include "fuzz/support.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/storefile.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace nimbora::fuzz {

QString freshSettingsPath()
{
    // Both statics live for the whole process. The counter is raised before use, so the names run
    // s1.conf, s2.conf and on, and none repeats.
    static QTemporaryDir dir;
    static quint64 counter = 0;
    return dir.filePath(QStringLiteral("s%1.conf").arg(++counter));
}

QString freshSettingsFile(const QByteArray &bytes)
{
    const QString path = freshSettingsPath();
    QFile file(path);
    // A failed open or a short write aborts the process.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

bool isAskable(const QString &key)
{
    // For example "a/b" is askable, while "/a", "a/" and "a//b" are not.
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
        && !key.contains(QLatin1String("//"));
}

bool isStreamForm(const QString &text)
{
    // Both the prefix and a closing parenthesis are needed: "@Variant(x" without a closing
    // parenthesis counts as plain text here.
    return (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime(")))
        && text.endsWith(QLatin1Char(')'));
}

QHash<QString, OracleValue> oracleRead(QSettings &settings, const QHash<QString, QStringList> &rawParts)
{
    QHash<QString, OracleValue> result;
    for (const QString &key : settings.allKeys()) {
        OracleValue v;
        const QStringList parts = rawParts.value(key);
        // One stream part is enough to skip the whole key, as for a list whose second item is a
        // @DateTime form. A key the store did not read has no parts and is recorded as present
        // only.
        const bool stream = std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) { return isStreamForm(p); });
        if (isAskable(key) && !stream && !parts.isEmpty()) {
            v.compared = true;
            v.value = settings.value(key);
        }
        result.insert(key, v);
    }
    return result;
}

namespace {

QString hexOf(const QString &text) { return QString::fromLatin1(text.toUtf8().toHex(' ')); }

QString describe(const QStringList &parts)
{
    QStringList hex;
    for (const QString &p : parts)
        hex.append(hexOf(p));
    return QLatin1Char('[') + hex.join(QLatin1String(" | ")) + QLatin1Char(']');
}

// Owned names match in any letter case, so "VAROS" and "varos" are the same name.
bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The widget's lookup of one of its names among the keys QSettings read:
// the all-lowercase spelling first, else the first by character code.
std::optional<QString> spellingOf(const QString &name, const QStringList &keys)
{
    std::optional<QString> found;
    for (const QString &key : keys) {
        if (key.contains(QLatin1Char('/')) || !sameName(key, name))
            continue;
        const bool lower = key == key.toLower();
        const bool foundLower = found && *found == found->toLower();
        // For keys "VAROS", "Varos" and "varos", the lowercase "varos" wins. Without it, "VAROS"
        // beats "Varos" because 'A' sorts before 'a'. Keys holding a slash never match.
        if (!found || (lower && !foundLower) || (lower == foundLower && key < *found))
            found = key;
    }
    return found;
}

} // namespace

bool isOwnedKey(const QString &key)
{
    // Built once on first call. A key with a slash is never owned, so "varos/x" is treated as
    // another program's key.
    static const QStringList names = settingsNames();
    return !key.contains(QLatin1Char('/'))
        && std::any_of(names.cbegin(), names.cend(), [&](const QString &n) { return sameName(n, key); });
}

QHash<QString, QStringList> compareWithQSettings(const QByteArray &bytes)
{
    const StoreText text = readStoreText(bytes);
    QHash<QString, QStringList> raw;
    for (const StoreEntry &entry : text.entries) {
        // Each key must appear once in the store's reading and carry at least one part.
        if (raw.contains(entry.key))
            fail("the store read a key twice", hexOf(entry.key));
        if (entry.parts.isEmpty())
            fail("a key without a value", hexOf(entry.key));
        raw.insert(entry.key, entry.parts);
    }

    // The reading of the eleven values alone, as for a large file.
    static const QStringList names = settingsNames();
    // Reading only the owned names must give the owned entries of the full reading, in the same
    // order, with the same parts, and nothing more.
    const StoreText ours = readStoreText(bytes, &names);
    qsizetype next = 0;
    for (const StoreEntry &entry : text.entries) {
        if (!isOwnedKey(entry.key))
            continue;
        if (next >= ours.entries.size() || ours.entries.at(next).key != entry.key
            || ours.entries.at(next).parts != entry.parts)
            fail("reading only the eleven names gives another value", hexOf(entry.key));
        ++next;
    }
    if (next != ours.entries.size())
        fail("reading only the eleven names gives more keys");

    const QString path = freshSettingsFile(bytes);
    QStringList keys;
    {
        QSettings settings(path, QSettings::IniFormat);
        const QHash<QString, OracleValue> oracle = oracleRead(settings, raw);
        // QSettings reads the sections when asked for keys, and only then
        // knows its format errors. It calls a byte-order mark alone on the
        // line before a section line one, which the store does not: the
        // file without the mark tells.
        bool formatError = settings.status() == QSettings::FormatError;
        if (formatError && !text.damaged && bytes.startsWith("\xEF\xBB\xBF")) {
            // Drops the three leading bytes and judges the rest on its own.
            const QString unmarked = freshSettingsFile(bytes.sliced(3));
            QSettings plain(unmarked, QSettings::IniFormat);
            // Called only so that QSettings parses the file and sets its status.
            plain.allKeys();
            formatError = plain.status() == QSettings::FormatError;
            QFile::remove(unmarked);
        }
        if (formatError != text.damaged)
            fail("the format error differs",
                 text.damaged ? QStringLiteral("store: damaged") : QStringLiteral("QSettings: error"));
        keys = oracle.keys();
        // Equal sizes, together with the loop below finding every QSettings key among the store's,
        // mean the two key sets are the same.
        if (oracle.size() != raw.size()) {
            QStringList mine = raw.keys(), theirs = keys;
            mine.sort();
            theirs.sort();
            fail("the keys differ",
                 QStringLiteral("store ") + describe(mine) + QStringLiteral(" QSettings ") + describe(theirs));
        }
        for (auto it = oracle.cbegin(); it != oracle.cend(); ++it) {
            if (!raw.contains(it.key()))
                fail("QSettings reads a key the store does not", hexOf(it.key()));
            if (!it->compared)
                continue;
            const QStringList &parts = raw[it.key()];
            const QVariant &value = it->value;
            // Three cases: a single plain text must come back as that QString; several parts with
            // no '@' must come back as that QStringList; anything else the store refuses, so
            // QSettings must not read it as a QString.
            const std::optional<QString> plain = plainText(parts);
            const bool anyAt = std::any_of(parts.cbegin(), parts.cend(),
                                           [](const QString &p) { return p.startsWith(QLatin1Char('@')); });
            if (plain) {
                if (value.typeId() != QMetaType::QString || value.toString() != *plain)
                    fail("a text differs", hexOf(it.key()) + QStringLiteral(": store ") + hexOf(*plain)
                                               + QStringLiteral(" QSettings ") + QString::fromLatin1(value.typeName())
                                               + QLatin1Char(' ') + hexOf(value.toString()));
            } else if (parts.size() > 1 && !anyAt) {
                if (value.typeId() != QMetaType::QStringList || value.toStringList() != parts)
                    fail("a list differs", hexOf(it.key()) + QLatin1Char(' ') + describe(parts));
            } else if (value.typeId() == QMetaType::QString) {
                fail("the store refuses what QSettings reads as text",
                     hexOf(it.key()) + QLatin1Char(' ') + describe(parts));
            }
        }
    }
    QFile::remove(path);

    // The eleven as the widget asks for them.
    const QString storePath = freshSettingsFile(bytes);
    SettingsStore store(storePath);
    // The bytes already parsed above, so a store that cannot open them is a failure.
    const bool opened = store.open();
    if (!opened)
        fail("the store did not open a file it can read");
    for (const QString &name : names) {
        const std::optional<QString> spelling = spellingOf(name, keys);
        std::optional<QString> expected;
        bool refused = false;
        // With a spelling, the store must give its plain text, or refuse when plainText has none.
        // With none, a key like "varos/x", whose part before its first slash is the name, must
        // make the store refuse. A slash at position 0 does not count.
        if (spelling) {
            expected = plainText(raw.value(*spelling));
            refused = !expected;
        } else {
            refused = std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) {
                const qsizetype slash = k.indexOf(QLatin1Char('/'));
                return slash > 0 && sameName(k.first(slash), name);
            });
        }
        // An Error thrown by value() is how the store refuses.
        try {
            const std::optional<QString> got = store.value(name);
            if (refused)
                fail("the store gives a value it should refuse", name);
            if (got != expected)
                fail("one of the eleven differs",
                     name + QLatin1Char(' ') + hexOf(got.value_or(QStringLiteral("<none>"))));
        } catch (const Error &) {
            if (!refused)
                fail("the store refuses one of the eleven", name);
        }
    }
    // Removes the store's file and every file beside it whose name starts with that file's name.
    QDir folder = QFileInfo(storePath).absoluteDir();
    for (const QString &name : folder.entryList({QFileInfo(storePath).fileName() + QStringLiteral("*")}, QDir::Files))
        folder.remove(name);
    // Raw parts by key, as the store's full reading found them, with no duplicates and none empty.
    return raw;
}

} // namespace nimbora::fuzz
