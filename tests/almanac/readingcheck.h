#pragma once
// Compares a month page's reading with the one expected, field by field, so
// that a failure names the field.
#include "almanac/almanac.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nimbora {
inline void PrintTo(const RiseAndSet &t, std::ostream *os)
{
    *os << '(' << t.rise.toStdString() << ", " << t.set.toStdString() << ')';
}
inline void PrintTo(MoonPhase p, std::ostream *os)
{
    const char *names[] = {"new moon", "first quarter", "full moon", "last quarter"};
    *os << names[int(p)];
}
inline void PrintTo(SunAndMoon::Missing m, std::ostream *os)
{
    const char *names[] = {"nothing",        "today's cell",     "the marker",
                           "the sun's line", "the line between", "the moon's line"};
    *os << names[int(m)];
}
} // namespace nimbora

namespace nimbora::testing {

inline void expectReading(const SunAndMoon &actual, const SunAndMoon &expected)
{
    EXPECT_EQ(actual.phaseLinked, expected.phaseLinked);
    EXPECT_EQ(actual.phase, expected.phase);
    EXPECT_EQ(actual.sun, expected.sun);
    EXPECT_EQ(actual.moon, expected.moon);
    EXPECT_EQ(actual.missing, expected.missing);
}

} // namespace nimbora::testing
