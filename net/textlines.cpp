#include "net/textlines.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace nimbora {

namespace {

// windows-1250 from 0x80 up; the five bytes the code page leaves undefined
// map to the C1 control of the same value, so every byte stays one
// character and a round trip gives the bytes back.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const QHash<char16_t, char> &upperHalfBytes()
{
    static const QHash<char16_t, char> bytes = [] {
        QHash<char16_t, char> map;
        for (int i = 0; i < int(UpperHalf.size()); ++i)
            map.insert(UpperHalf[i], char(0x80 + i));
        return map;
    }();
    return bytes;
}

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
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
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const quint8 b = quint8(c);
        *out++ = QChar(b < 0x80 ? char16_t(b) : UpperHalf[b - 0x80]);
    }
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
            out.append('?');
        }
    }
    return out;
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
    if (size != 1)
        return size == 0 ? QString() : QString(start, size);
    QString &shared = m_single[start->unicode()];
    if (shared.isNull())
        shared = QString(start, 1);
    return shared;
}

void LinesFromBytes(const QByteArray &buffer, LineList &list) { TextToLines(list, decodeBody(buffer)); }

QString LinesToText(const LineList &list)
{
    QString text;
    qsizetype size = 0;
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
    while (p != end && p->unicode() != 0) {
        const QChar *start = p;
        while (p != end && p->unicode() != 0 && p->unicode() != u'\r' && p->unicode() != u'\n')
            ++p;
        take(start, p - start);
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
    LineMaker maker;
    forEachLine(text, [&](const QChar *start, qsizetype size) { list.append(maker.make(start, size)); });
}

} // namespace nimbora
