/*
 * Fetches the portal feed for one place and records the outcome in the shared Context. An
 * unreachable address switches the tray to offline and slows the timer. A reachable one restores
 * the online tag and interval, replaces the state's weather lines with the downloaded body's
 * lines, and stamps the refresh time on a label.
 */
#include "feed.h"

#include "common/convert.h"
#include "common/sites.h"
#include "net/debugrun.h"
#include "net/shapedlines.h"

namespace nimbora {

namespace {

struct BlanklessLine {
    // The line policy for shapedLinesFromBytes: tab and space are the only characters dropped, no
    // character cuts a line, and every kept character maps to itself.
    static constexpr bool drops(char16_t c) { return c == u'\t' || c == u' '; }
    static constexpr bool cutsAfter(char16_t) { return false; }
    static constexpr char16_t map(char16_t c) { return c; }
};

} // namespace

void feedLinesFromBytes(const QByteArray &body, LineList &lines) { shapedLinesFromBytes<BlanklessLine>(body, lines); }

void DownloadWeather(Context &ctx, const QString &url)
{
    Display &display = ctx.display;

    if (!ctx.transport.check(url)) {
        // Only the first failure while online changes the tag, restarts the timer and shows the
        // balloon; further failures while offline return quietly.
        if (display.trayTag() == OnlineTag) {
            display.setTrayTag(OfflineTag);
            // Off and on again, so the three-minute countdown starts now.
            ctx.timer.setEnabled(false);
            ctx.timer.setInterval(OfflineIntervalMs);
            ctx.timer.setEnabled(true);
            display.showBalloon(QStringLiteral("Az ") + portalSiteName()
                                    + QStringLiteral(" oldal nem elérhető, vagy nincs internetkapcsolat."),
                                OutageBalloonMs);
        }
        return;
    }

    ctx.timer.setInterval(OnlineIntervalMs);
    display.setTrayTag(OnlineTag);

    LineList &lines = weatherLines(ctx.state);
    lines.clear();
    const QByteArray body = ctx.transport.download(url);
    // The old lines were cleared first, so an empty body leaves the list empty rather than holding
    // the last reading.
    feedLinesFromBytes(body, lines);

    if (IsDebugRun()) {
        writeTextDump(QStringLiteral("_debug_nimbora_2.txt"),
                      {QStringLiteral("=== URL === URL === URL === URL === URL ==="), url, QString(),
                       QStringLiteral("=== Lista1 === Lista1 === Lista1 === Lista1 === Lista1 ==="),
                       LinesToText(lines)});
        writeRawDump(QStringLiteral("_debug_nimbora_1.txt"), body);
    }

    const QTime now = ctx.clock.now().time();
    QString stamp = formatLongTime(now.hour(), now.minute(), now.second());
    // Drops the seconds, or an AM/PM designator with its space.
    stamp.chop(3);
    display.setText(Element::LabelFrissitve, stamp);
    display.setHint(Element::LabelFrissitve, QStringLiteral("Adatok frissítve: ") + stamp);
}

} // namespace nimbora
