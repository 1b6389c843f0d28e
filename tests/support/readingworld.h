#pragma once
// What a feed or month-page reading works on, all in memory: the program's
// state, a display, a clock moved by hand, a scripted web and the refresh
// timer, joined in the context the readings take. For the tests, the fuzz
// targets and the benchmarks of the readings.
#include "common/context.h"
#include "common/programstate.h"
#include "common/refreshtimer.h"
#include "tests/support/manualclock.h"
#include "tests/support/memorydisplay.h"
#include "tests/support/scriptedtransport.h"

namespace nimbora::testing {

struct ReadingWorld {
    ProgramState state;
    MemoryDisplay display;
    ManualClock clock;
    ScriptedTransport transport;
    RefreshTimer timer{clock, 60000, false};
    Context ctx{state, display, timer, clock, transport};
};

} // namespace nimbora::testing
