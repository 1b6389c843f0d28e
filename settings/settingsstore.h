#pragma once
// The per-user store of the eleven settings: the user's
// Kordex/Nimbora2.conf, read and written by QSettings(IniFormat), so that
// other programs that use QSettings on the same file meet its lock and its
// layout. What is kept here is the policy around it: which file a name
// leads to, how large a file is read, what is never written over, what is
// kept beside before a save leaves it out, and names matched without
// regard to letter case.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace nimbora {

class SettingsStore {
public:
    SettingsStore();                                 // the user's store
    explicit SettingsStore(const QString &filePath); // a given file (tests)

    QString filePath() const;

    // False when the store does not exist or is not read (see problem()):
    // the defaults stay and value() finds nothing. On success the values are
    // read into memory; later changes of the file are not seen until the
    // next open(). A damaged file (QSettings' format error) still opens
    // with what QSettings read, and is kept beside (backupPath()) before
    // any save writes it anew.
    bool open();
    // The same reading for a caller that must leave the folder as it is (a
    // one-off reading for a status bar): nothing is kept beside, so
    // backupPath() stays empty. The store must not be saved after this.
    bool openReadOnly();
    // Whether the store is present now (the file exists), readable or not.
    bool exists() const;
    // nullopt when missing. Throws SettingsError naming the value when
    // QSettings reads it as something other than a string (a list, a
    // number or another object it decodes, @Invalid(), or only a group of
    // that name), and when it is longer than MaxValueLength.
    //
    // Names compare without regard to letter case. When the file holds
    // several spellings of one name (only possible by editing it by hand,
    // or by another program), the all-lowercase spelling wins, which is the
    // one save() writes; without it, the spelling that sorts first by
    // character code wins ("VAROS" before "Varos" before "vAROS").
    std::optional<QString> value(const QString &name) const;

    // What the last open() found wrong with the file; the caller tells the
    // user once.
    enum class Problem {
        None,
        Damaged,     // QSettings reports a format error: a save would drop what it could not read
        TooLarge,    // more than MaxKeptBytes: not read at all; a save writes the eleven alone
        Unreadable,  // the user may not read it (or it is no file): it is never saved over
        ForeignLink, // another user's link leads to a file that user does not own
    };
    Problem problem() const;
    // Where the damaged or too large file was kept beside; empty when it
    // could not be (then no save replaces it).
    QString backupPath() const;

    // Why a save cannot replace the file now, for the message that says so.
    enum class Refusal { None, Unreadable, ReadOnly, ForeignLink };
    Refusal refusal() const;

    // A larger file is not read: its size is looked at before any byte is
    // read, so a start costs little whatever the file holds. A save never
    // leaves other programs' values in a larger file.
    static constexpr qint64 MaxKeptBytes = 64 * 1024;
    // A longer stored value is refused when read: the eleven stay far
    // below MaxKeptBytes, however QSettings escapes them.
    static constexpr qsizetype MaxValueLength = 256;

    // Writes these values (name, text) as string values through QSettings,
    // which holds its lock ("<file>.lock") while it reads the file again and
    // replaces it atomically, so another QSettings writer's values are
    // kept. The name is resolved as the system resolves it (a link, a chain
    // of them, a linked folder); the file where it ends is written, and
    // created when missing. Other values, and other spellings of these
    // names, are kept as QSettings keeps them. What QSettings would drop
    // (a damaged file's unreadable lines, a file grown past MaxKeptBytes,
    // other programs' values that would grow it past MaxKeptBytes) is kept
    // beside first and told by lastSaveDropped(); when no copy can be made
    // the file is not replaced.
    // False when it cannot be written, when the file is read-only, cannot
    // be read, or is reached through another user's link: the old file
    // stays as it was, nothing is reported, and the next save tries again.
    // On success value() answers from what was written.
    bool save(const QList<QPair<QString, QString>> &values);

    // What the last save left out of the live file, and where it is kept.
    // Only what the last open() did not already report.
    enum class Dropped {
        None,
        Damaged,  // another program left lines QSettings cannot read
        TooLarge, // another program grew the file past MaxKeptBytes
        Grown,    // with the eleven, other programs' values passed MaxKeptBytes
    };
    Dropped lastSaveDropped() const;
    QString lastSaveBackupPath() const;

private:
    // A file as one state of it: a change in place or a replacement gives
    // another.
    struct Identity {
        qint64 device = -1, inode = -1, size = -1, modifiedNs = -1;
        bool operator==(const Identity &) const = default;
    };
    static std::optional<Identity> identityOf(const QString &path);
    struct Entry {
        QString name;
        std::optional<QString> text; // nullopt: stored as another type
    };

    bool read(bool tidy);
    void take(QSettings &settings);

    QString m_path;
    QList<Entry> m_entries; // the top-level values
    QStringList m_groups;   // the names of the groups beside them
    Problem m_problem = Problem::None;
    QString m_backupPath;
    std::optional<Identity> m_damaged;  // the damaged file the last open() found
    std::optional<Identity> m_reported; // the file whose copy the last open() told of
    Dropped m_dropped = Dropped::None;
    QString m_droppedBackup;
};

} // namespace nimbora
