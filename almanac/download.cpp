#include "almanac.h"

#include "common/sites.h"
#include "net/debugrun.h"
#include "net/textlines.h"

namespace nimbora {

void DownloadNapHold(Context &ctx)
{
    ProgramState &state = ctx.state;
    state.NapHoldLines = LineList();

    state.Today = ctx.clock.now().date();
    state.TodayMonth = quint16(state.Today.month());
    state.TodayDay = quint16(state.Today.day());

    const QString address = almanacAddress(state.TodayMonth);
    if (!ctx.transport.check(address)) {
        // The box runs the event loop, and a timer tick inside it calls this
        // function again; nothing after it may rely on what was read before.
        ctx.display.showMessage(QStringLiteral("A ") + serviceSiteName() + QStringLiteral(" oldal nem elérhető."));
        return;
    }

    const QByteArray body = ctx.transport.download(address);
    // The dump shows the page's every line.
    if (!IsDebugRun()) {
        almanacReadLinesFromBytes(body, state.TodayDay, state.NapHoldLines);
    } else {
        almanacLinesFromBytes(body, state.NapHoldLines);
        writeTextDump(QStringLiteral("_debug_nap_hold_2_.txt"),
                      {QStringLiteral("=== URL === URL === URL === URL === URL ==="), address, QString(),
                       QStringLiteral("=== MAI NAP === MAI NAP === MAI NAP === MAI NAP === MAI NAP ==="),
                       QString::number(state.TodayDay), QString(),
                       QStringLiteral("=== ListaNapHold === ListaNapHold=== ListaNapHold === "
                                      "ListaNapHold === ListaNapHold ==="),
                       LinesToText(state.NapHoldLines)});
        writeRawDump(QStringLiteral("_debug_nap_hold_1_.txt"), body);
    }

    ParseNapHold(ctx);
}

} // namespace nimbora
