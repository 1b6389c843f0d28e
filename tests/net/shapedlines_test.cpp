#include "net/shapedlines.h"

#include <gtest/gtest.h>

#include <random>

using namespace nimbora;

namespace {

struct CutAfterGreaterThan {
    static constexpr bool drops(char16_t c) { return c == u' '; }
    static constexpr bool cutsAfter(char16_t c) { return c == u'>'; }
    static constexpr char16_t map(char16_t c) { return c; }
};

using Scan = shapedlines::StopScan<CutAfterGreaterThan, char>;

const char *oneByOne(const char *p, const char *end)
{
    return shapedlines::nextStopOneByOne<CutAfterGreaterThan>(p, end);
}

// The scan looks at sixteen bytes a step and keeps a step's stops for the
// calls that follow; the rest it looks at one by one. A stop in any place
// of a step or of the rest, or none, from any start, is found where
// looking at each byte finds it.
TEST(StopScan, FindsTheFirstStopWhereverItLies)
{
    for (const char stop : {'\0', '\r', '\n', '>'}) {
        for (int size = 0; size <= 40; ++size) {
            for (int at = -1; at < size; ++at) {
                // High bytes and dropped ones around it, which stop nothing.
                QByteArray bytes(size, '\xF5');
                for (int i = 0; i < size; i += 3)
                    bytes[i] = ' ';
                if (at >= 0)
                    bytes[at] = stop;
                const char *end = bytes.constData() + size;
                for (int from = 0; from <= size; ++from) {
                    const char *p = bytes.constData() + from;
                    const char *found = Scan(bytes.constData(), end).next(p);
                    ASSERT_EQ(found - bytes.constData(), at >= from ? at : size)
                        << "stop " << int(stop) << ", size " << size << ", at " << at << ", from " << from;
                }
            }
        }
    }
}

// One scan asked again and again, each time a little or a long way past
// the last stop it gave, as a walk over lines asks it.
TEST(StopScan, FindsEveryStopOfAWalkInTurn)
{
    std::mt19937 random(16);
    const char bytes[] = {'a', ' ', '\xF5', '>', '\r', '\n', '\0'};
    for (int round = 0; round < 2000; ++round) {
        QByteArray text(int(random() % 80), 'a');
        const unsigned sparse = 2 + random() % 30;
        for (char &c : text)
            c = random() % sparse == 0 ? bytes[3 + random() % 4] : bytes[random() % 3];
        const char *end = text.constData() + text.size();
        Scan scan(text.constData(), end);
        const char *p = text.constData();
        while (true) {
            const char *found = scan.next(p);
            ASSERT_EQ(found, oneByOne(p, end)) << "round " << round << ", from " << p - text.constData();
            if (found == end)
                break;
            p = std::min(end, found + 1 + qsizetype(random() % 3 == 0 ? random() % 40 : 0));
        }
    }
}

} // namespace
