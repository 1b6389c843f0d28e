// The month page: the single-walk reading against the stepwise
// replacements it stands for, then ParseNapHold. The first byte picks the
// day of the month.
#include "almanac/almanac.h"
#include "common/errors.h"
#include "common/refreshtimer.h"
#include "fuzz/support.h"
#include "net/textlines.h"
#include "tests/support/manualclock.h"
#include "tests/support/memorydisplay.h"
#include "tests/support/scriptedtransport.h"

using namespace nimbora;

namespace {

QString stepwiseNormalise(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char('\t'));
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1String(">"), QLatin1String(">\r"));
    s.replace(QChar(0x0151), QLatin1Char('o'));
    s.replace(QLatin1String("\r\r"), QLatin1String("\r"));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int day = 1 + data[0] % 31;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);

    ProgramState state;
    MemoryDisplay display;
    testing::ManualClock clock;
    RefreshTimer timer(clock, 60000, false);
    testing::ScriptedTransport transport;
    Context ctx{state, display, timer, clock, transport};
    state.TodayDay = quint16(day);
    almanacLinesFromBytes(body, state.NapHoldLines);

    // The stepwise form grows faster than its input; compare on the sizes
    // where it is still quick.
    if (body.size() <= 64 * 1024) {
        LineList stepwise;
        LinesFromBytes(body, stepwise);
        TextToLines(stepwise, stepwiseNormalise(LinesToText(stepwise)));
        if (stepwise != state.NapHoldLines)
            fuzz::fail("page lines differ from the stepwise reading");
        const QString text = decodeBody(body);
        if (normaliseAlmanacText(text) != stepwiseNormalise(text))
            fuzz::fail("normaliseAlmanacText differs from the stepwise replacements");
    }
    try {
        ParseNapHold(ctx);
    } catch (const Error &) {
        // A page without today's block: reported by the refresh cycle.
    }
    return 0;
}
