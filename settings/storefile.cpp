#include "storefile.h"

#include <QStringDecoder>
#include <algorithm>

namespace nimbora {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isSpecial(char c) { return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One logical line from pos on, as QSettings cuts them: leading blanks and
// line ends skipped, comment lines (";" first) skipped, a line end inside
// quotes or after a backslash continues the line, and a ";" outside quotes
// ends it. False when no line is left.
bool nextLine(QByteArrayView data, qsizetype &pos, qsizetype &start, qsizetype &length, qsizetype &equals)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        char c = data[i];
        while (!isSpecial(c)) {
            if (++i == size)
                goto done;
            c = data[i];
        }
        ++i;
        if (c == '=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    length = i - start;
    return length > 0;
}

// "%XX" and "%UXXXX" escapes, "\" for "/"; the rest is UTF-8.
QString unescapedKey(QByteArrayView bytes)
{
    const QString decoded = QString::fromUtf8(bytes);
    QString result;
    result.reserve(decoded.size());
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = decoded.at(i).unicode();
        if (c == u'\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            result += QChar(c);
            ++i;
            continue;
        }
        int digits = 2;
        qsizetype first = i + 1;
        if (decoded.at(i + 1) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= size;
        ushort value = 0;
        if (ok)
            value = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(value);
        i = first + digits;
    }
    return result;
}

void chopTrailingBlanks(QString &text, qsizetype limit)
{
    qsizetype n = text.size();
    while (n > limit && (text.at(n - 1) == u' ' || text.at(n - 1) == u'\t'))
        --n;
    text.truncate(n);
}

// The value text as QSettings unquotes and unescapes it. False when an
// unquoted comma makes it a list.
bool unescapedValue(QByteArrayView bytes, QString &text)
{
    static constexpr char Escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                          {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool list = false;
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    bool cutShort = false; // a backslash ends the value: nothing is chopped
    // One decoder for the whole value, as QSettings reads it: a character
    // whose bytes an escape splits still decodes, and a byte-order mark is
    // dropped only at the very start.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const auto skipBlanks = [&] {
        while (i < size && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < size) {
        const char c = bytes[i];
        if (c == '\\') {
            ++i;
            if (i >= size) {
                cutShort = true;
                break;
            }
            const char e = bytes[i++];
            bool simple = false;
            for (const auto &escape : Escapes) {
                if (e == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    simple = true;
                    break;
                }
            }
            if (simple) {
                chopLimit = text.size();
                continue;
            }
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                if (hex && (i >= size || hexValue(bytes[i]) < 0)) {
                    chopLimit = text.size();
                    continue; // "\x" without digits stands for nothing
                }
                char16_t value = hex ? 0 : char16_t(e - '0');
                while (i < size) {
                    const int digit = hex ? hexValue(bytes[i])
                                          : (bytes[i] >= '0' && bytes[i] <= '7' ? bytes[i] - '0' : -1);
                    if (digit < 0)
                        break;
                    value = char16_t((value << (hex ? 4 : 3)) + digit);
                    ++i;
                }
                text += QChar(value);
                chopLimit = text.size();
                continue;
            }
            if ((e == '\n' || e == '\r') && i < size) {
                const char next = bytes[i];
                if ((next == '\n' || next == '\r') && next != e)
                    ++i;
            }
            chopLimit = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            // A list: what it holds does not matter here.
            list = true;
            ++i;
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            text.clear();
            quoted = false;
            chopLimit = 0;
            skipBlanks();
            continue;
        }
        qsizetype j = i + 1;
        while (j < size && bytes[j] != '\\' && bytes[j] != '"' && bytes[j] != ',')
            ++j;
        text += utf8.decode(bytes.sliced(i, j - i));
        i = j;
    }
    if (!quoted && !cutShort)
        chopTrailingBlanks(text, chopLimit);
    return !list;
}

// How many arguments QSettings finds in "@Rect(1 2 3 4)" and its kin.
qsizetype argumentCount(const QString &text, qsizetype open)
{
    qsizetype count = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i)
        if (text.at(i) == u')' || text.at(i) == u' ')
            ++count;
    return count;
}

// The text a value stands for, or nothing when QSettings would read it as
// another type.
std::optional<QString> plainText(const QString &text)
{
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.endsWith(QLatin1Char(')'))) {
        if (text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
            || text.startsWith(QLatin1String("@DateTime(")) || text == QLatin1String("@Invalid()"))
            return std::nullopt;
        if (text.startsWith(QLatin1String("@Rect(")) && argumentCount(text, 5) == 4)
            return std::nullopt;
        if (text.startsWith(QLatin1String("@Size(")) && argumentCount(text, 5) == 2)
            return std::nullopt;
        if (text.startsWith(QLatin1String("@Point(")) && argumentCount(text, 6) == 2)
            return std::nullopt;
    }
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    return text;
}

