#pragma once
// Bytes to lines and lines to text, with windows-1250 standing for the
// system's ANSI code page.
#include "common/lines.h"
#include <QByteArray>
#include <QHash>
#include <QString>

namespace nimbora {

// Decodes by byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE; the mark is
// dropped) or, without one, one character per byte in windows-1250, then
// splits as TextToLines does.
void LinesFromBytes(const QByteArray &buffer, LineList &list);

// The text of a body as LinesFromBytes reads it, before any splitting.
QString decodeBody(const QByteArray &buffer);

// Whether decodeBody decodes by a byte-order mark rather than as
// windows-1250.
bool hasByteOrderMark(const QByteArray &buffer);

// Makes the lines of a list. A hostile body can hold a million one-character
// lines ("\n", ">"), each of which would otherwise take a heap block of its
// own; those share one copy per character, which compares and detaches like
// any other QString.
class LineMaker {
public:
    QString make(const QChar *start, qsizetype size);
    QString single(QChar c);

private:
    QHash<char16_t, QString> m_single;
};

// Every line followed by CR LF; an empty list gives the empty text.
QString LinesToText(const LineList &list);

// Lines end at CR LF, lone CR or lone LF; a NUL ends the text.
void TextToLines(LineList &list, const QString &text);

// windows-1250: every byte becomes exactly one character (undefined bytes
// included); a character the code page cannot hold encodes as "?".
QString decodeAnsi(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);

} // namespace nimbora
