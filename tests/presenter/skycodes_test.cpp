// Sky codes to the picture, hint and description they show with, per theme.
#include "presenter/skycodes.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

using namespace nimbora;

namespace {

// One expected row: a sky code, its picture index in either theme's collection, and the text
// expected as both hint and description. Codes 64 and 65 share index 14, and 383 reuses index 11
// with another text.
struct KnownCode {
    int code;
    int index;
    const char *description;
};

// Every code of the table, with its picture index and description.
const KnownCode KnownCodes[] = {
    {10, 1, "Derült"},
    {11, 2, "Párás"},
    {21, 3, "Gyengén felhős"},
    {22, 4, "Közepesen felhős"},
    {23, 5, "Erősen felhős"},
    {30, 6, "Borult"},
    {41, 7, "Szitálás"},
    {42, 8, "Gyenge eső"},
    {43, 8, "Eső"},
    {51, 9, "Havas eső"},
    {52, 10, "Ónos eső"},
    {61, 11, "Hószállíngózás"},
    {62, 12, "Havazás"},
    {63, 13, "Erős havazás"},
    {64, 14, "Hófúvás"},
    {65, 14, "Hófúvás"},
    {81, 15, "Zápor"},
    {83, 16, "Hózápor"},
    {88, 17, "Jégeső"},
    {90, 18, "Zivatar"},
    {92, 19, "Villámlás"},
    {99, 20, "Jégzivatar"},
    {100, 21, "Ködös"},
    {310, 22, "Derült"},
    {321, 23, "Gyengén felhős"},
    {322, 24, "Közepesen felhős"},
    {323, 25, "Erősen felhős"},
    {330, 6, "Borult"},
    {343, 8, "Eső"},
    {362, 26, "Hózápor"},
    {381, 27, "Zápor"},
    {383, 11, "Havazás"},
};
void PrintTo(const KnownCode &c, std::ostream *os) { *os << c.code; }

// Pairs one row with a theme number.
class KnownCodeTest : public ::testing::TestWithParam<std::tuple<KnownCode, int>> { };

TEST_P(KnownCodeTest, ShowsItsPictureFromTheThemesCollection)
{
    const auto [c, theme] = GetParam();
    const SkyLook look = skyLook(c.code, theme);
    // Only theme 2 switches collection; the index is the same under both themes.
    const Collection expected = theme == 2 ? Collection::PngCollectionNimboraNew : Collection::PngCollectionNimbora;
    EXPECT_EQ(look.picture, (PictureRef{expected, c.index}));
    EXPECT_EQ(look.hint, QString::fromUtf8(c.description));
    EXPECT_EQ(look.description, QString::fromUtf8(c.description));
}

// Each of the 32 rows runs under themes 1 and 2, named like Code343Theme2.
INSTANTIATE_TEST_SUITE_P(Table, KnownCodeTest,
                         ::testing::Combine(::testing::ValuesIn(KnownCodes), ::testing::Values(1, 2)),
                         [](const auto &info) {
                             return "Code" + std::to_string(std::get<0>(info.param).code) + "Theme"
                                  + std::to_string(std::get<1>(info.param));
                         });

// Codes the table does not know, 0 among them: the first theme's
// placeholder, whatever the theme, with the program's name as the hint and
// no description.
class UnknownCodeTest : public ::testing::TestWithParam<std::tuple<int, int>> { };

TEST_P(UnknownCodeTest, ShowsThePlaceholderOfTheFirstTheme)
{
    const auto [code, theme] = GetParam();
    const SkyLook look = skyLook(code, theme);
    EXPECT_EQ(look.picture, (PictureRef{Collection::PngCollectionNimbora, 0}));
    EXPECT_EQ(look.hint, QStringLiteral("Nimbora+"));
    EXPECT_EQ(look.description, QString());
}

// Neighbours of known codes, such as 40, 93, 101 and 300, are included along with negatives and
// both int extremes.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownCodeTest,
                         ::testing::Combine(::testing::Values(0, 1, 12, 40, 93, 95, 101, 300, 999, -10, INT_MAX,
                                                              INT_MIN),
                                            ::testing::Values(1, 2)),
                         [](const auto &info) {
                             const int code = std::get<0>(info.param);
                             // Test names may hold only letters, digits and underscores, so
                             // negatives are spelled Minus. Widening to long long before negating
                             // keeps INT_MIN from overflowing, giving Minus2147483648.
                             return (code < 0 ? "Minus" + std::to_string(-(long long)code) : std::to_string(code))
                                  + "Theme" + std::to_string(std::get<1>(info.param));
                         });

TEST(SkyCodeTable, Holds32CodesBesidesThePlaceholder)
{
    int known = 0;
    // Counts every code from -10 to 999 that findSkyCode resolves, so a row added or lost in that
    // span changes the total. Code 0, the placeholder's code, must not resolve.
    for (int code = -10; code < 1000; ++code)
        known += findSkyCode(code) != nullptr;
    EXPECT_EQ(known, 32);
    EXPECT_EQ(findSkyCode(0), nullptr);
}

} // namespace
