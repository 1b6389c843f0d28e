// The feed reader on a body as fetched: the one-walk lines against the
// split and the normalisation they stand for, then the reading and a
// reading again of what it left.
#include "feed/feed.h"
#include "fuzz/support.h"
#include "tests/support/stepwisefeed.h"

using namespace nimbora;

namespace {

// What any reading from `from` on promises, whatever the lines hold.
void checkReading(const LineList &lines, qsizetype from, const Conditions &r)
{
    // rest may equal lines.size(), meaning nothing is left, but it never lies before the starting
    // line.
    if (r.rest < from || r.rest > lines.size())
        fuzz::fail("the rest lies outside the lines read");
    switch (r.failed) {
    case Conditions::Failure::SkyCode:
        if (r.skyCode || r.reachedTemperature() || r.temperature)
            fuzz::fail("a failed sky code read on");
        if (!lines.at(r.rest).startsWith(QLatin1String("<sky>")))
            fuzz::fail("a failed sky line is not left for the next reading", lines.at(r.rest));
        // mid(5) skips the five characters of "<sky>". The unconverted code is a prefix because
        // readFeed cuts off at most a six-character close tag; for example, "<sky>ab</sky>" leaves
        // "ab".
        if (!lines.at(r.rest).mid(5).startsWith(r.unconverted))
            fuzz::fail("the failed sky code is not the sky line's", r.unconverted);
        // A sky failure ends the reading, so the temperature checks below do not apply.
        return;
    case Conditions::Failure::Temperature:
        if (!r.temperature || r.celsius || r.unconverted != *r.temperature)
            fuzz::fail("a failed temperature has a value, or is not the text read");
        break;
    case Conditions::Failure::None:
        if (!r.unconverted.isEmpty() || r.temperature.has_value() != r.celsius.has_value())
            fuzz::fail("a temperature read without a value, or a failure without a cause");
        break;
    }
    if (r.temperature && !lines.at(r.rest).startsWith(QLatin1String("<temp>")))
        fuzz::fail("the rest does not begin at the temperature line read", lines.at(r.rest));
    // Without a temperature line, the search ran to the end of the list.
    if (!r.temperature && r.rest != lines.size())
        fuzz::fail("a reading without a temperature left lines unread");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    const LineList lines = feedLines(body);
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char(' ')) || line.contains(QLatin1Char('\t')))
            fuzz::fail("a blank survived the normalisation", line);
    }
    // The single-walk feedLines must match the reference split and normalisation exactly on the
    // same body.
    if (testing::stepwiseFeedLines(body) != lines)
        fuzz::fail("feed lines differ from the split and the normalisation");

    const Conditions first = readFeed(lines);
    checkReading(lines, 0, first);
    // Reading again from the first rest: after a sky failure it meets the same sky line and fails
    // the same way, and after a temperature it starts at that temp line.
    const Conditions again = readFeed(lines, first.rest);
    checkReading(lines, first.rest, again);
    return 0;
}
