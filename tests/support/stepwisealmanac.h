#pragma once
// The month page's reading as first written: five whole-text replacements
// between a split and a join. Slow on pages full of tags, but plainly
// right; the single walk the widget uses must give the same for every
// input (the tests and the fuzz target compare against it).
#include "net/textlines.h"

#include <QByteArray>
#include <QString>

namespace nimbora::testing {

inline QString stepwiseNormalise(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char('\t'));
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1String(">"), QLatin1String(">\r"));
    s.replace(QChar(0x0151), QLatin1Char('o'));
    s.replace(QLatin1String("\r\r"), QLatin1String("\r"));
    return s;
}

inline LineList stepwiseLines(const QByteArray &body)
{
    LineList lines;
    LinesFromBytes(body, lines);
    TextToLines(lines, stepwiseNormalise(LinesToText(lines)));
    return lines;
}

} // namespace nimbora::testing
