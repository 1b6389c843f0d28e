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
} // namespace nimbora

namespace nimbora::testing {

// The reading's failure when the page lacks the lines of the times.
inline const QString IndexFailure = QStringLiteral("List index out of bounds (0)");

inline void expectReading(const AlmanacReading &actual, const AlmanacReading &expected)
{
    EXPECT_EQ(actual.phaseShown, expected.phaseShown);
    EXPECT_EQ(actual.phasePicture, expected.phasePicture);
    EXPECT_EQ(actual.phaseHint, expected.phaseHint);
    EXPECT_EQ(actual.sun, expected.sun);
    EXPECT_EQ(actual.moon, expected.moon);
    EXPECT_EQ(actual.failure, expected.failure);
}

} // namespace nimbora::testing
