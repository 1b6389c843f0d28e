#include "storefile.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <utility>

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
// ends it. False when no line is left. Sets comment when it skipped one.
bool nextLine(QByteArrayView data, qsizetype &pos, qsizetype &start, qsizetype &length, qsizetype &equals,
              bool &comment)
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
                comment = true;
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
    if (!bytes.contains('%') && !bytes.contains('\\'))
        return decoded;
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

// The value as QSettings unquotes and unescapes it: one text, or the items
// of a list where an unquoted comma makes it one.
QStringList unescapedValue(QByteArrayView bytes)
{
    QStringList parts;
    QString text;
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
            list = true;
            ++i;
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            parts.append(std::exchange(text, QString()));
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
    parts.append(text);
    Q_ASSERT(list == (parts.size() > 1));
    return parts;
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

void appendEscapedKey(const QString &key, QByteArray &out)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        // A backslash right before "=" would escape it and run the name into
        // its value: a "/" at the end is written in the other form.
        if (c == u'/' && i + 1 < key.size()) {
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

// The text as QSettings escapes it, and also every UTF-16 unit that UTF-8
// cannot carry (a lone surrogate), so that it reads back unchanged.
void appendEscapedText(const QString &text, QByteArray &out)
{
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
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (runStart < 0)
                runStart = i;
            ++i;
        } else if (c <= 0x1F || c == 0xFEFF || QChar::isSurrogate(c)) {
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

// Where a section line leads: "" for [General], else the name and "/".
QString sectionPrefix(QByteArrayView line, qsizetype close)
{
    const QByteArrayView name = line.first(close).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
    return unescapedKey(name) + QLatin1Char('/');
}

bool isNamed(const QString &key, const QStringList &names)
{
    for (const QString &name : names) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The entries of a file as they are found, each with the section it came
// from.
class EntryCollector {
public:
    EntryCollector(StoreText &result, const QStringList *onlyNames)
        : m_result(result)
        , m_onlyNames(onlyNames)
    {
    }

    // The lines of one stretch of a section: the lines between two section
    // lines, or before the first.
    void readPart(QByteArrayView part, const QString &prefix, bool fileStart)
    {
        if (m_onlyNames && !prefix.isEmpty())
            return;
        qsizetype pos = 0, start = 0, length = 0, equals = -1;
        bool comment = false;
        while (nextLine(part, pos, start, length, equals, comment)) {
            const QByteArrayView line = part.sliced(start, length);
            if (equals < 0) {
                // QSettings calls such a line a format error, also the mark
                // alone that a file starting with one and a section line
                // gives; that one is no fault of the file.
                if (!(fileStart && start == 0 && line == QByteArrayView("\xEF\xBB\xBF")) && !line.startsWith(';'))
                    m_result.damaged = m_result.dropsContent = true;
                continue;
            }
            equals -= start;
            const QByteArrayView rawKey = line.first(equals).trimmed();
            if (m_onlyNames && !mayBeNamed(rawKey))
                continue;
            const QString key = prefix + unescapedKey(rawKey);
            if (m_onlyNames && !isNamed(key, *m_onlyNames))
                continue;
            take(key, prefix, unescapedValue(line.sliced(equals + 1)));
        }
        if (comment)
            m_result.dropsContent = true;
    }

private:
    // A name of plain ASCII without escapes is compared as it stands,
    // without decoding it: a large file is mostly other names. (Others may
    // match a name in any letter case only once decoded: "\u017F" is an "s".)
    bool mayBeNamed(QByteArrayView raw) const
    {
        if (std::any_of(raw.begin(), raw.end(), [](char c) { return c == '%' || c == '\\' || uchar(c) >= 0x80; }))
            return true;
        return std::any_of(m_onlyNames->cbegin(), m_onlyNames->cend(), [&](const QString &name) {
            return QLatin1StringView(raw).compare(name, Qt::CaseInsensitive) == 0;
        });
    }

    // QSettings reads the sections one after the other in the order of their
    // names, each with its stretches in file order; where two give the same
    // key, the one it reads last wins.
    void take(const QString &key, const QString &prefix, QStringList &&parts)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.cend()) {
            m_index.insert(key, m_result.entries.size());
            m_prefixes.append(prefix);
            m_result.entries.append({key, std::move(parts)});
            return;
        }
        QString &winner = m_prefixes[*found];
        if (prefix == winner || winner < prefix) {
            winner = prefix;
            m_result.entries[*found].parts = std::move(parts);
        }
    }

    StoreText &m_result;
    const QStringList *m_onlyNames;
    QHash<QString, qsizetype> m_index;
    QList<QString> m_prefixes; // the section of each entry's value
};

} // namespace

StoreText readStoreText(QByteArrayView bytes, const QStringList *onlyNames)
{
    StoreText result;
    EntryCollector collector(result, onlyNames);
    // The section lines are looked for after a byte-order mark, but the
    // lines before the first one are read from the very start, mark and
    // all, as QSettings does: "\xEF\xBB\xBF name=x" has the name " name".
    const qsizetype from = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString prefix;
    qsizetype partStart = 0;
    qsizetype pos = from, start = 0, length = 0, equals = -1;
    bool comment = false;
    while (nextLine(bytes, pos, start, length, equals, comment)) {
        const QByteArrayView line = bytes.sliced(start, length);
        if (!line.startsWith('['))
            continue;
        collector.readPart(bytes.sliced(partStart, start - partStart), prefix, partStart == 0);
        qsizetype close = line.indexOf(']');
        if (close < 0) {
            result.damaged = true;
            close = length;
        } else if (!line.sliced(close + 1).trimmed().isEmpty()) {
            result.dropsContent = true;
        }
        prefix = sectionPrefix(line, close);
        partStart = pos;
    }
    collector.readPart(bytes.sliced(partStart), prefix, partStart == 0);
    if (!onlyNames && !result.dropsContent) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        if (utf8.hasError())
            result.dropsContent = true;
    }
    return result;
}

