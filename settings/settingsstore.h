#pragma once
// The per-user store of the eleven settings: the user's
// Kordex/Nimbora2.conf in the INI layout QSettings writes, read and written
// by our own code so that no stored text is ever decoded as a serialized
// object. Names match without regard to letter case, values are strings, a
// missing value differs from an empty one, and a save replaces all values at
// once, atomically.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace nimbora {

struct StoreEntry;

class SettingsStore {
public:
    SettingsStore();                                 // the user's store
    explicit SettingsStore(const QString &filePath); // a given file (tests)

    QString filePath() const;

    // False when the store does not exist or cannot be read: the defaults
    // stay and value() finds nothing. On success the values are read into
    // memory; later changes of the file are not seen until the next open().
    // A file is read as QSettings(IniFormat) reads it. A damaged or too
    // large file still opens with what could be read (see problem()).
    // Also removes what a save killed half-way left beside the file.
    bool open();
    // The same reading for a caller that must leave the folder as it is (a
    // one-off reading for a status bar): nothing beside the file is removed
    // and a damaged or too large file is not copied, so backupPath() stays
    // empty. The store must not be saved after this.
    bool openReadOnly();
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

    // What the last open() found wrong with the file; the caller tells the
    // user once. A damaged or too large file is copied beside it
    // (backupPath()) when it is opened.
    enum class Problem {
        None,
        Damaged,    // a stray line or a section line without "]", as QSettings reports it
        TooLarge,   // more than MaxKeptBytes: other programs' values are not carried on
        Unreadable, // the user may not read it (or it is no file): it is never saved over
    };
    Problem problem() const;
    // Where the damaged or too large file was copied; empty when it could
    // not be (then no save replaces it).
    QString backupPath() const;

    // Why a save cannot replace the file now, for the message that says so.
    enum class Refusal { None, Unreadable, ReadOnly };
    Refusal refusal() const;

    // Values of other names are carried on by a save only while the file
    // stays this small, so that a save costs little whatever the file holds;
    // a save never writes a larger file with them.
    static constexpr qint64 MaxKeptBytes = 64 * 1024;
    // A larger file is not read at all; a file between the two sizes is
    // read only for the values asked for.
    static constexpr qint64 MaxReadBytes = 16 * 1024 * 1024;

    // Writes these values (name, text) as string values, replacing the whole
    // store atomically: the new content is written to a file beside the
    // store, checked, synced to the disk and renamed over the old file, so a
    // crash or a kill leaves the old file or the new one. A store kept as a
    // symbolic link (or a chain of them) is written where the chain ends,
    // and that file is created when it is missing. Other spellings of the
    // given names are removed; every other value and group is kept as
    // QSettings reads it (while the file stays within MaxKeptBytes).
    // Whatever the new file would not carry (a file too large, lines
    // QSettings skips, a broken section line) is first kept beside, and
    // when no copy can be made the file is not replaced. Creates the
    // directory when it is missing.
    // False when it cannot be written, when the file is read-only or cannot
    // be read (its other values would be lost): the old file stays as it
    // was, nothing is reported, and the next save tries again. On success
    // value() answers from the new content.
    bool save(const QList<QPair<QString, QString>> &values);

private:
    struct Entry {
        QString name;
        std::optional<QString> text; // nullopt: stored as another type
    };

    void take(const QList<StoreEntry> &entries);
    bool read(bool tidy);

    QString m_path;
    QList<Entry> m_entries; // the values of the [General] group
    QStringList m_groups;   // the names of the groups beside them
    Problem m_problem = Problem::None;
    QString m_backupPath;
};

} // namespace nimbora
