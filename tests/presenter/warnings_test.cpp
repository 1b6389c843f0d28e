// Temperatures to the cold or hot warning shown beside them.
#include "presenter/warnings.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nimbora;

namespace {

// One row of the band table: a temperature with the picture index and hint text that
// warningBandFor must give for it.
struct BandCase {
    const char *name;
    double celsius;
    int picture; // -1: hidden
    // Null means the hint must be an empty QString; otherwise the expected hint is "Figyelem!", a
    // carriage return, then this text.
    const char *secondLine;
};
// Lets gtest print a failing case by its name rather than as the struct's raw bytes.
void PrintTo(const BandCase &c, std::ostream *os) { *os << c.name; }

constexpr double Inf = std::numeric_limits<double>::infinity();
// Nearest double below bound, e.g. below(27) is about 26.999999999999996, so each band edge is
// checked against its immediate neighbour.
double below(double bound) { return std::nextafter(bound, -Inf); }
// Nearest double above bound; above(-10) already lands in the next band up, which shows that the
// cold bands include their upper edge.
double above(double bound) { return std::nextafter(bound, Inf); }

class WarningBandTest : public ::testing::TestWithParam<BandCase> { };

// From the table: cold bands end inclusively at -10, -5, 0 and 5, hot bands start inclusively at
// 27, 30 and 35, and anything strictly between 5 and 27 gives picture -1 and an empty hint.
TEST_P(WarningBandTest, PictureAndHint)
{
    const BandCase &c = GetParam();
    const WarningBand band = warningBandFor(c.celsius);
    EXPECT_EQ(band.pictureIndex, c.picture);
    // The null check picks between the two expected forms, so a temperature with no warning must
    // give an empty hint, not a bare headline.
    EXPECT_EQ(band.hint, c.secondLine ? QStringLiteral("Figyelem!\r") + QString::fromUtf8(c.secondLine) : QString());
}

// Every bound of the bands, with the nearest values on either side, and the
// ends of what a temperature text converts to (it never gives an infinity
// or NaN).
INSTANTIATE_TEST_SUITE_P(
    Bounds, WarningBandTest,
    ::testing::Values(
        BandCase{"Minus30", -30, 0, "Erősen fagyos hőmérséklet!"},
        BandCase{"Minus10", -10, 0, "Erősen fagyos hőmérséklet!"},
        BandCase{"JustAboveMinus10", above(-10), 1, "Fagyos hőmérséklet!"},
        BandCase{"Minus9_9", -9.9, 1, "Fagyos hőmérséklet!"}, BandCase{"Minus5", -5, 1, "Fagyos hőmérséklet!"},
        BandCase{"JustAboveMinus5", above(-5), 1, "Fagypont alatti hőmérséklet!"},
        BandCase{"Minus4", -4, 1, "Fagypont alatti hőmérséklet!"},
        BandCase{"Zero", 0, 1, "Fagypont alatti hőmérséklet!"},
        BandCase{"MinusZero", -0.0, 1, "Fagypont alatti hőmérséklet!"},
        BandCase{"JustAboveZero", above(0), 2, "Fagypont közeli hőmérséklet!"},
        BandCase{"Plus2_5", 2.5, 2, "Fagypont közeli hőmérséklet!"},
        BandCase{"Plus5", 5, 2, "Fagypont közeli hőmérséklet!"}, BandCase{"JustAbove5", above(5), -1, nullptr},
        BandCase{"Plus20", 20, -1, nullptr}, BandCase{"JustBelow27", below(27), -1, nullptr},
        BandCase{"Plus27", 27, 3, "Magas hőmérséklet!"}, BandCase{"JustBelow30", below(30), 3, "Magas hőmérséklet!"},
        BandCase{"Plus30", 30, 4, "Nagyon magas hőmérséklet!"},
        BandCase{"JustBelow35", below(35), 4, "Nagyon magas hőmérséklet!"},
        BandCase{"Plus35", 35, 5, "Extrém magas hőmérséklet!"}, BandCase{"Plus41", 41, 5, "Extrém magas hőmérséklet!"},
        BandCase{"Largest", std::numeric_limits<double>::max(), 5, "Extrém magas hőmérséklet!"},
        BandCase{"Lowest", std::numeric_limits<double>::lowest(), 0, "Erősen fagyos hőmérséklet!"}),
    [](const auto &info) { return std::string(info.param.name); });

// Which side a band warns of, for whoever names it (a status bar's class):
// the edges of the bands where the side changes.
struct KindCase {
    const char *name;
    double celsius;
    WarningBand::Kind kind;
};
void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }

class WarningKindTest : public ::testing::TestWithParam<KindCase> { };

// Cold covers everything up to and including 5, Hot everything from 27 up, and None only the gap
// between them.
TEST_P(WarningKindTest, Side) { EXPECT_EQ(warningBandFor(GetParam().celsius).kind, GetParam().kind); }

// Only the outer ends and the two edges where the side changes are listed; the band table above
// covers the values between.
INSTANTIATE_TEST_SUITE_P(
    Edges, WarningKindTest,
    ::testing::Values(KindCase{"Lowest", std::numeric_limits<double>::lowest(), WarningBand::Kind::Cold},
                      KindCase{"Plus5", 5, WarningBand::Kind::Cold},
                      KindCase{"JustAbove5", above(5), WarningBand::Kind::None},
                      KindCase{"JustBelow27", below(27), WarningBand::Kind::None},
                      KindCase{"Plus27", 27, WarningBand::Kind::Hot},
                      KindCase{"Largest", std::numeric_limits<double>::max(), WarningBand::Kind::Hot}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
