#pragma once
// The settings file's text: the INI layout QSettings writes on Unix
// ("[General]", "name=value", its quoting and escapes), read and written by
// our own code. Values are only ever text: a value QSettings would decode as
// a serialized object (@Variant, @ByteArray, @DateTime, @Rect, @Size,
// @Point, @Invalid) or as a list is recognised by its form and reported as
// "not a string", never decoded.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace nimbora {

struct StoreLine {
    QString section;             // as unescaped; empty for [General]
    QString key;                 // as unescaped ('\' reads as '/')
    std::optional<QString> text; // the value, when it is plain text
    QByteArray raw;              // the line as found, to write it back
};

struct StoreSection {
    QString name;       // as unescaped; empty for [General]
    QByteArray rawHead; // "[...]" as first found
};

struct StoreText {
    QList<StoreLine> lines;       // in file order
    QList<StoreSection> sections; // other than [General], in order of first appearance
    // Something in the file is not what the layout allows: a line that is
    // neither a section, a comment nor "name=value", a section line without
    // "]", a NUL byte, or bytes that are not UTF-8. What could be read is
    // still read.
    bool damaged = false;
};

// Reads any bytes; the cost follows their length.
StoreText readStoreText(QByteArrayView bytes);

// "name=value" as QSettings writes a string value, without the line end.
QByteArray storeLineText(const QString &key, const QString &text);

} // namespace nimbora
