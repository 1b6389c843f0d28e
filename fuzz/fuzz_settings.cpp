// The settings file: its reading (as text and through the store), the
// writing of one value read back, and the load's conversion and repair
// rules on whatever it gives.
#include "common/errors.h"
#include "fuzz/support.h"
#include "settings/settingsstore.h"
#include "settings/storefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

using namespace nimbora;

namespace {

bool survivesUtf8(const QString &text)
{
    return QString::fromUtf8(text.toUtf8()) == text;
}

int intAt(const QByteArray &bytes, qsizetype at)
{
    int value = 0;
    if (at + qsizetype(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

void checkRules(const QByteArray &bytes)
{
    const int left = intAt(bytes, 0), width = intAt(bytes, 4), desktop = intAt(bytes, 8);
    const int top = intAt(bytes, 12), height = intAt(bytes, 16), workArea = intAt(bytes, 20);
    // The window is never larger than the screen in use; the values that
    // come from the file are free.
    const int w = qBound(0, width, 10000), dw = qBound(w, desktop, 100000);
    const int h = qBound(0, height, 10000), wa = qBound(h, workArea, 100000);
    const int l = repairLeft(left, w, dw);
    if (l < 0 || l + w > dw)
        fuzz::fail("repairLeft left the window off the desktop");
    const int t = repairTop(top, h, wa);
    if (t < 0 || t + h > wa)
        fuzz::fail("repairTop left the window off the work area");
    const int theme = repairTheme(intAt(bytes, 24));
    if (theme != 1 && theme != 2)
        fuzz::fail("repairTheme gave another theme");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const StoreText text = readStoreText(bytes);
    for (const StoreLine &line : text.lines) {
        // The store writes only its own names, never one holding "/" (a
        // group, which reads back as a backslash escape).
        if (!line.text || line.key.contains(QLatin1Char('/')) || !survivesUtf8(line.key)
            || !survivesUtf8(*line.text))
            continue;
        const StoreText back = readStoreText(storeLineText(line.key, *line.text));
        if (back.damaged || back.lines.size() != 1 || back.lines.at(0).key != line.key
            || back.lines.at(0).text != line.text)
            fuzz::fail("a written value does not read back",
                       QString::fromLatin1(storeLineText(line.key, *line.text).toHex(' ')) + QStringLiteral(" from ")
                           + QString::fromLatin1(line.text->toUtf8().toHex(' ')) + QStringLiteral(" read as ")
                           + (back.lines.isEmpty() || !back.lines.at(0).text
                                  ? QStringLiteral("nothing")
                                  : QString::fromLatin1(back.lines.at(0).text->toUtf8().toHex(' '))));
    }

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nimbora2.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            fuzz::fail("cannot write the scratch file");
    }
    SettingsStore store(path);
    store.open();
    for (const char *name : settingsLoadOrder) {
        try {
            if (const auto value = store.value(QString::fromLatin1(name)))
                (void)storedInt(QString::fromLatin1(name), *value);
        } catch (const Error &) {
            // Reported by the load, value by value.
        }
    }
    // Backups of damaged files pile up here otherwise.
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("*.bak*")}, QDir::Files))
        QFile::remove(dir.filePath(name));
    checkRules(bytes);
    return 0;
}
