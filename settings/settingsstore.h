#pragma once
// The per-user store of the eleven settings: QSettings with organisation
// "Kordex" and application "Nimbora2" in the native format (the user's
// Kordex/Nimbora2.conf here). Names match without regard to letter case,
// values are strings, a missing value differs from an empty one, and a save
// replaces all values at once, atomically.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QSettings)

namespace nimbora {

class SettingsStore {
public:
    SettingsStore();                               // the user's store
    explicit SettingsStore(const QString &filePath); // a given file (tests)

    QString filePath() const;

    // False when the store does not exist or cannot be read: the defaults
    // stay and value() finds nothing. On success the values are read into
    // memory; later changes of the file are not seen until the next open().
    // A file that QSettings reads only in part (stray lines) still opens
    // with what it could read.
    bool open();
    // Whether the store is present now (the file exists), readable or not.
    bool exists() const;
    // nullopt when missing. Throws SettingsError naming the value when it is
    // stored as something other than a string (a list, an @Variant, an
    // @ByteArray, @Invalid(), or only a group of that name).
    //
    // Names compare without regard to letter case. When the file holds
    // several spellings of one name (only possible by editing it by hand),
    // the all-lowercase spelling wins, which is the one save() writes;
    // without it, the spelling that sorts first by character code wins
    // ("VAROS" before "Varos" before "vAROS").
    std::optional<QString> value(const QString &name) const;

    // Writes these values (name, text) as string values, replacing the whole
    // store atomically: the new content is built aside and renamed over the
    // old file after it has reached the disk, so a crash or a kill leaves
    // the old file or the new one. Other spellings of the given names are
    // removed; values and groups of other names are kept. Creates the
    // directory when it is missing. False when it cannot be written, or
    // when an existing store cannot be read (its other values would be
    // lost): the old file stays as it was, nothing is reported, and the next
    // save tries again. On success value() answers from the new content.
    bool save(const QList<QPair<QString, QString>> &values);

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    void take(const QSettings &settings);

    QString m_path;
    QList<Entry> m_entries;  // the values of the [General] group
    QStringList m_groups;    // the names of the groups beside them
};

} // namespace nimbora
