/*
 * Checks the sky-code display against its full table. Each known code text, in either theme, must
 * set the picture, hints and label of the sky element and repaint the image and then the label.
 * Zero and unknown codes fall back to the first theme's placeholder. Text that is not an integer
 * raises ConvertError and leaves the display untouched. The fixture mixes the test base with
 * ReadingWorld, whose state, display and ctx the tests use unqualified, so each case sets
 * state.Theme and resets display fields before calling ShowSkyCode.
 */
#include "common/errors.h"
#include "tests/support/readingworld.h"
#include "feed/skycodes.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

struct SkyFixture : ::testing::Test, nimbora::testing::ReadingWorld { };

// One row: the code text handed to ShowSkyCode, the picture index expected in the theme's
// collection, and the text expected as both the image hint and the label.
struct KnownCode {
    const char *text;
    int index;
    const char *description;
};

// Every code of the table, with the picture index and description.
const KnownCode KnownCodes[] = {
    {"10", 1, "Derült"},
    {"11", 2, "Párás"},
    {"21", 3, "Gyengén felhős"},
    {"22", 4, "Közepesen felhős"},
    {"23", 5, "Erősen felhős"},
    {"30", 6, "Borult"},
    {"41", 7, "Szitálás"},
    {"42", 8, "Gyenge eső"},
    {"43", 8, "Eső"},
    {"51", 9, "Havas eső"},
    {"52", 10, "Ónos eső"},
    {"61", 11, "Hószállíngózás"},
    {"62", 12, "Havazás"},
    {"63", 13, "Erős havazás"},
    {"64", 14, "Hófúvás"},
    {"65", 14, "Hófúvás"},
    {"81", 15, "Zápor"},
    {"83", 16, "Hózápor"},
    {"88", 17, "Jégeső"},
    {"90", 18, "Zivatar"},
    {"92", 19, "Villámlás"},
    {"99", 20, "Jégzivatar"},
    {"100", 21, "Ködös"},
    {"310", 22, "Derült"},
    {"321", 23, "Gyengén felhős"},
    {"322", 24, "Közepesen felhős"},
    {"323", 25, "Erősen felhős"},
    {"330", 6, "Borult"},
    {"343", 8, "Eső"},
    {"362", 26, "Hózápor"},
    {"381", 27, "Zápor"},
    {"383", 11, "Havazás"},
    // The strict conversion's accepted forms of 10.
    {"010", 1, "Derült"},
    {"+10", 1, "Derült"},
    {"  10", 1, "Derült"},
    {"\t10", 1, "Derült"},
};

// The image is hidden and repaints cleared before each call, so the isShown and repaints checks
// prove that this call showed the image and repainted exactly the image, then the label. Rows
// sharing an index, such as 42 and 43 both at 8, still differ in the description they must set.
TEST_F(SkyFixture, EveryKnownCodeShowsItsPictureInBothThemes)
{
    for (const KnownCode &c : KnownCodes) {
        for (int theme : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("code '%1' theme %2").arg(c.text).arg(theme).toStdString());
            state.Theme = theme;
            display.setShown(Element::ImageNimbora, false);
            display.repaints.clear();

            ShowSkyCode(ctx, QString::fromUtf8(c.text));

            // Theme 1 selects the first collection and any other value the second; only 1 and 2
            // are exercised here.
            const Collection expected = theme == 1 ? Collection::PngCollectionNimbora
                                                   : Collection::PngCollectionNimboraNew;
            const QString description = QString::fromUtf8(c.description);
            EXPECT_EQ(display.picture(Element::ImageNimbora), (PictureRef{expected, c.index}));
            EXPECT_EQ(display.hint(Element::ImageNimbora), description);
            EXPECT_TRUE(display.isShown(Element::ImageNimbora));
            EXPECT_EQ(display.text(Element::LabelNimbora), description);
            EXPECT_EQ(display.hint(Element::LabelNimbora), description);
            EXPECT_EQ(display.repaints, (QList<Element>{Element::ImageNimbora, Element::LabelNimbora}));
        }
    }
}

