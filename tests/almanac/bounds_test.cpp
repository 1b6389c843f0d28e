// Any body the size cap lets through is read (split, normalised and read
// for its values) within one second of processor time and 64 MB of memory
// growth, whatever it holds.
#include "almanac/almanac.h"
#include "feed/feed.h"
#include "net/httptesting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nimbora;

namespace {

struct Cost {
    double cpuSeconds = 0;
    double growthMb = 0;
};

// Runs the work in a child process, whose peak memory starts at what this
// process holds now, so the growth it reports is the work's alone.
std::optional<Cost> costOf(const std::function<void()> &work)
{
    // The pipe is made before the fork so that the child can send its Cost back to the parent.
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    // The child measures only the work: its processor clock and peak memory are read just before
    // and just after it.
    if (pid == 0) {
        close(channel[0]);
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        timespec start{}, end{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // The nanosecond part may be negative, and the sum still holds: from 1.9 s to 2.1 s gives
        // 1 + (-0.8). The peak size is taken as kilobytes, so a rise of 65536 gives 64.0 MB.
        const Cost cost{double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9,
                        double(after.ru_maxrss - before.ru_maxrss) / 1024.0};
        const bool sent = write(channel[1], &cost, sizeof cost) == sizeof cost;
        // _exit ends the child without running exit handlers or flushing stdio buffers inherited
        // from the test process.
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Cost cost;
    const bool got = read(channel[0], &cost, sizeof cost) == sizeof cost;
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A short read, a crash or a nonzero exit gives nullopt, which the tests turn into a failure.
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return cost;
}

// Builds a body of exactly HttpBodyLimit bytes; the reserve covers the last append running past
// the limit before the truncate.
QByteArray repeated(const QByteArray &unit)
{
    QByteArray body;
    body.reserve(HttpBodyLimit + unit.size());
    while (body.size() < HttpBodyLimit)
        body += unit;
    body.truncate(HttpBodyLimit);
    return body;
}

struct BodyCase {
    const char *name;
    QByteArray body;
};

void PrintTo(const BodyCase &c, std::ostream *os) { *os << c.name; }

std::vector<BodyCase> hostileBodies()
{
    // A fixed seed gives the same random bytes on every run.
    std::mt19937 random(5);
    QByteArray noise(HttpBodyLimit, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random());
    return {
        {"tags back to back", repeated(">")},
        {"line feeds", repeated("\n")},
        {"carriage returns", repeated("\r")},
        {"one letter and a tag", repeated("a>")},
        {"one upper-half character a line", repeated("\x80\n")},
        {"distinct short lines",
         [] {
             QByteArray body;
             // Base-36 numbers make every line different, as in "0>1>...z>10>".
             for (int i = 0; body.size() < HttpBodyLimit; ++i)
                 body += QByteArray::number(i, 36) + '>';
             body.truncate(HttpBodyLimit);
             return body;
         }()},
        {"UTF-16 tags", "\xFF\xFE" + repeated(QByteArray(">\0", 2)).left(HttpBodyLimit - 2)},
        {"UTF-8 line feeds", "\xEF\xBB\xBF" + repeated("\n").left(HttpBodyLimit - 3)},
        {"random bytes", noise},
    };
}

class ReadingBoundsTest : public ::testing::TestWithParam<BodyCase> { };

TEST_P(ReadingBoundsTest, MonthPageWithinOneSecondAnd64Mb)
{
    const QByteArray &body = GetParam().body;
    // Each case has to be exactly at the cap for the test to mean the worst allowed size.
    ASSERT_EQ(body.size(), HttpBodyLimit);
    const auto cost = costOf([&] { readAlmanac(body, QDate(2024, 3, 5)); });
    ASSERT_TRUE(cost.has_value());
    EXPECT_LT(cost->cpuSeconds, 1.0);
    EXPECT_LT(cost->growthMb, 64.0);
    // The measures go into the test report as whole milliseconds and megabytes.
    RecordProperty("cpu_ms", int(cost->cpuSeconds * 1000));
    RecordProperty("growth_mb", int(cost->growthMb));
}

TEST_P(ReadingBoundsTest, FeedWithinOneSecondAnd64Mb)
{
    const QByteArray &body = GetParam().body;
    const auto cost = costOf([&] {
        const LineList lines = feedLines(body);
        // And reading again what a reading leaves, as the next tick does
        // when the fetch fails.
        readFeed(lines, readFeed(lines).rest);
    });
    ASSERT_TRUE(cost.has_value());
    EXPECT_LT(cost->cpuSeconds, 1.0);
    EXPECT_LT(cost->growthMb, 64.0);
    RecordProperty("cpu_ms", int(cost->cpuSeconds * 1000));
    RecordProperty("growth_mb", int(cost->growthMb));
}

// Names with only letters, digits and underscores, e.g. "UTF-16 tags" becomes "UTF_16_tags".
INSTANTIATE_TEST_SUITE_P(Bodies, ReadingBoundsTest, ::testing::ValuesIn(hostileBodies()), [](const auto &info) {
    std::string name;
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

} // namespace
