// A start's load and save of the settings file, as the widget runs them,
// against QSettings(IniFormat) reading the file before and after: every key
// the widget does not own reads the same, the eleven read as saved, and a
// file whose other keys a save cannot carry is kept beside first.
#include "fuzz/settingsoracle.h"
#include "fuzz/support.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/storefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace nimbora;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What QSettings reads for the keys the widget does not own.
QHash<QString, fuzz::OracleValue> foreignKeys(const QByteArray &bytes)
{
    QHash<QString, QStringList> raw;
    for (const StoreEntry &entry : readStoreText(bytes).entries)
        raw.insert(entry.key, entry.parts);
    const QString path = fuzz::freshSettingsFile(bytes);
    QHash<QString, fuzz::OracleValue> result;
    {
        QSettings settings(path, QSettings::IniFormat);
        result = fuzz::oracleRead(settings, raw);
    }
    QFile::remove(path);
    for (auto it = result.begin(); it != result.end();) {
        if (fuzz::isOwnedKey(it.key()))
            it = result.erase(it);
        else
            ++it;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray before = fuzz::bytesOf(data, size);
    const QHash<QString, fuzz::OracleValue> foreignBefore = foreignKeys(before);

    const QString path = fuzz::freshSettingsFile(before);
    SettingsStore store(path);
    const LoadedSettings loaded = loadSettings(store);
    SavedSettings saved;
    saved.windowLeft = loaded.windowLeft.value_or(0);
    saved.windowTop = loaded.windowTop.value_or(0);
    saved.transparency = loaded.transparency;
    saved.varos = loaded.varos;
    saved.startCount = nextStartCount(loaded.startCount);
    saved.theme = repairTheme(loaded.theme);
    saved.favorites = loaded.favorites;
    saved.napHoldShown = loaded.napHold == NapHoldMenu::Show;
    const bool written = saveSettings(store, saved);
    const QByteArray after = fileBytes(path);
    if (!written) {
        if (after != before)
            fuzz::fail("a save that failed changed the file");
    } else {
        if (after.size() > SettingsStore::MaxKeptBytes && !foreignBefore.isEmpty())
            fuzz::fail("a save wrote other programs' keys past the size the next start keeps");
        const QHash<QString, fuzz::OracleValue> foreignAfter = foreignKeys(after);
        if (foreignAfter != foreignBefore) {
            // Allowed only where the file is too large to carry them on, and
            // then only with the old file kept beside.
            bool kept = false;
            const QDir folder = QFileInfo(path).absoluteDir();
            for (const QString &name :
                 folder.entryList({QFileInfo(path).fileName() + QStringLiteral(".bak*")}, QDir::Files))
                kept = kept || fileBytes(folder.filePath(name)) == before;
            if (!foreignAfter.isEmpty() || !kept)
                fuzz::fail("a load and a save changed what QSettings reads for another program's key");
        }
        QSettings settings(fuzz::freshSettingsFile(after), QSettings::IniFormat);
        const QStringList names = settingsNames();
        const QStringList texts = {QString::number(saved.windowLeft),
                                   QString::number(saved.windowTop),
                                   QString::number(saved.transparency),
                                   saved.varos,
                                   QString::number(saved.startCount),
                                   QString::number(saved.theme),
                                   saved.favorites[0],
                                   saved.favorites[1],
                                   saved.favorites[2],
                                   saved.favorites[3],
                                   napHoldMenuText(saved.napHoldShown)};
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QVariant v = settings.value(names.at(i));
            if (v.typeId() != QMetaType::QString || v.toString() != texts.at(i))
                fuzz::fail("QSettings reads another value than saved", names.at(i));
        }
        QFile::remove(settings.fileName());
    }
    QDir folder = QFileInfo(path).absoluteDir();
    for (const QString &name : folder.entryList({QFileInfo(path).fileName() + QStringLiteral("*")}, QDir::Files))
        folder.remove(name);
    return 0;
}
