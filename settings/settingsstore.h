#pragma once
// The per-user store of the eleven settings: QSettings with organisation
// "Kordex" and application "Nimbora2" in the native format (the user's
// Kordex/Nimbora2.conf here). Names match without regard to letter case,
// values are strings, a missing value differs from an empty one, and a save
// replaces all values at once, atomically.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace nimbora {

class SettingsStore {
public:
    SettingsStore();                               // the user's store
    explicit SettingsStore(const QString &filePath); // a given file (tests)

    QString filePath() const;

    // False when the store does not exist or cannot be read: the defaults
    // stay. On success the values are read into memory.
    bool open();
    bool exists() const;
    // nullopt when missing. Throws SettingsError naming the value when it is
    // stored as something other than a string.
    std::optional<QString> value(const QString &name) const;

    // Writes these values (name, text), in order, replacing the whole store
    // atomically: a crash leaves the old file or the new one. False when it
    // cannot be written; nothing is reported and the next save tries again.
    bool save(const QList<QPair<QString, QString>> &values);

private:
    QString m_path;
    QList<QPair<QString, QString>> m_values;
    QList<QString> m_nonString;
};

// Rules the load enforces.
int repairLeft(int left, int width, int desktopWidth);
int repairTop(int top, int height, int workAreaHeight);
int repairTheme(int theme);

} // namespace nimbora
