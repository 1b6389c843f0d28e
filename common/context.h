#pragma once
// Everything a fetch or a reading works on, passed by reference so that
// tests can pin the clock and watch the display.
#include "display.h"
#include "programstate.h"
#include "refreshtimer.h"
#include <QDateTime>
#include <functional>

namespace nimbora {

struct Context {
    ProgramState &state;
    Display &display;
    RefreshTimer &timer;
    // Local date and time; tests replace it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace nimbora
