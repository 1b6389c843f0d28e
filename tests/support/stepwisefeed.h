#pragma once
// The feed's reading as first written: split, then every tab and every
// space removed through the text form. The single walk the widget uses must
// give the same for every input (the tests and the fuzz target compare
// against it).
#include "net/textlines.h"

#include <QByteArray>
#include <QString>

namespace nimbora::testing {

inline LineList stepwiseFeedLines(const QByteArray &body)
{
    LineList lines;
    LinesFromBytes(body, lines);
    QString text = LinesToText(lines);
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char(' '));
    TextToLines(lines, text);
    return lines;
}

} // namespace nimbora::testing
