#include "settings.h"
#include "settingsstore.h"

#include "common/errors.h"

#include <QList>
#include <QPair>

namespace nimbora {

namespace {

// Plain character arrays: the names are also used while other files'
// static objects are being built.
constexpr QLatin1StringView Varos("varos");
constexpr QLatin1StringView WindowLeft("window_left");
constexpr QLatin1StringView WindowTop("window_top");
constexpr QLatin1StringView StartCount("startcount");
constexpr QLatin1StringView Transparency("transparency");
constexpr QLatin1StringView Theme("theme");
constexpr QLatin1StringView NapHold("napholdmenu");

QString favoriteName(int k) { return QStringLiteral("favorite%1").arg(k); }

} // namespace

LoadedSettings loadSettings(SettingsStore &store)
{
    LoadedSettings s;
    const bool opened = store.open();
    if (store.problem() != SettingsStore::Problem::None) {
        // Said once, at the load: the next save replaces the file.
        QString message = store.problem() == SettingsStore::Problem::TooLarge
                            ? QStringLiteral("A beállítások fájlja túl nagy: %1").arg(store.filePath())
                            : QStringLiteral("A beállítások fájlja sérült: %1").arg(store.filePath());
        if (!store.backupPath().isEmpty())
            message += QStringLiteral("\nMásolata: %1").arg(store.backupPath());
        message += QStringLiteral("\nA következő mentés új fájlt ír.");
        s.errors.append(message);
    }
    if (!opened)
        return s;

    // Each value on its own: one that does not read is reported and keeps
    // its default, and the rest of the load still runs.
    auto read = [&](const QString &name, auto take) {
        try {
            if (const auto v = store.value(name))
                take(*v);
        } catch (const Error &e) {
            s.errors.append(e.message());
        }
    };
    read(QString(Varos), [&](const QString &v) { s.varos = v; });
    read(QString(WindowLeft), [&](const QString &v) { s.windowLeft = storedInt(WindowLeft, v); });
    read(QString(WindowTop), [&](const QString &v) { s.windowTop = storedInt(WindowTop, v); });
    read(QString(StartCount), [&](const QString &v) { s.startCount = storedInt(StartCount, v); });
    read(QString(Transparency), [&](const QString &v) { s.transparency = storedInt(Transparency, v); });
    read(QString(Theme), [&](const QString &v) { s.theme = storedInt(Theme, v); });
    for (int k = 1; k <= 4; ++k)
        read(favoriteName(k), [&](const QString &v) { s.favorites[k - 1] = v; });
    read(QString(NapHold), [&](const QString &v) { s.napHold = napHoldMenu(v); });
    return s;
}

bool saveSettings(SettingsStore &store, const SavedSettings &v)
{
    QList<QPair<QString, QString>> values = {
        {QString(WindowLeft), QString::number(v.windowLeft)},     {QString(WindowTop), QString::number(v.windowTop)},
        {QString(Transparency), QString::number(v.transparency)}, {QString(Varos), v.varos},
        {QString(StartCount), QString::number(v.startCount)},     {QString(Theme), QString::number(v.theme)},
    };
    for (int k = 1; k <= 4; ++k)
        values.append({favoriteName(k), v.favorites[k - 1]});
    values.append({QString(NapHold), napHoldMenuText(v.napHoldShown)});
    return store.save(values);
}

QStringList settingsNames()
{
    QStringList names{WindowLeft, WindowTop, Transparency, Varos, StartCount, Theme};
    for (int k = 1; k <= 4; ++k)
        names.append(favoriteName(k));
    names.append(NapHold);
    return names;
}

QString saveFailureMessage(const QString &filePath)
{
    return QStringLiteral("A beállítás nem menthető: %1\nEgyik érték sem került a fájlba: %2\n"
                          "A következő mentés újra próbálja.")
        .arg(settingsNames().constFirst(), filePath);
}

} // namespace nimbora