void appendEscapedKey(const QString &key, QByteArray &out)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
        } else {
            out += "%U";
            out += Hex[(c >> 12) & 0xF];
            out += Hex[(c >> 8) & 0xF];
            out += Hex[(c >> 4) & 0xF];
            out += Hex[c & 0xF];
        }
    }
}

void appendEscapedText(const QString &value, QByteArray &out)
{
    // A text starting with "@" is written with a second one, so that it
    // never reads as a typed value.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    qsizetype runStart = -1;
    const auto flushRun = [&](qsizetype end) {
        if (runStart >= 0)
            out += QStringView(text).sliced(runStart, end - runStart).toUtf8();
        runStart = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextIfHex && c < 0x80 && hexValue(char(c)) >= 0) {
            flushRun(i);
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        const char *escape = nullptr;
        switch (c) {
        case u'\0':
            escape = "\\0";
            escapeNextIfHex = true;
            break;
        case u'\a': escape = "\\a"; break;
        case u'\b': escape = "\\b"; break;
        case u'\f': escape = "\\f"; break;
        case u'\n': escape = "\\n"; break;
        case u'\r': escape = "\\r"; break;
        case u'\t': escape = "\\t"; break;
        case u'\v': escape = "\\v"; break;
        case u'"': escape = "\\\""; break;
        case u'\\': escape = "\\\\"; break;
        default: break;
        }
        if (escape) {
            flushRun(i);
            out += escape;
        } else if (c <= 0x1F || c == 0xFEFF) {
            // A byte-order mark written as it is would vanish on reading
            // when it comes first.
            flushRun(i);
            out += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHex = true;
        } else if (runStart < 0) {
            runStart = i;
        }
    }
    flushRun(text.size());
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

StoreText readStoreText(QByteArrayView bytes)
{
    StoreText result;
    if (bytes.contains('\0'))
        result.damaged = true;
    // Valid UTF-8, and only that, comes back the same through a decoding.
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        result.damaged = true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    QString section;
    qsizetype pos = 0, start = 0, length = 0, equals = -1;
    while (nextLine(bytes, pos, start, length, equals)) {
        const QByteArrayView line = bytes.sliced(start, length);
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0) {
                result.damaged = true;
                close = length;
            }
            const QByteArrayView name = line.first(close).sliced(1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescapedKey(name);
            if (!section.isEmpty()) {
                const bool known = std::any_of(result.sections.cbegin(), result.sections.cend(),
                                               [&](const StoreSection &s) { return s.name == section; });
                if (!known)
                    result.sections.append({section, line.first(qMin(close + 1, length)).toByteArray()});
            }
            continue;
        }
        if (equals < 0) {
            if (!line.startsWith(';'))
                result.damaged = true;
            continue;
        }
        equals -= start;
        StoreLine entry;
        entry.section = section;
        entry.key = unescapedKey(line.first(equals).trimmed());
        QString text;
        if (unescapedValue(line.sliced(equals + 1), text))
            entry.text = plainText(text);
        entry.raw = line.toByteArray();
        result.lines.append(std::move(entry));
    }
    return result;
}

QByteArray storeLineText(const QString &key, const QString &text)
{
    QByteArray out;
    appendEscapedKey(key, out);
    out += '=';
    appendEscapedText(text, out);
    return out;
}

} // namespace nimbora
