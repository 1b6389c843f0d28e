#include "warnings.h"

#include "common/convert.h"

#include <limits>

namespace nimbora {

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Cold bounds are inclusive at the top, hot bounds at the bottom; the bands
// are tried in this order and do not overlap.
struct Band {
    double low;
    bool lowInclusive;
    double high;
    bool highInclusive;
    int pictureIndex;       // -1: hidden
    const char *secondLine; // UTF-8
    WarningBand::Kind kind;
};

constexpr auto Cold = WarningBand::Kind::Cold;
constexpr auto Hot = WarningBand::Kind::Hot;
constexpr auto None = WarningBand::Kind::None;

constexpr Band Bands[] = {
    {-Inf, false, -10, true, 0, "Erősen fagyos hőmérséklet!", Cold},
    {-10, false, -5, true, 1, "Fagyos hőmérséklet!", Cold},
    {-5, false, 0, true, 1, "Fagypont alatti hőmérséklet!", Cold},
    {0, false, 5, true, 2, "Fagypont közeli hőmérséklet!", Cold},
    {5, false, 27, false, -1, nullptr, None},
    {27, true, 30, false, 3, "Magas hőmérséklet!", Hot},
    {30, true, 35, false, 4, "Nagyon magas hőmérséklet!", Hot},
    {35, true, Inf, true, 5, "Extrém magas hőmérséklet!", Hot},
};

bool inBand(const Band &b, double t)
{
    const bool aboveLow = b.lowInclusive ? t >= b.low : t > b.low;
    const bool belowHigh = b.highInclusive ? t <= b.high : t < b.high;
    return aboveLow && belowHigh;
}

} // namespace

WarningBand warningBandFor(double t)
{
    for (const Band &b : Bands) {
        if (!inBand(b, t))
            continue;
        if (b.pictureIndex < 0)
            return {-1, QString()};
        return {b.pictureIndex, QStringLiteral("Figyelem!\r") + QString::fromUtf8(b.secondLine), b.kind};
    }
    // Only NaN gets here, and StrToFloat never yields one.
    return {-1, QString()};
}

} // namespace nimbora
