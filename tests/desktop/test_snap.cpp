// Edge snapping: a move ends on a work-area edge when it comes within less
// than the snap distance of it, in four steps, each on the result of the
// one before, unless the window goes to the very origin.
#include "desktop/snap.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

// A work area that starts away from the origin, as with a panel at the
// top-left, so that every edge can be told apart.
const QRect Area(40, 30, 1880, 1010); // right edge at 1920, bottom at 1040
const QSize Widget(160, 120);

struct SnapCase {
    const char *what;
    QPoint requested;
    QPoint expected;
};

void PrintTo(const SnapCase &c, std::ostream *os) { *os << c.what; }

class SnapTable : public ::testing::TestWithParam<SnapCase> { };

TEST_P(SnapTable, LandsWhereTheRuleSays)
{
    const SnapCase &c = GetParam();
    EXPECT_EQ(snapToWorkArea(c.requested, Widget, Area, SnapDistance), c.expected) << c.what;
}

const int Right = 1920 - 160;  // left at which the window touches the right edge
const int Bottom = 1040 - 120; // top at which it touches the bottom edge

INSTANTIATE_TEST_SUITE_P(Edges, SnapTable,
                         ::testing::Values(SnapCase{"left edge, 9 px inside", {40 + 9, 500}, {40, 500}},
                                           SnapCase{"left edge, 9 px outside", {40 - 9, 500}, {40, 500}},
                                           SnapCase{"left edge, 10 px inside", {40 + 10, 500}, {40 + 10, 500}},
                                           SnapCase{"left edge, 10 px outside", {40 - 10, 500}, {40 - 10, 500}},
                                           SnapCase{"top edge, 9 px below", {500, 30 + 9}, {500, 30}},
                                           SnapCase{"top edge, 9 px above", {500, 30 - 9}, {500, 30}},
                                           SnapCase{"top edge, 10 px below", {500, 30 + 10}, {500, 30 + 10}},
                                           SnapCase{"right edge, 9 px short", {Right - 9, 500}, {Right, 500}},
                                           SnapCase{"right edge, 9 px over", {Right + 9, 500}, {Right, 500}},
                                           SnapCase{"right edge, 10 px short", {Right - 10, 500}, {Right - 10, 500}},
                                           SnapCase{"right edge, 10 px over", {Right + 10, 500}, {Right + 10, 500}},
                                           SnapCase{"bottom edge, 9 px short", {500, Bottom - 9}, {500, Bottom}},
                                           SnapCase{"bottom edge, 9 px over", {500, Bottom + 9}, {500, Bottom}},
                                           SnapCase{"bottom edge, 10 px short", {500, Bottom - 10}, {500, Bottom - 10}},
                                           SnapCase{"exactly on an edge stays", {40, 30}, {40, 30}},
                                           SnapCase{"far from every edge", {700, 400}, {700, 400}},
                                           SnapCase{"corner: both axes snap", {Right + 4, 30 - 3}, {Right, 30}},
                                           SnapCase{"corner: bottom-left", {40 + 1, Bottom + 1}, {40, Bottom}}));

// A move to the very origin is not snapped, even where the work area
// starts a few pixels away or an edge lies within reach; a move with only
// one coordinate 0 snaps as usual.
TEST(Snap, OriginIsLeftAlone)
{
    const QRect nearOrigin(5, 4, 1915, 1076);
    const QRect narrow(0, 0, 165, 1080); // its right edge 5 px from a window at 0
    const struct {
        QRect area;
        QPoint requested, expected;
    } cases[] = {
        {nearOrigin, {0, 0}, {0, 0}},     {nearOrigin, {0, 1}, {5, 4}}, {nearOrigin, {1, 0}, {5, 4}},
        {nearOrigin, {0, 500}, {5, 500}}, {narrow, {0, 0}, {0, 0}},     {narrow, {0, 500}, {5, 500}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(snapToWorkArea(c.requested, Widget, c.area, SnapDistance), c.expected)
            << c.requested.x() << "," << c.requested.y();
}

// On a window nearly as large as the area, the right step comes after the
// left one and the bottom step after the top one, so they win.
TEST(Snap, LaterStepsWinOnAWindowNearlyTheAreaSize)
{
    const QRect area(0, 0, 1000, 800);
    const QSize big(995, 796); // 5 and 4 px smaller than the area
    // Left 3 snaps to 0 first; then the right edge at 995 is 5 px from 1000
    // and snaps the window to 1000 - 995 = 5.
    EXPECT_EQ(snapToWorkArea({3, 2}, big, area, SnapDistance), QPoint(5, 4));
}

// The distance is a parameter; the widget uses 10.
TEST(Snap, DistanceIsStrict)
{
    const QRect area(0, 0, 1920, 1080);
    for (int distance : {1, 10, 25}) {
        EXPECT_EQ(snapToWorkArea({distance - 1, 500}, Widget, area, distance).x(), 0) << distance;
        EXPECT_EQ(snapToWorkArea({distance, 500}, Widget, area, distance).x(), distance) << distance;
    }
}

} // namespace
