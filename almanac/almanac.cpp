#include "almanac.h"

#include "common/errors.h"
#include "common/lines.h"
#include "common/sites.h"
#include "net/shapedlines.h"

namespace nimbora {

namespace {

const QString Marker = QStringLiteral("<divclass='nap_adat'>");

struct MoonPhase {
    int nameLength; // bytes of the UTF-8 name, read one character per byte
    int pictureIndex;
    const char *hint; // UTF-8
};

// The phase is told by the length of its name alone: the page is decoded one
// character per byte, so the UTF-8 names measure 7, 8, 11 and 13.
constexpr MoonPhase MoonPhases[] = {
    {7, 0, "Holdfázis: Újhold"},
    {8, 2, "Holdfázis: Telehold"},
    {11, 1, "Holdfázis: Első negyed"},
    {13, 3, "Holdfázis: Utolsó negyed"},
};

const MoonPhase *phaseByNameLength(qsizetype length)
{
    for (const MoonPhase &p : MoonPhases)
        if (p.nameLength == length)
            return &p;
    return nullptr;
}

// A copy of a sun or moon line with the markup that surrounds the times
// removed; an em dash stands for a missing time and takes a time's width.
QString cleanTimeLine(QString line)
{
    line.remove(QStringLiteral("</div>"));
    line.remove(QStringLiteral("&nbsp;"));
    line.replace(QStringLiteral("&#8212;"), QStringLiteral("--:--"));
    return line;
}

RiseAndSet timesFrom(const QString &line)
{
    const QString cleaned = cleanTimeLine(line);
    // A short line gives what it has; mid() never reads past the end.
    return {cleaned.mid(0, 5), cleaned.mid(5, 5)};
}

} // namespace

QString almanacAddress(int month)
{
    return almanacUrlPrefix() + QString::number(month) + QLatin1String(AlmanacUrlAnchor);
}

QString normaliseAlmanacText(const QString &text)
{
    // The replacements of the page's text form, in their order and each as
    // one left-to-right pass: blanks and tabs go, ">" gains a CR after it,
    // "ő" becomes "o", and then every pair of CRs becomes one (a run of
    // three gives two). Done here in a single walk, so the cost follows the
    // length of the page however many tags it holds.
    QString out;
    out.reserve(text.size() + text.count(QLatin1Char('>')));
    qsizetype crRun = 0;
    const auto endRun = [&] {
        out.append(QString((crRun + 1) / 2, QLatin1Char('\r')));
        crRun = 0;
    };
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\t':
        case u' ': continue;
        case u'\r': ++crRun; continue;
        case u'>':
            endRun();
            out.append(c);
            crRun = 1;
            continue;
        case 0x0151: c = QLatin1Char('o'); break;
        default: break;
        }
        endRun();
        out.append(c);
    }
    endRun();
    return out;
}

namespace {

// The page's text form, line by line: blanks and tabs go, "ő" becomes "o"
// and a line also ends after every ">". What follows the last ">" of a line
// is a line of its own only when anything of it is left, and a line left
// empty (or holding only blanks) stays one empty line, just as the five
// replacements on the whole text and a second split give.
struct PageLine {
    static constexpr bool drops(char16_t c) { return c == u'\t' || c == u' '; }
    static constexpr bool cutsAfter(char16_t c) { return c == u'>'; }
    static constexpr char16_t map(char16_t c) { return c == 0x0151 ? u'o' : c; }
};

// Today's calendar cell: the day's number and either the end of the cell
// or the phase link.
class TodaysCell {
public:
    explicit TodaysCell(int day)
        : m_plain(QString::number(day) + QStringLiteral("</div>"))
        , m_phase(QString::number(day) + QStringLiteral("<ahref"))
    {
    }

    const QString &phase() const { return m_phase; }

    bool isCell(const QString &line) const
    {
        // Most lines fail on their first character.
        return line.startsWith(QStringView(m_plain).first(1))
            && (line.startsWith(QStringView(m_plain)) || line.startsWith(QStringView(m_phase)));
    }

private:
    QString m_plain;
    QString m_phase;
};

} // namespace

LineList almanacLines(const QByteArray &body)
{
    LineList lines;
    shapedLinesFromBytes<PageLine>(body, lines);
    return lines;
}

AlmanacReading readAlmanac(const LineList &lines, int day)
{
    AlmanacReading r;
    const TodaysCell today(day);
    qsizetype at = 0;
    while (at < lines.size() && !today.isCell(lines.at(at)))
        ++at;
    if (at < lines.size() && lines.at(at).startsWith(today.phase())) {
        r.phaseShown = true;
        QString name = lines.at(at);
        const qsizetype quote = name.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            name.remove(0, quote + 1);
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            name.truncate(colon);
        if (const MoonPhase *p = phaseByNameLength(name.size())) {
            r.phasePicture = p->pictureIndex;
            r.phaseHint = QString::fromUtf8(p->hint);
        }
    }

    // After the marker: the sun's line, a line between, the moon's line.
    const qsizetype marker = at < lines.size() ? lines.indexOf(Marker, at) : -1;
    const qsizetype after = marker < 0 ? 0 : lines.size() - marker - 1;
    // A page that lacks them fails where its reading runs out of lines.
    if (marker < 0 || after == 0) {
        r.failure = ListIndexError(0).message();
        return r;
    }
    r.sun = timesFrom(lines.at(marker + 1));
    if (after < 3) {
        r.failure = ListIndexError(0).message();
        return r;
    }
    r.moon = timesFrom(lines.at(marker + 3));
    return r;
}

} // namespace nimbora
