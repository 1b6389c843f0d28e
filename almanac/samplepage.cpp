#include "samplepage.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace nimbora {

namespace {

constexpr double SynodicMonth = 29.530588;
constexpr double Pi = 3.14159265358979323846;
constexpr double Latitude = 47.4979; // Budapest
constexpr double Longitude = 19.0402;

// A new moon to count from: 6 January 2000, 18:14 UTC.
QDateTime referenceNewMoon() { return QDateTime(QDate(2000, 1, 6), QTime(18, 14), Qt::UTC); }

QDate lastSunday(int year, int month)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    while (d.dayOfWeek() != 7)
        d = d.addDays(-1);
    return d;
}

// Hungary keeps CET, and CEST from the last Sunday of March to the last
// Sunday of October. Hour granularity is all the sample needs.
int utcOffsetHours(const QDate &date)
{
    const QDate summerStart = lastSunday(date.year(), 3);
    const QDate summerEnd = lastSunday(date.year(), 10);
    return (date >= summerStart && date < summerEnd) ? 2 : 1;
}

QDateTime toLocal(const QDateTime &utc)
{
    const QDateTime guess = utc.addSecs(3600);
    return utc.addSecs(3600 * utcOffsetHours(guess.date()));
}

QString hhmm(double minutesOfDay)
{
    int m = int(std::lround(minutesOfDay));
    m = ((m % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

struct PhaseDay {
    int phase; // 0 new, 1 first quarter, 2 full, 3 last quarter
    QString time;
};

const char *const PhaseNames[4] = {"Újhold", "Első negyed", "Telehold", "Utolsó negyed"};
const char *const PhaseImages[4] = {"ujhold", "elso_negyed", "telehold", "utolso_negyed"};

// The quarter phases that fall into the month, by local day.
QMap<int, PhaseDay> phaseDays(int year, int month)
{
    QMap<int, PhaseDay> days;
    const QDateTime ref = referenceNewMoon();
    const QDateTime monthStart(QDate(year, month, 1), QTime(0, 0), Qt::UTC);
    const double daysFromRef = ref.secsTo(monthStart) / 86400.0;
    const long long firstQuarter = (long long)std::floor(daysFromRef / (SynodicMonth / 4)) - 2;
    for (long long k = firstQuarter; k < firstQuarter + 10; ++k) {
        const QDateTime utc = ref.addSecs((long long)std::llround(k * SynodicMonth / 4 * 86400.0));
        const QDateTime local = toLocal(utc);
        if (local.date().year() != year || local.date().month() != month)
            continue;
        const int phase = int(((k % 4) + 4) % 4);
        days.insert(local.date().day(), {phase, local.time().toString(QStringLiteral("HH:mm"))});
    }
    return days;
}

// Sunrise and sunset in local minutes of day, by the usual approximation
// (declination and equation of time from the day of the year, -0.833° for
// refraction and the sun's radius).
QPair<double, double> sunTimes(const QDate &date)
{
    const int n = date.dayOfYear();
    const double rad = Pi / 180.0;
    const double decl = -23.44 * std::cos(rad * 360.0 / 365.0 * (n + 10));
    const double b = rad * 360.0 / 365.0 * (n - 81);
    const double eot = 9.87 * std::sin(2 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b);
    const double cosH = (std::sin(-0.833 * rad) - std::sin(Latitude * rad) * std::sin(decl * rad))
                      / (std::cos(Latitude * rad) * std::cos(decl * rad));
    const double h = std::acos(std::clamp(cosH, -1.0, 1.0)) / rad; // degrees
    const double noonUtc = 720.0 - 4.0 * Longitude - eot;
    const double offset = 60.0 * utcOffsetHours(date);
    return {noonUtc - 4.0 * h + offset, noonUtc + 4.0 * h + offset};
}

// Moon age in days at a moment.
double moonAge(const QDateTime &utc)
{
    const double d = referenceNewMoon().secsTo(utc) / 86400.0;
    return std::fmod(std::fmod(d, SynodicMonth) + SynodicMonth, SynodicMonth);
}

// A rough moon event: the moon rises about at six in the morning at new
// moon and fifty minutes later every day; it sets about twelve hours after.
// Returns the local minute of day, or -1 when the event slips past midnight
// and the day has none.
double moonEvent(const QDate &date, double baseMinutes)
{
    const QDateTime midnightUtc = QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(-3600 * utcOffsetHours(date));
    const double age = moonAge(midnightUtc);
    const double drift = 1440.0 / SynodicMonth; // minutes per day of age
    double x = std::fmod(baseMinutes + age * drift, 1440.0);
    x /= (1.0 - 1.0 / SynodicMonth); // the moon keeps drifting during the day
    return x < 1440.0 ? x : -1.0;
}

QString moonTime(double minutes) { return minutes < 0 ? QStringLiteral("&#8212;") : hhmm(minutes); }

const char *const MonthNames[12] = {"január", "február",   "március",    "április", "május",    "június",
                                    "július", "augusztus", "szeptember", "október", "november", "december"};
const char *const WeekDays[7] = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};

class PageWriter {
public:
    explicit PageWriter(bool lfOnly)
        : m_eol(lfOnly ? "\n" : "\r\n")
    {
    }
    void line(const QString &text) { m_page += text.toUtf8() + m_eol; }
    void blank() { m_page += m_eol; }
    QByteArray page() const { return m_page; }

private:
    QByteArray m_eol;
    QByteArray m_page;
};

// Filler after the "<body>" line, so that it stands before everything the
// reading looks for.
QByteArray grown(QByteArray page, qsizetype size, bool lfOnly)
{
    const qsizetype body = page.indexOf("<body>");
    if (body < 0 || page.size() >= size)
        return page;
    const QByteArray lineEnd = lfOnly ? "\n" : "\r\n";
    QByteArray filler;
    for (int i = 0; filler.size() < size - page.size(); ++i)
        filler += "\t\t<li class='menu'><a href='/hirek/" + QByteArray::number(i)
                + "' title='H\xC3\xADrek'>Napi h\xC3\xADr " + QByteArray::number(i) + "</a></li>" + lineEnd;
    page.insert(body + qsizetype(sizeof "<body>") - 1 + lineEnd.size(), filler);
    return page;
}

QByteArray ungrownSamplePage(const QDate &today, const AlmanacPageOptions &options)
{
    const int year = today.year();
    const int month = today.month();
    const QString monthName = QString::fromUtf8(MonthNames[month - 1]);
    QMap<int, PhaseDay> phases = phaseDays(year, month);
    if (options.phaseToday && !phases.isEmpty() && !phases.contains(today.day())) {
        auto nearest = phases.cbegin();
        for (auto it = phases.cbegin(); it != phases.cend(); ++it) {
            if (std::abs(it.key() - today.day()) < std::abs(nearest.key() - today.day()))
                nearest = it;
        }
        phases.insert(today.day(), nearest.value());
    }

    PageWriter w(options.lfOnly);
    w.line(QStringLiteral("<!DOCTYPE html>"));
    w.line(QStringLiteral("<html lang='hu'>"));
    w.line(QStringLiteral("<head>"));
    w.line(QStringLiteral("\t<meta charset='utf-8' />"));
    w.line(QStringLiteral("\t<title>Nap és Hold - %1. %2</title>").arg(year).arg(monthName));
    w.line(QStringLiteral("\t<link rel='stylesheet' type='text/css' href='/css/naphold.css' />"));
    w.line(QStringLiteral("</head>"));
    w.blank();
    w.line(QStringLiteral("<body>"));
    w.line(QStringLiteral("<div id='tartalom'>"));
    w.line(QStringLiteral("\t<h1>Napkelte, napnyugta, holdkelte, holdnyugta</h1>"));
    w.line(QStringLiteral("\t<p class='leiras'>Az időpontok Budapestre vonatkoznak, helyi időben.</p>"));
    w.blank();

    // Month tabs, as the page lets the visitor page through the year.
    w.line(QStringLiteral("\t<ul class='fulek'>"));
    for (int m = 1; m <= 12; ++m) {
        w.line(QStringLiteral("\t\t<li%1><a href='index.php?no=0&amp;ful=%2#aktp'>%3</a></li>")
                   .arg(m == month ? QStringLiteral(" class='aktiv'") : QString())
                   .arg(m)
                   .arg(QString::fromUtf8(MonthNames[m - 1])));
    }
    w.line(QStringLiteral("\t</ul>"));
    w.blank();

    // The calendar.
    w.line(QStringLiteral("\t<a name='aktp'></a>"));
    w.line(QStringLiteral("\t<div class='naptar'>"));
    w.line(QStringLiteral("\t\t<div class='honap'>%1. %2</div>").arg(year).arg(monthName));
    w.line(QStringLiteral("\t\t<div class='het fejlec'>"));
    for (const char *wd : WeekDays)
        w.line(QStringLiteral("\t\t\t<div class='napnev'>%1</div>").arg(QString::fromUtf8(wd)));
    w.line(QStringLiteral("\t\t</div>"));

    const QDate first(year, month, 1);
    const int days = first.daysInMonth();
    int column = first.dayOfWeek() - 1; // Monday first
    w.line(QStringLiteral("\t\t<div class='het'>"));
    for (int c = 0; c < column; ++c)
        w.line(QStringLiteral("\t\t\t<div class='ures'></div>"));
    for (int d = 1; d <= days; ++d) {
        if (column == 7) {
            w.line(QStringLiteral("\t\t</div>"));
            w.line(QStringLiteral("\t\t<div class='het'>"));
            column = 0;
        }
        const bool isToday = d == today.day();
        const QString cls = isToday ? QStringLiteral("nap ma") : QStringLiteral("nap");
        if (isToday && !options.withDayLine) {
            // A cell that has lost its number.
            w.line(QStringLiteral("\t\t\t<div class='%1'></div>").arg(cls));
        } else if (phases.contains(d)) {
            const PhaseDay &p = phases[d];
            // The day's number comes first, the phase link with its icon
            // after it.
            w.line(QStringLiteral("\t\t\t<div class='%1 fazis'>%2<a href='#aktp' title=\"%3: %4\">"
                                  "<img src='/images/naphold/%5.gif' alt='' /></a></div>")
                       .arg(cls)
                       .arg(d)
                       .arg(QString::fromUtf8(PhaseNames[p.phase]), p.time, QString::fromUtf8(PhaseImages[p.phase])));
        } else {
            w.line(QStringLiteral("\t\t\t<div class='%1'>%2</div>").arg(cls).arg(d));
        }
        ++column;
    }
    for (; column < 7; ++column)
        w.line(QStringLiteral("\t\t\t<div class='ures'></div>"));
    w.line(QStringLiteral("\t\t</div>"));
    w.line(QStringLiteral("\t</div>"));
    w.blank();

    // Today's data.
    const QPair<double, double> sun = sunTimes(today);
    const QString moonrise = moonTime(moonEvent(today, 360.0));
    const QString moonset = moonTime(moonEvent(today, 360.0 + 745.0));
    w.line(QStringLiteral("\t<div class='mai'>"));
    w.line(QStringLiteral("\t\t<h2>%1. %2 %3.</h2>").arg(year).arg(monthName).arg(today.day()));
    w.line(QStringLiteral("\t\t<span class='cim'>Napkelte / napnyugta:</span>"));
    if (options.withMarker)
        w.line(QStringLiteral("\t\t<div class='nap_adat'>"));
    else
        w.line(QStringLiteral("\t\t<div class='nap_adatok'>"));
    const QStringList afterMarker = {
        QStringLiteral("\t\t\t%1&nbsp;%2</div>").arg(hhmm(sun.first), hhmm(sun.second)),
        QStringLiteral("\t\t<div class='hold_adat' title='Holdkelte / holdnyugta'>"),
        QStringLiteral("\t\t\t%1&nbsp;%2</div>").arg(moonrise, moonset),
    };
    const int keep = std::clamp(options.linesAfterMarker, 0, int(afterMarker.size()));
    for (int i = 0; i < keep; ++i)
        w.line(afterMarker.at(i));
    if (keep < int(afterMarker.size()))
        return w.page(); // the page ends there, as a cut-off download would

    w.line(QStringLiteral("\t</div>"));
    w.blank();
    w.line(QStringLiteral("\t<p class='megjegyzes'>A holdfázisok időpontja a hivatkozás fölé "
                          "állva olvasható.</p>"));
    w.line(QStringLiteral("</div>"));
    w.line(QStringLiteral("<div id='lablec'>"));
    w.line(QStringLiteral("\t<span>&copy; %1</span>").arg(year));
    w.line(QStringLiteral("</div>"));
    w.line(QStringLiteral("</body>"));
    w.line(QStringLiteral("</html>"));
    return w.page();
}

} // namespace

QByteArray almanacSamplePage(const QDate &today, const AlmanacPageOptions &options)
{
    return grown(ungrownSamplePage(today, options), options.grownTo, options.lfOnly);
}

} // namespace nimbora
