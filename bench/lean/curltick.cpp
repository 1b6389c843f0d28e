// The network half of the widget's tick on its own (fivefetches.h).
// Prints the median CPU time (all threads) of one such tick.
//
//   bench_lean_curltick FEED_URL ALMANAC_URL [TICKS] [PAUSE_S]
//
// With PAUSE_S the ticks are that many seconds apart, as the widget's are,
// so caches and predictors have gone cold between them; without, they run
// back to back.
#include "fivefetches.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FEED_URL ALMANAC_URL [TICKS]\n", argv[0]);
        return 2;
    }
    const int ticks = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    const int pauseS = argc > 4 ? std::max(0, std::atoi(argv[4])) : 0;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<double> costs;
    for (int i = 0; i <= ticks; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::seconds(pauseS));
        const double before = cpuMs();
        bench::fetchFive(argv[1], argv[2]);
        if (i > 0) // the first one warms up
            costs.push_back(cpuMs() - before);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("%.3f\n", costs[costs.size() / 2]);
    curl_global_cleanup();
    return 0;
}
