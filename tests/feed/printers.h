#pragma once
// Readable GoogleTest output for the Qt and reading types the tests compare.
#include "common/display.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

inline void PrintTo(const QString &s, std::ostream *os)
{
    QString shown = s;
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    *os << '"' << shown.toStdString() << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (char c : b) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\')
            *os << c;
        else
            *os << "\\x"
                << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
    }
    *os << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(list.at(i), os);
    }
    *os << '}';
}

namespace nimbora {
inline void PrintTo(const PictureRef &p, std::ostream *os)
{
    *os << "(collection " << int(p.collection) << ", index " << p.index << ')';
}
} // namespace nimbora

// A table row's name as a test name: letters and digits kept, anything else
// an underscore.
inline std::string testName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ? *p : '_';
    return out;
}