// Counts table hits over -10 to 999. The 32 distinct codes of KnownCodes must be the only hits, so
// the four extra spellings of 10 come from the string conversion and not from table rows. Code 0
// is absent from the table even though it shows a placeholder.
TEST_F(SkyFixture, TableHolds32CodesBesidesThePlaceholder)
{
    int known = 0;
    for (int code = -10; code < 1000; ++code)
        known += findSkyCode(code) != nullptr;
    EXPECT_EQ(known, 32);
    EXPECT_EQ(findSkyCode(0), nullptr);
}

// Each text converts to an integer that has no table row, so even theme 2 gets index 0 of the
// first collection, a fixed image hint and an empty label. '2147483647' is the largest int, so it
// must convert rather than raise.
TEST_F(SkyFixture, ZeroAndUnknownCodesShowThePlaceholderOfTheFirstTheme)
{
    const char *const placeholders[] = {"0", "00", "-0", "93", "95", "1", "40", "999", "-10", "2147483647"};
    for (const char *text : placeholders) {
        for (int theme : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("code '%1' theme %2").arg(text).arg(theme).toStdString());
            state.Theme = theme;
            // Something else on screen first, so that every field must change.
            ShowSkyCode(ctx, QStringLiteral("90"));
            display.setShown(Element::ImageNimbora, false);
            display.repaints.clear();

            ShowSkyCode(ctx, QString::fromLatin1(text));

            EXPECT_EQ(display.picture(Element::ImageNimbora), (PictureRef{Collection::PngCollectionNimbora, 0}));
            EXPECT_EQ(display.hint(Element::ImageNimbora), QStringLiteral("Nimbora+"));
            EXPECT_TRUE(display.isShown(Element::ImageNimbora));
            EXPECT_EQ(display.text(Element::LabelNimbora), QString());
            EXPECT_EQ(display.hint(Element::LabelNimbora), QString());
            EXPECT_EQ(display.repaints, (QList<Element>{Element::ImageNimbora, Element::LabelNimbora}));
        }
    }
}

// ShowSkyCode reads state.Theme only while it runs. Changing the theme afterwards leaves the shown
// picture alone until the next call, which switches collection and keeps index 4.
TEST_F(SkyFixture, ThemeIsReadOnlyWhenACodeIsShown)
{
    ShowSkyCode(ctx, QStringLiteral("22"));
    state.Theme = 2;
    EXPECT_EQ(display.picture(Element::ImageNimbora), (PictureRef{Collection::PngCollectionNimbora, 4}));
    ShowSkyCode(ctx, QStringLiteral("22"));
    EXPECT_EQ(display.picture(Element::ImageNimbora), (PictureRef{Collection::PngCollectionNimboraNew, 4}));
}

// Each text fails the strict integer conversion: an empty or blank text, a trailing or inner
// space, a lone sign, hex, an exponent, a decimal, or a value past int range. The state left by
// code 61 must survive whole, including the hidden image and no repaints, so the conversion has to
// fail before any field is touched.
TEST_F(SkyFixture, TextThatIsNoIntegerChangesNothingAndRaises)
{
    const char *const bad[] = {"", " ", "abc", "1.5", "10 ", "1e2", "0x10", "+", "1 0", "99999999999"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        ShowSkyCode(ctx, QStringLiteral("61"));
        display.setShown(Element::ImageNimbora, false);
        display.repaints.clear();
        const PictureRef picture = display.picture(Element::ImageNimbora);

        try {
            ShowSkyCode(ctx, QString::fromLatin1(text));
            ADD_FAILURE() << "no error";
        } catch (const ConvertError &e) {
            // The message quotes the text exactly as given, the empty one included.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }

        EXPECT_EQ(display.picture(Element::ImageNimbora), picture);
        EXPECT_FALSE(display.isShown(Element::ImageNimbora));
        EXPECT_EQ(display.hint(Element::ImageNimbora), QStringLiteral("Hószállíngózás"));
        EXPECT_EQ(display.text(Element::LabelNimbora), QStringLiteral("Hószállíngózás"));
        EXPECT_TRUE(display.repaints.isEmpty());
    }
}

} // namespace
