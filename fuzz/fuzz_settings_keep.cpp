// A start's load and save of the settings file, as the widget runs them,
// against QSettings(IniFormat) making the same save on its own: the file
// the store writes is the one QSettings writes, byte for byte, so every
// key the widget does not own reads as QSettings keeps it. Where the store
// leaves other programs' values out (they would make the file too large),
// the copy beside holds what QSettings wrote and the file the eleven alone;
// a damaged file is kept beside before it is written anew; a save that
// fails changes nothing.
#include "fuzz/support.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace nimbora;

namespace {

// The eleven texts the save wrote, in save order.
QStringList savedTexts(const SavedSettings &saved)
{
    return {QString::number(saved.windowLeft),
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
}

// What QSettings alone writes when it saves the eleven into a file holding
// these bytes (or into no file).
QByteArray plainSave(const fuzz::ScratchFolder &folder, const QString &name, const std::optional<QByteArray> &bytes,
                     const QStringList &texts)
{
    const QString path = bytes ? folder.write(name, *bytes) : folder.filePath(name);
    {
        QSettings settings(path, QSettings::IniFormat);
        const QStringList names = settingsNames();
        for (qsizetype i = 0; i < names.size(); ++i)
            settings.setValue(names.at(i), texts.at(i));
    }
    return fuzz::readBytes(path);
}

bool keptBeside(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".bak*")}, QDir::Files)) {
        if (fuzz::readBytes(folder.filePath(name)) == bytes)
            return true;
    }
    return false;
}

bool damaged(const fuzz::ScratchFolder &folder, const QByteArray &bytes)
{
    QSettings settings(folder.write(QStringLiteral("judged.conf"), bytes), QSettings::IniFormat);
    return settings.status() == QSettings::FormatError;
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
    const fuzz::ScratchFolder folder;
    const QString path = folder.write(QStringLiteral("Nimbora2.conf"), before);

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
    const QByteArray after = fuzz::readBytes(path);
    if (!written) {
        if (after != before)
            fuzz::fail("a save that failed changed the file");
        return 0;
    }
    if (damaged(folder, before) && !keptBeside(path, before))
        fuzz::fail("a damaged file was written anew without a copy beside");

    const QStringList texts = savedTexts(saved);
    const QByteArray plain = plainSave(folder, QStringLiteral("plain.conf"), before, texts);
    if (store.lastSaveDropped() == SettingsStore::Dropped::Grown) {
        if (!keptBeside(path, plain))
            fuzz::fail("other programs' values left the file without a copy of them beside");
        if (after != plainSave(folder, QStringLiteral("alone.conf"), std::nullopt, texts))
            fuzz::fail("the file that gave way is not the eleven alone");
    } else if (after != plain) {
        fuzz::fail("the store wrote another file than QSettings would", QString::fromLatin1(after.toHex(' '))
                                                                            + QStringLiteral(" / ")
                                                                            + QString::fromLatin1(plain.toHex(' ')));
    }
    if (after.size() > SettingsStore::MaxKeptBytes)
        fuzz::fail("a save left a file the next start does not read");

    // The widget finds what it saved.
    SettingsStore reader(folder.write(QStringLiteral("again.conf"), after));
    const QStringList names = settingsNames();
    if (!reader.open())
        fuzz::fail("the saved file does not open");
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A text that UTF-8 cannot carry (half of a character beyond the
        // basic plane, from an escape in the file) comes back replaced.
        const QString &text = texts.at(i);
        if (QString::fromUtf8(text.toUtf8()) == text && reader.value(names.at(i)) != text)
            fuzz::fail("a saved value reads back otherwise", names.at(i));
    }
    return 0;
}
