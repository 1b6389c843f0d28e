#pragma once
// The settings file's text: the INI layout QSettings writes on Unix
// ("[General]", "name=value", its quoting and escapes), read and written by
// our own code. A file is read exactly as QSettings(IniFormat) reads it;
// values are only ever text: a value QSettings would decode as a serialized
// object (@Variant, @ByteArray, @DateTime, @Rect, @Size, @Point, @Invalid)
// or as a list is recognised by its form and reported as "not a string",
// never decoded.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nimbora {

struct StoreEntry {
    // As QSettings names it: "name" in [General], "Group/name" in a
    // section, "/name" under a section line with no name ("[]").
    QString key;
    // The value as unquoted and unescaped, before QSettings gives it a
    // type: one text, or the items of a list (always two or more).
    QStringList parts;
};

} // namespace nimbora
Q_DECLARE_TYPEINFO(nimbora::StoreEntry, Q_RELOCATABLE_TYPE);
namespace nimbora {

struct StoreText {
    // One per key, holding the value QSettings ends with where a key comes
    // more than once; in order of first appearance.
    QList<StoreEntry> entries;
    // What QSettings reports as a format error: a section line without "]",
    // a line that is neither a section, a comment nor "name=value" (but for
    // a byte-order mark alone on its line). What could be read is still
    // read.
    bool damaged = false;
    // Something a rewrite of the entries would not carry: comment lines,
    // lines that QSettings skips, text after a section's "]", bytes that
    // are not UTF-8.
    bool dropsContent = false;
};

// Reads any bytes in time and memory that follow their length. With
// onlyNames, keeps only the [General] values of those names (compared
// without regard to letter case) and reads no other section.
StoreText readStoreText(QByteArrayView bytes, const QStringList *onlyNames = nullptr);

// The text a value stands for, as QSettings reads it: "@@x" is "@x",
// "@String(x)" is "x"; nothing when QSettings would read another type.
std::optional<QString> plainText(const QStringList &parts);

// "name=value" as QSettings writes a string value, without the line end.
QByteArray storeLineText(const QString &key, const QString &text);

// A whole file holding, after "[General]", the given string values and then
// the other entries with their values exactly as read, so that QSettings
// reads every one of them back unchanged.
QByteArray storeFileText(const QList<QPair<QString, QString>> &values, const QList<StoreEntry> &others);

} // namespace nimbora
