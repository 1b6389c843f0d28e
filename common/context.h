#pragma once
// Everything a fetch or a reading works on, passed by reference so that
// tests can pin the clock, script the web and watch the display.
#include "clock.h"
#include "display.h"
#include "programstate.h"
#include "refreshtimer.h"
#include "transport.h"

namespace nimbora {

struct Context {
    ProgramState &state;
    Display &display;
    RefreshTimer &timer;
    Clock &clock;
    Transport &transport;
};

} // namespace nimbora
