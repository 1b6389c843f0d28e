// The month page: the single-walk reading against the stepwise
// replacements it stands for, then ParseNapHold after the whole page's
// lines and after only the kept ones. The first byte picks the day of the
// month.
#include "almanac/almanac.h"
#include "fuzz/support.h"
#include "net/textlines.h"
#include "tests/support/almanacoutcome.h"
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

    // The stepwise form grows faster than its input; compare on the sizes
    // where it is still quick.
    if (body.size() <= 64 * 1024) {
        LineList lines;
        almanacLinesFromBytes(body, lines);
        if (testing::stepwiseLines(body) != lines)
            fuzz::fail("page lines differ from the stepwise reading");
        const QString text = decodeBody(body);
        if (normaliseAlmanacText(text) != testing::stepwiseNormalise(text))
            fuzz::fail("normaliseAlmanacText differs from the stepwise replacements");
    }
    // ParseNapHold after either reading (its errors, for a page without
    // today's block, are the refresh cycle's to report). The widget reads
    // only the lines ParseNapHold keeps; it must leave what the whole
    // page's lines leave.
    if (testing::readOutcome(body, day) != testing::wholePageOutcome(body, day))
        fuzz::fail("reading only the kept lines leaves another outcome than the whole page");
    return 0;
}
