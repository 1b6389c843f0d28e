#include "almanac.h"

#include "common/lines.h"
#include "common/sites.h"
#include "net/shapedlines.h"

namespace nimbora {

namespace {

const QString Marker = QStringLiteral("<divclass='nap_adat'>");

// The phase is told by the length of its name alone: the page is decoded one
// character per byte, so the UTF-8 names (Újhold, Telehold, Első negyed and
// Utolsó negyed, without their blank) measure 7, 8, 11 and 13.
std::optional<MoonPhase> phaseByNameLength(qsizetype length)
{
    switch (length) {
    case 7: return MoonPhase::NewMoon;
    case 8: return MoonPhase::FullMoon;
    case 11: return MoonPhase::FirstQuarter;
    case 13: return MoonPhase::LastQuarter;
    default: return std::nullopt;
    }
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
    QChar first() const { return m_plain.front(); }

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

namespace {

// The reading, one line at a time from the page's first: today's cell
// (with the phase link, if any), then the marker after it, then the sun's
// line, a line between and the moon's line. It needs nothing of the page
// after the moon's line.
class AlmanacReader {
public:
    explicit AlmanacReader(int day)
        : m_today(day)
    {
    }

    // Whether a line that starts with first (null: an empty line) can be
    // the one looked for now: today's cell starts with the day's number,
    // the marker with "<", and after it every line counts.
    bool mayWant(QChar first) const
    {
        switch (m_next) {
        case Next::Cell: return first == m_today.first();
        case Next::Marker: return first == Marker.front();
        default: return true;
        }
    }

    // False once the reading needs no more lines.
    bool take(const QString &line)
    {
        switch (m_next) {
        case Next::Cell:
            if (!m_today.isCell(line))
                return true;
            if (line.startsWith(m_today.phase()))
                readPhase(line);
            m_next = Next::Marker;
            return true;
        case Next::Marker:
            if (line == Marker)
                m_next = Next::Sun;
            return true;
        case Next::Sun:
            m_reading.sun = timesFrom(line);
            m_next = Next::Between;
            return true;
        case Next::Between: m_next = Next::Moon; return true;
        case Next::Moon:
            m_reading.moon = timesFrom(line);
            m_next = Next::Done;
            return false;
        case Next::Done: break;
        }
        return false;
    }

    // The page ended: a reading that ran out of lines says which it lacked.
    SunAndMoon result() const
    {
        SunAndMoon r = m_reading;
        switch (m_next) {
        case Next::Cell: r.missing = SunAndMoon::Missing::TodaysCell; break;
        case Next::Marker: r.missing = SunAndMoon::Missing::Marker; break;
        case Next::Sun: r.missing = SunAndMoon::Missing::SunLine; break;
        case Next::Between: r.missing = SunAndMoon::Missing::LineBetween; break;
        case Next::Moon: r.missing = SunAndMoon::Missing::MoonLine; break;
        case Next::Done: break;
        }
        return r;
    }

private:
    enum class Next { Cell, Marker, Sun, Between, Moon, Done };

    void readPhase(QString name)
    {
        m_reading.phaseLinked = true;
        const qsizetype quote = name.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            name.remove(0, quote + 1);
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            name.truncate(colon);
        m_reading.phase = phaseByNameLength(name.size());
    }

    TodaysCell m_today;
    Next m_next = Next::Cell;
    SunAndMoon m_reading;
};

} // namespace

SunAndMoon readAlmanac(const LineList &lines, int day)
{
    AlmanacReader reader(day);
    for (const QString &line : lines)
        if (!reader.take(line))
            break;
    return reader.result();
}

SunAndMoon readAlmanac(const QByteArray &body, QDate today)
{
    // The page's lines are made one at a time and let go: a month page is
    // thousands of lines of menus and calendar, none of them kept.
    AlmanacReader reader(today.day());
    shapedLinesEach<PageLine>(
        body, [&](QChar first) { return reader.mayWant(first); },
        [&](const QString &line) { return reader.take(line); });
    return reader.result();
}

} // namespace nimbora