std::optional<QString> plainText(const QStringList &parts)
{
    if (parts.size() != 1)
        return std::nullopt;
    const QString &text = parts.constFirst();
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.endsWith(QLatin1Char(')'))) {
        if (text.startsWith(QLatin1String("@ByteArray(")) || text.startsWith(QLatin1String("@Variant("))
            || text.startsWith(QLatin1String("@DateTime(")) || text == QLatin1String("@Invalid()"))
            return std::nullopt;
        // How QSettings writes a text holding a NUL; also read by hand.
        if (text.startsWith(QLatin1String("@String(")))
            return text.sliced(8).chopped(1);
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

QByteArray storeLineText(const QString &key, const QString &text)
{
    QByteArray out;
    appendEscapedKey(key, out);
    out += '=';
    // A text starting with "@" is written with a second one, so that it
    // never reads as a typed value.
    appendEscapedText(text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text, out);
    return out;
}

QByteArray storeFileText(const QList<QPair<QString, QString>> &values, const QList<StoreEntry> &others)
{
    QByteArray out = "[General]\n";
    for (const auto &[name, text] : values)
        out += storeLineText(name, text) + '\n';
    const auto appendEntry = [&out](QStringView key, const QStringList &parts) {
        appendEscapedKey(key.toString(), out);
        out += '=';
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out += ", ";
            appendEscapedText(parts.at(i), out);
        }
        out += '\n';
    };
    // A key without a group, or under a section line with no name, stays in
    // [General] ("\\" reads as "/"); the others go under their group's
    // section line, in the order the groups first come.
    QList<QString> groups;
    QHash<QString, QList<qsizetype>> members;
    for (qsizetype i = 0; i < others.size(); ++i) {
        const QString &key = others.at(i).key;
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0) {
            appendEntry(key, others.at(i).parts);
            continue;
        }
        const QString group = key.first(slash);
        auto &list = members[group];
        if (list.isEmpty())
            groups.append(group);
        list.append(i);
    }
    for (const QString &group : std::as_const(groups)) {
        out += "\n[";
        if (group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            out += '%' + group.toLatin1();
        } else {
            appendEscapedKey(group, out);
        }
        out += "]\n";
        for (qsizetype i : std::as_const(members[group]))
            appendEntry(QStringView(others.at(i).key).sliced(group.size() + 1), others.at(i).parts);
    }
    return out;
}

} // namespace nimbora
