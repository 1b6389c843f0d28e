#include "feed.h"

#include "common/convert.h"
#include "common/sites.h"

namespace nimbora {

namespace {

struct Folding {
    QChar lower;
    QChar upper; // null: the capital letter is left alone
    QChar plain;
};

// In this order. The capital Á is left as it is; ű and Ű
// are never folded.
const Folding Foldings[] = {
    {QChar(0x00E1), QChar(), QLatin1Char('a')},       // á
    {QChar(0x00E9), QChar(0x00C9), QLatin1Char('e')}, // é É
    {QChar(0x00ED), QChar(0x00CD), QLatin1Char('i')}, // í Í
    {QChar(0x00F3), QChar(0x00D3), QLatin1Char('o')}, // ó Ó
    {QChar(0x00F6), QChar(0x00D6), QLatin1Char('o')}, // ö Ö
    {QChar(0x0151), QChar(0x0150), QLatin1Char('o')}, // ő Ő
    {QChar(0x00FA), QChar(0x00DA), QLatin1Char('u')}, // ú Ú
    {QChar(0x00FC), QChar(0x00DC), QLatin1Char('u')}, // ü Ü
};

const QString SkyTag = QStringLiteral("<sky>");
const QString TempTag = QStringLiteral("<temp>");
constexpr int SkyCloseLength = 6;  // "</sky>"
constexpr int TempCloseLength = 7; // "</temp>"

} // namespace

QString VarosToUrl(const QString &name)
{
    QString s = name;
    for (const Folding &f : Foldings) {
        s.replace(f.lower, f.plain);
        if (!f.upper.isNull())
            s.replace(f.upper, f.plain);
    }
    return s;
}

QString feedAddress(const QString &varos)
{
    // A typed favourite is free text: the characters that would end or
    // extend the query ("&", "#", "+", ";") or start an escape ("%") stay
    // part of the place name. No catalogue name holds any of them.
    QString name = VarosToUrl(varos);
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('&'), QLatin1String("%26"));
    name.replace(QLatin1Char('#'), QLatin1String("%23"));
    name.replace(QLatin1Char('+'), QLatin1String("%2B"));
    name.replace(QLatin1Char(';'), QLatin1String("%3B"));
    return feedUrlPrefix() + name;
}

Conditions readFeed(const LineList &lines, qsizetype from)
{
    Conditions r;
    qsizetype at = from;
    while (at < lines.size() && !lines.at(at).startsWith(SkyTag))
        ++at;
    if (at < lines.size()) {
        QString code = lines.at(at).mid(SkyTag.size());
        if (code.size() >= SkyCloseLength)
            code.chop(SkyCloseLength);
        r.skyCode = toInteger(code);
        if (!r.skyCode) {
            // The sky line stays unread: a second reading meets it again.
            r.failed = Conditions::Failure::SkyCode;
            r.unconverted = code;
            r.rest = at;
            return r;
        }
    }

    // The temperature line is looked for from the sky line on.
    while (at < lines.size() && !lines.at(at).startsWith(TempTag))
        ++at;
    r.rest = at;
    if (at == lines.size())
        return r;
    QString value = lines.at(at).mid(TempTag.size());
    if (value.size() >= TempCloseLength)
        value.chop(TempCloseLength);
    if (value == QLatin1String("-0"))
        value = QStringLiteral("0");
    r.temperature = value;
    r.celsius = toReal(value);
    if (!r.celsius) {
        r.failed = Conditions::Failure::Temperature;
        r.unconverted = value;
    }
    return r;
}

} // namespace nimbora
