#include "almanac.h"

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

// The line is copied before the display is touched: the display may run
// code that replaces the list.
void showPhase(Display &display, const QString &linkLine)
{
    QString name = linkLine;
    const qsizetype quote = name.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        name.remove(0, quote + 1);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name.truncate(colon);
    if (const MoonPhase *p = phaseByNameLength(name.size())) {
        display.setPicture(Element::ImageHoldFazis, {Collection::PngCollectionHold, p->pictureIndex});
        display.setHint(Element::ImageHoldFazis, QString::fromUtf8(p->hint));
    }
    // An unknown length shows whatever picture the image had before.
    display.setShown(Element::ImageHoldFazis, true);
    display.repaintNow(Element::ImageHoldFazis);
}

void showTimes(Display &display, const QString &line, Element first, const char *firstHint, Element second,
               const char *secondHint)
{
    const QString cleaned = cleanTimeLine(line);
    // A short line gives what it has; mid() never reads past the end.
    const QString a = cleaned.mid(0, 5);
    const QString b = cleaned.mid(5, 5);
    display.setText(first, a);
    display.setHint(first, QString::fromUtf8(firstHint) + a);
    display.setText(second, b);
    display.setHint(second, QString::fromUtf8(secondHint) + b);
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

    // A QString or a line not made yet (shapedlines::LineView).
    template <typename Line> bool isCell(const Line &line) const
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

void almanacLinesFromBytes(const QByteArray &body, LineList &lines) { shapedLinesFromBytes<PageLine>(body, lines); }

void almanacReadLinesFromBytes(const QByteArray &body, int day, LineList &lines)
{
    // ParseNapHold drops every line before today's cell, then every line
    // between the cell and the marker (unless the display has given it
    // another list meanwhile, which it then reads instead): those are not
    // made at all. A page's filler and calendar are thousands of lines.
    const TodaysCell today(day);
    enum class Next { Cell, Marker, Rest } next = Next::Cell;
    shapedLinesFromBytesWhere<PageLine>(
        body, lines,
        [&](const auto &line) {
            switch (next) {
            case Next::Cell:
                if (!today.isCell(line))
                    return false;
                next = Next::Marker;
                return true;
            case Next::Marker:
                if (!line.equals(QStringView(Marker)))
                    return false;
                next = Next::Rest;
                return true;
            case Next::Rest: break;
            }
            return true;
        },
        // Most of a page's lines start with "<": the cell's day number
        // picks out the few worth comparing.
        [&]() -> char16_t {
            switch (next) {
            case Next::Cell: return today.first().unicode();
            case Next::Marker: return Marker.front().unicode();
            case Next::Rest: break;
            }
            return 0;
        });
}

void ParseNapHold(Context &ctx)
{
    Display &display = ctx.display;
    LineList &lines = ctx.state.NapHoldLines;

    display.setShown(Element::ImageHoldFazis, false);

    // The lines before today's cell go.
    const TodaysCell today(ctx.state.TodayDay);
    qsizetype cell = 0;
    while (cell < lines.size() && !today.isCell(lines.at(cell)))
        ++cell;
    lines.remove(0, cell);
    if (!lines.isEmpty() && lines.constFirst().startsWith(today.phase()))
        showPhase(display, lines.constFirst());

    // The display may have run code that replaced the list: it is searched
    // afresh.
    const qsizetype marker = lines.indexOf(Marker);
    lines.remove(0, marker < 0 ? lines.size() : marker);
    // The few lines left would otherwise keep the whole page's room until
    // the next fetch.
    lines.squeeze();
    deleteLine(lines, 0); // the marker

    showTimes(display, lineAt(lines, 0), Element::LabelNapkelte, "A napkelte időpontja: ", Element::LabelNapnyugta,
              "A napnyugta időpontja: ");

    deleteLine(lines, 0);
    deleteLine(lines, 0);

    showTimes(display, lineAt(lines, 0), Element::LabelHoldkelte, "A holdkelte időpontja: ", Element::LabelHoldnyugta,
              "A holdnyugta időpontja: ");
}

} // namespace nimbora
