#pragma once
// Readable GoogleTest output for the Qt and display types the tests compare.
#include "common/display.h"
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    QString shown = s;
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    *os << '"' << shown.toStdString() << '"';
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
