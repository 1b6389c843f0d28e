#pragma once
// QSettings(IniFormat) as the judge of the settings file: what it reads
// from given bytes. QSettings answers a path it has read before from
// memory, so every reading gets a file name never used before.
#include <QByteArray>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace nimbora::fuzz {

// A file name in a private folder that no reading has used yet.
QString freshSettingsPath();

// Writes the bytes to a fresh file and returns its name.
QString freshSettingsFile(const QByteArray &bytes);

// QSettings's own key normalisation: a key it reads from a file under a
// name that value() would normalise into another (leading, trailing or
// doubled "/") cannot be asked for one by one.
bool isAskable(const QString &key);

// Whether QSettings decodes the text with QDataStream (@Variant,
// @DateTime); those values are left out of comparisons: the store refuses
// them, and decoding hostile data can ask for gigabytes.
bool isStreamForm(const QString &text);

// What QSettings reads for every key of a file: the value, or only the
// key's presence for the stream forms and for keys it cannot be asked for.
struct OracleValue {
    bool compared = false; // false: the key's presence only
    QVariant value;
    bool operator==(const OracleValue &o) const { return compared == o.compared && (!compared || value == o.value); }
};

// rawParts: the raw value of each key as the store's reader found it,
// used only to keep the stream forms away from QSettings's decoding.
QHash<QString, OracleValue> oracleRead(QSettings &settings, const QHash<QString, QStringList> &rawParts);

// Reads the bytes with the store (as text, for the eleven values only, and
// through SettingsStore) and with QSettings, and fails on any difference:
// the keys, every value but the stream forms, the format error, and each
// of the eleven values as the widget asks for it. Returns the keys' raw
// values as the store read them.
QHash<QString, QStringList> compareWithQSettings(const QByteArray &bytes);

// The names the widget owns: the eleven, at the top, in any letter case.
bool isOwnedKey(const QString &key);

} // namespace nimbora::fuzz
