/*
 * Turns raw body bytes into text and lines, and text back into bytes and lines. decodeBody picks
 * UTF-8, UTF-16 LE or UTF-16 BE by byte-order mark and otherwise maps each byte through ansiChar.
 * encodeAnsi goes the other way through a reverse table that is built once from
 * Windows1250UpperHalf. TextToLines walks the text twice with the same splitter, and LinesToText
 * joins lines again with CR LF.
 */
#include "net/textlines.h"
#include "net/shapedlines.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace nimbora {

namespace {

// The reverse of Windows1250UpperHalf: the character at index i maps to byte 0x80 + i. It is built
// once, on the first call, and if a character appears twice the later index wins.
const QHash<char16_t, char> &upperHalfBytes()
{
    static const QHash<char16_t, char> bytes = [] {
        QHash<char16_t, char> map;
        for (int i = 0; i < int(Windows1250UpperHalf.size()); ++i)
            map.insert(Windows1250UpperHalf[i], char(0x80 + i));
        return map;
    }();
    return bytes;
}

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    // A buffer shorter than the mark cannot start with it, and this check also keeps at() in
    // range.
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : mark)
        if (quint8(bytes.at(i++)) != b)
            return false;
    return true;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString decodeAnsi(const QByteArray &bytes)
{
    // Each slot is written below, one character per byte, so the uninitialized contents never
    // show.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes)
        *out++ = QChar(ansiChar(c));
    return text;
}

QByteArray encodeAnsi(const QString &text)
{
    const auto &bytes = upperHalfBytes();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(char(c));
        } else if (auto it = bytes.constFind(c); it != bytes.cend()) {
            out.append(*it);
        } else {
            // One "?" per character, so a pair of surrogates counts once.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            // A supplementary character such as U+1F600 arrives as the pair D83D DE00 and still
            // yields a single "?".
            out.append('?');
        }
    }
    return out;
}

bool hasByteOrderMark(const QByteArray &buffer)
{
    // These are the same three marks, in the same order, that decodeBody tests.
    return startsWith(buffer, {0xEF, 0xBB, 0xBF}) || startsWith(buffer, {0xFF, 0xFE})
        || startsWith(buffer, {0xFE, 0xFF});
}

QString decodeBody(const QByteArray &buffer)
{
    if (startsWith(buffer, {0xEF, 0xBB, 0xBF}))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(buffer).sliced(3));
    if (startsWith(buffer, {0xFF, 0xFE}))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(buffer).sliced(2));
    if (startsWith(buffer, {0xFE, 0xFF}))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(buffer).sliced(2));
    return decodeAnsi(buffer);
}

QString LineMaker::make(const QChar *start, qsizetype size)
{
    // An empty range gives a null QString and a longer range gets its own copy; only single
    // characters go through the shared cache.
    if (size != 1)
        return size == 0 ? QString() : QString(start, size);
    return single(*start);
}

QString LineMaker::single(QChar c)
{
    // operator[] inserts a null entry the first time a character is used, and the check below
    // fills it once. Later calls return an implicitly shared copy of that string.
    QString &shared = m_single[c.unicode()];
    if (shared.isNull())
        shared = QString(c);
    return shared;
}

void LinesFromBytes(const QByteArray &buffer, LineList &list) { shapedLinesFromBytes<UnshapedLine>(buffer, list); }

QString LinesToText(const LineList &list)
{
    QString text;
    qsizetype size = 0;
    // Two extra characters per line for CR LF, so the reserve is one allocation. For the lines
    // "ab" and "" this gives 6, the text "ab\r\n\r\n".
    for (const QString &line : list)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : list) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

namespace {

// Calls take(start, size) for every line in order.
template <typename Take> void forEachLine(const QString &text, Take take)
{
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    // The walk stops at the end or at the first NUL. Empty text gives no lines, while "\n" gives
    // one empty line.
    while (p != end && p->unicode() != 0) {
        const QChar *start = p;
        while (p != end && p->unicode() != 0 && p->unicode() != u'\r' && p->unicode() != u'\n')
            ++p;
        take(start, p - start);
        // At most one CR and then at most one LF are skipped, so CR LF ends a single line but
        // "a\n\rb" gives "a", "", "b". A break at the very end adds no empty line.
        if (p != end && p->unicode() == u'\r')
            ++p;
        if (p != end && p->unicode() == u'\n')
            ++p;
    }
}

} // namespace

void TextToLines(LineList &list, const QString &text)
{
    list.clear();
    // Counted first, so the list takes exactly the room it needs rather
    // than up to twice that by growing.
    qsizetype count = 0;
    forEachLine(text, [&](const QChar *, qsizetype) { ++count; });
    list.reserve(count);
    // The maker lives only for this call, so single-character lines share a string only within one
    // list.
    LineMaker maker;
    forEachLine(text, [&](const QChar *start, qsizetype size) { list.append(maker.make(start, size)); });
}

} // namespace nimbora
