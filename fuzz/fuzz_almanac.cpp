// The month page: the single-walk lines against the stepwise replacements
// they stand for, then the reading of a day, of the lines and of the body.
// The first byte picks the day of the month.
#include "almanac/almanac.h"
#include "fuzz/support.h"
#include "net/textlines.h"
#include "tests/support/stepwisealmanac.h"

using namespace nimbora;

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
    const LineList lines = almanacLines(body);

    // The stepwise form grows faster than its input; compare on the sizes
    // where it is still quick.
    if (body.size() <= 64 * 1024) {
        if (testing::stepwiseLines(body) != lines)
            fuzz::fail("page lines differ from the stepwise reading");
        const QString text = decodeBody(body);
        if (normaliseAlmanacText(text) != testing::stepwiseNormalise(text))
            fuzz::fail("normaliseAlmanacText differs from the stepwise replacements");
    }

    // A page without today's block fails; what was read before stands, and
    // nothing is read after the failure.
    const SunAndMoon r = readAlmanac(lines, day);
    if (r.moon && !r.sun)
        fuzz::fail("the moon's times read without the sun's");
    if ((r.missing == SunAndMoon::Missing::Nothing) != r.moon.has_value())
        fuzz::fail("a reading failed with both times read, or read neither without failing");
    if (r.sun.has_value()
        != (r.missing == SunAndMoon::Missing::Nothing || r.missing == SunAndMoon::Missing::LineBetween
            || r.missing == SunAndMoon::Missing::MoonLine))
        fuzz::fail("the sun's times and the line the page lacked disagree");
    if (r.phase && !r.phaseLinked)
        fuzz::fail("a phase for a day that links none");
    for (const auto &times : {r.sun, r.moon}) {
        if (times && (times->rise.size() > 5 || times->set.size() > 5))
            fuzz::fail("a time longer than a time's width", times->rise + QLatin1Char(' ') + times->set);
    }

    // The widget reads the body as it came, one line at a time, stopping
    // after the moon's line: the same reading as of the whole page's lines.
    if (readAlmanac(body, QDate(2026, 1, day)) != r)
        fuzz::fail("the body's reading differs from the reading of its lines");
    return 0;
}
