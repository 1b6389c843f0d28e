/*
 * Converts between the store's texts and typed settings and builds the messages for load and save
 * problems. The load reports the store's problem, then reads each value separately so one bad
 * value keeps only its own default; the save hands all eleven to one store.save call, and the
 * messages after it ask the store why it failed or what it dropped.
 */
#include "settings.h"
#include "settingsstore.h"

#include "common/errors.h"

#include <QList>
#include <QPair>
#include <limits>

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
    // The problem is read after open whatever it returned: a missing file leaves None and open
    // false, so the load gives the defaults with no message.
    const bool opened = store.open();
    const QString path = store.filePath();
    switch (store.problem()) {
    case SettingsStore::Problem::None: break;
    case SettingsStore::Problem::Unreadable:
        s.errors.append(QStringLiteral("A beállítások fájlja nem olvasható: %1\n"
                                       "A program az alapbeállításokkal indul, és nem írja felül a fájlt.")
                            .arg(path));
        break;
    case SettingsStore::Problem::ForeignLink:
        s.errors.append(
            QStringLiteral("A beállítások fájlja más felhasználó hivatkozásán át egy nem az övé fájlra mutat: "
                           "%1\nA program az alapbeállításokkal indul, és nem írja felül a fájlt.")
                .arg(path));
        break;
    case SettingsStore::Problem::Damaged:
    // Damaged still opens and its readable values load, while TooLarge opens nothing and leaves
    // every default, hence the two different endings.
    case SettingsStore::Problem::TooLarge: {
        // Said once, at the load.
        const bool damaged = store.problem() == SettingsStore::Problem::Damaged;
        QString message = damaged ? QStringLiteral("A beállítások fájlja sérült: %1").arg(path)
                                  : QStringLiteral("A beállítások fájlja túl nagy (%1 KB fölött): %2")
                                        .arg(SettingsStore::MaxKeptBytes / 1024)
                                        .arg(path);
        // An empty backup path means keeping the file beside itself failed; otherwise the message
        // names the copy.
        if (store.backupPath().isEmpty())
            message += QStringLiteral("\nMásolat nem készülhetett, ezért a program nem írja felül.");
        else
            message += QStringLiteral("\nMásolata: %1").arg(store.backupPath());
        message += damaged
                     ? QStringLiteral("\nA következő mentés a hibás sorokat elhagyja, a többi beállítást megtartja.")
                     : QStringLiteral("\nA program az alapbeállításokkal indul, és a következő mentés csak a saját "
                                      "beállításait írja.");
        s.errors.append(message);
        break;
    }
    }
    // Unreadable, foreign-linked, too large or missing: nothing is read, and the defaults go back
    // with any message above.
    if (!opened)
        return s;

    // Each value on its own: one that does not read is reported and keeps
    // its default, and the rest of the load still runs.
    auto read = [&](const QString &name, auto take) {
        // store.value throws for a key that is a group, holds no text or is too long, and
        // storedInt for a non-integer; only that value keeps its default.
        try {
            if (const auto v = store.value(name))
                take(*v);
        } catch (const Error &e) {
            s.errors.append(e.message());
        }
    };
    // The call order here sets the order of the messages in errors.
    read(QString(Varos), [&](const QString &v) { s.varos = v; });
    read(QString(WindowLeft), [&](const QString &v) { s.windowLeft = storedInt(WindowLeft, v); });
    read(QString(WindowTop), [&](const QString &v) { s.windowTop = storedInt(WindowTop, v); });
    read(QString(StartCount), [&](const QString &v) { s.startCount = storedInt(StartCount, v); });
    read(QString(Transparency), [&](const QString &v) { s.transparency = storedInt(Transparency, v); });
    read(QString(Theme), [&](const QString &v) { s.theme = storedInt(Theme, v); });
    // Slot k goes to index k - 1: favorite1 fills favorites[0].
    for (int k = 1; k <= 4; ++k)
        read(favoriteName(k), [&](const QString &v) { s.favorites[k - 1] = v; });
    // A stored text other than exactly true or false leaves the switch at Leave.
    read(QString(NapHold), [&](const QString &v) { s.napHold = napHoldMenu(v); });
    return s;
}

QString storedPlace(SettingsStore &store)
{
    // The read-only open makes no backup, unlike open; a store it cannot open gives the default
    // place.
    if (!store.openReadOnly())
        return QString::fromUtf8(DefaultVaros);
    try {
        if (const auto v = store.value(QString(Varos)))
            return *v;
    } catch (const Error &) {
        // Reported by the widget's own load; a one-off reading keeps the default.
    }
    return QString::fromUtf8(DefaultVaros);
}

bool saveSettings(SettingsStore &store, const SavedSettings &v)
{
    // This order is the save order and matches settingsNames, whose first name the failure message
    // quotes.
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
    // The named value is always window_left, the first in save order, since a failed save stores
    // none.
    QString message = QStringLiteral("A beállítás nem menthető: %1\nEgyik érték sem került a fájlba: %2\n")
                          .arg(settingsNames().constFirst(), filePath);
    // A fresh store resolves the path again, so the reason is the file's state now; Refusal::None
    // adds no reason line.
    switch (SettingsStore(filePath).refusal()) {
    case SettingsStore::Refusal::Unreadable:
        message += QStringLiteral("A fájl nem olvasható, ezért a program nem írja felül.\n");
        break;
    case SettingsStore::Refusal::ReadOnly: message += QStringLiteral("A fájl írásvédett.\n"); break;
    case SettingsStore::Refusal::ForeignLink:
        message += QStringLiteral("A fájlra más felhasználó hivatkozása mutat, ezért a program nem írja felül.\n");
        break;
    case SettingsStore::Refusal::None: break;
    }
    return message + QStringLiteral("A következő mentés újra próbálja.");
}

QString saveNotice(const SettingsStore &store)
{
    QString what;
    switch (store.lastSaveDropped()) {
    case SettingsStore::Dropped::None: return QString();
    case SettingsStore::Dropped::Damaged:
        what = QStringLiteral("Egy másik program sérült sorokat írt a beállítások fájljába: %1\n"
                              "A mentés ezeket elhagyta, a többi beállítást megtartotta.");
        break;
    case SettingsStore::Dropped::TooLarge:
        what = QStringLiteral("Egy másik program %1 KB fölé növelte a beállítások fájlját: %2\n"
                              "A mentés csak a program saját beállításait írta.")
                   .arg(SettingsStore::MaxKeptBytes / 1024);
        break;
    case SettingsStore::Dropped::Grown:
        what = QStringLiteral("A más programok értékeivel a beállítások fájlja %1 KB fölé nőtt volna: %2\n"
                              "A mentés csak a program saját beállításait írta.")
                   .arg(SettingsStore::MaxKeptBytes / 1024);
        break;
    }
    // QString::arg fills the lowest placeholder left: for Damaged that is %1, for TooLarge and
    // Grown %1 already holds the KB limit, so the path lands in %2.
    return what.arg(store.filePath())
         + QStringLiteral("\nAz előző tartalom másolata: %1").arg(store.lastSaveBackupPath());
}

// Messages are separated by a blank line; no errors gives an empty text.
QString loadReport(const LoadedSettings &loaded) { return loaded.errors.join(QStringLiteral("\n\n")); }

// 5 gives 6; INT_MAX gives INT_MAX again instead of overflowing.
int nextStartCount(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

} // namespace nimbora
