// Values of any characters, both ways: written by the store and read by
// QSettings(IniFormat) and by the store, and written by QSettings and read
// by the store. The input's UTF-16 units (lone surrogates, NUL, a
// byte-order mark, quotes, escapes included) are cut at U+FFFF into the
// eleven values and then into names and values of other programs' keys.
#include "fuzz/settingsoracle.h"
#include "fuzz/support.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/storefile.h"

#include <QFile>
#include <QSettings>

using namespace nimbora;

namespace {

QString hexOf(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += QString::number(c.unicode(), 16) + QLatin1Char(' ');
    return out;
}

bool survivesUtf8(const QString &text) { return QString::fromUtf8(text.toUtf8()) == text; }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QStringList pieces = units.split(QChar(0xFFFF));
    const QStringList names = settingsNames();
    QList<QPair<QString, QString>> values;
    for (qsizetype i = 0; i < names.size(); ++i)
        values.append({names.at(i), i < pieces.size() ? pieces.at(i) : QString()});
    // Other programs' keys: a name and a value each; a name the widget owns
    // would be dropped by its save, so it is not one of them here.
    QList<StoreEntry> others;
    for (qsizetype i = names.size(); i + 1 < pieces.size(); i += 2) {
        const QString &key = pieces.at(i);
        if (key.isEmpty() || fuzz::isOwnedKey(key)
            || std::any_of(others.cbegin(), others.cend(), [&](const StoreEntry &e) { return e.key == key; }))
            continue;
        others.append({key, pieces.at(i + 1).split(QChar(0xFFFE))});
    }

    // Written by the store: the store and QSettings read every value back.
    {
        const QByteArray bytes = storeFileText(values, others);
        const QHash<QString, QStringList> read = fuzz::compareWithQSettings(bytes);
        for (const auto &[name, text] : values) {
            if (plainText(read.value(name)) != text)
                fuzz::fail("the store's own value does not read back", name + QLatin1Char(' ') + hexOf(text));
        }
        for (const StoreEntry &entry : others) {
            if (read.value(entry.key) != entry.parts)
                fuzz::fail("another program's value does not read back", hexOf(entry.key));
        }
        const QString path = fuzz::freshSettingsFile(bytes);
        QSettings settings(path, QSettings::IniFormat);
        for (const auto &[name, text] : values) {
            const QVariant v = settings.value(name);
            if (v.typeId() != QMetaType::QString || v.toString() != text)
                fuzz::fail("QSettings reads another text", name + QLatin1Char(' ') + hexOf(text));
        }
        QFile::remove(path);
    }

    // Written by QSettings: the store reads what QSettings reads, and that is
    // the value written wherever QSettings keeps it.
    {
        const QString path = fuzz::freshSettingsPath();
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto &[name, text] : values)
                settings.setValue(name, text);
        }
        const QByteArray bytes = fileBytes(path);
        QFile::remove(path);
        const QHash<QString, QStringList> read = fuzz::compareWithQSettings(bytes);
        // QSettings itself does not read back everything it writes (a
        // byte-order mark after an escape is dropped): where it does, so
        // must the store (that it reads as QSettings does is checked above).
        const QString again = fuzz::freshSettingsFile(bytes);
        QSettings reread(again, QSettings::IniFormat);
        for (const auto &[name, text] : values) {
            const QVariant own = reread.value(name);
            const bool qsettingsKeepsIt = own.typeId() == QMetaType::QString && own.toString() == text;
            if (survivesUtf8(text) && qsettingsKeepsIt && plainText(read.value(name)) != text)
                fuzz::fail("a value QSettings wrote reads otherwise", name + QLatin1Char(' ') + hexOf(text));
        }
        QFile::remove(again);
    }
    return 0;
}
