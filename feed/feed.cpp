#include "feed.h"

#include "common/lines.h"
#include "common/sites.h"
#include "feed/skycodes.h"
#include "feed/warnings.h"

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

// The index of the first line that starts with tag, or the size of the
// list.
qsizetype firstStartingWith(const LineList &lines, const QString &tag)
{
    qsizetype i = 0;
    while (i < lines.size() && !lines.at(i).startsWith(tag))
        ++i;
    return i;
}

} // namespace

LineList &weatherLines(ProgramState &state)
{
    if (!state.WeatherLines)
        state.WeatherLines = std::make_unique<LineList>();
    return *state.WeatherLines;
}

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

void ParseWeather(Context &ctx)
{
    Display &display = ctx.display;
    LineList &lines = weatherLines(ctx.state);

    display.setTrayHint(QStringLiteral("Nimbora+"));

    // The lines before the first of each tag go; the tag's line stays.
    lines.remove(0, firstStartingWith(lines, SkyTag));
    if (!lines.isEmpty()) {
        QString code = lines.constFirst().mid(SkyTag.size());
        if (code.size() >= SkyCloseLength)
            code.chop(SkyCloseLength);
        ShowSkyCode(ctx, code);
    }

    display.setText(Element::LabelHom, QString());

    // ShowSkyCode may have run code that replaced the list: it is searched
    // afresh.
    lines.remove(0, firstStartingWith(lines, TempTag));
    if (lines.isEmpty())
        return;
    QString value = lines.constFirst().mid(TempTag.size());

    if (value.size() >= TempCloseLength)
        value.chop(TempCloseLength);
    if (value == QLatin1String("-0"))
        value = QStringLiteral("0");

    // The unit is a dot above (U+02D9) and C, not the degree sign.
    display.setText(Element::LabelHom, value + QStringLiteral(" \u02D9C"));
    display.setHint(Element::LabelHom, QStringLiteral("Hőmérséklet: ") + display.text(Element::LabelHom));
    display.setTrayHint(QStringLiteral("Nimbora+  [") + ctx.state.Varos + QStringLiteral("]\r")
                        + display.text(Element::LabelHom) + QStringLiteral("  -  ")
                        + display.text(Element::LabelNimbora));

    ShowAlertHom(display, value);
}

} // namespace nimbora
