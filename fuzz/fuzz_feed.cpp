// The feed reader on a body as fetched: the one-walk lines against the
// split and the normalisation they stand for, then ParseWeather on a display
// that only remembers.
#include "common/errors.h"
#include "common/refreshtimer.h"
#include "feed/feed.h"
#include "fuzz/support.h"
#include "tests/support/readingworld.h"
#include "tests/support/stepwisefeed.h"

using namespace nimbora;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nimbora::testing::ReadingWorld world;
    world.state.Varos = QStringLiteral("Budapest I. ker");
    const QByteArray body = fuzz::bytesOf(data, size);
    LineList &lines = weatherLines(world.state);
    feedLinesFromBytes(body, lines);
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char(' ')) || line.contains(QLatin1Char('\t')))
            fuzz::fail("a blank survived the normalisation", line);
    }
    if (testing::stepwiseFeedLines(body) != lines)
        fuzz::fail("feed lines differ from the split and the normalisation");
    try {
        ParseWeather(world.ctx);
    } catch (const Error &) {
        // Reported to the user by the refresh cycle; not a fault here.
    }
    return 0;
}
