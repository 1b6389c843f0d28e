#pragma once
// A reading as the refresh cycle keeps it after a full refresh, for the
// tables that start from one: Baja at 14:07:59, moderately clouded, -3
// degrees, a full moon.
#include "refresh/reading.h"

namespace nimbora::testing {

inline Reading fullReading()
{
    Reading r;
    r.place = QStringLiteral("Baja");
    r.refreshed = QTime(14, 7, 59);
    r.sky = SkyShown{22, 1};
    r.temperature = r.lastTemperature = QStringLiteral("-3");
    r.temperatureFor = QStringLiteral("Baja");
    r.celsius = -3;
    r.phaseShown = true;
    r.phase = MoonPhase::FullMoon;
    r.sun = RiseAndSet{QStringLiteral("07:12"), QStringLiteral("16:05")};
    r.moon = RiseAndSet{QStringLiteral("--:--"), QStringLiteral("09:30")};
    return r;
}

} // namespace nimbora::testing
