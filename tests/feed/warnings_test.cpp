/*
 * Checks ShowAlertHom, which converts a temperature text using the process-wide decimal separator.
 * It either shows one of six alert pictures with a two-line hint, or hides the alert for readings
 * above 5 and below 27. Tests run against a MemoryDisplay that records repaints. The fixture saves
 * the separator and restores it in TearDown, because the tests change it globally. A text that
 * does not convert raises ConvertError before the display changes.
 */
#include "common/convert.h"
#include "common/errors.h"
#include "tests/support/memorydisplay.h"
#include "feed/warnings.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

struct WarningFixture : ::testing::Test {
    MemoryDisplay display;
    // Captured when the fixture is built, before any test body calls setDecimalSeparator, so
    // TearDown puts back whatever the process had.
    QChar savedSeparator = decimalSeparator();
    void TearDown() override { setDecimalSeparator(savedSeparator); }
};

struct BandCase {
    const char *text; // written with '.'; the comma form is derived from it
    int picture;      // -1: hidden
    const char *secondLine;
};

// Every bound of the bands, on both sides where the bound is not a whole
// degree.
const BandCase BandCases[] = {
    {"-30", 0, "Erősen fagyos hőmérséklet!"},
    {"-10", 0, "Erősen fagyos hőmérséklet!"},
    {"-9.9", 1, "Fagyos hőmérséklet!"},
    {"-5", 1, "Fagyos hőmérséklet!"},
    {"-4.9", 1, "Fagypont alatti hőmérséklet!"},
    {"-4", 1, "Fagypont alatti hőmérséklet!"},
    {"0", 1, "Fagypont alatti hőmérséklet!"},
    {"0.1", 2, "Fagypont közeli hőmérséklet!"},
    {"2.5", 2, "Fagypont közeli hőmérséklet!"},
    {"5", 2, "Fagypont közeli hőmérséklet!"},
    {"5.1", -1, nullptr},
    {"20", -1, nullptr},
    {"26.9", -1, nullptr},
    {"27", 3, "Magas hőmérséklet!"},
    {"29.9", 3, "Magas hőmérséklet!"},
    {"30", 4, "Nagyon magas hőmérséklet!"},
    {"34.9", 4, "Nagyon magas hőmérséklet!"},
    {"35", 5, "Extrém magas hőmérséklet!"},
    {"41", 5, "Extrém magas hőmérséklet!"},
    {" +1.5e1 ", -1, nullptr},
    {"-1E1", 0, "Erősen fagyos hőmérséklet!"},
};

// The rows fix these bands: up to -10 gives picture 0; above -10 to -5 gives picture 1 with one
// line, and above -5 to 0 picture 1 with another; above 0 to 5 gives picture 2; above 5 and below
// 27 is hidden; 27 to below 30 gives picture 3, 30 to below 35 picture 4, and 35 and up picture 5.
// Exponent forms and surrounding blanks convert too: ' +1.5e1 ' lands at 15, in the hidden band.
TEST_F(WarningFixture, EveryBandBoundWithEitherDecimalSeparator)
{
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        setDecimalSeparator(separator);
        for (const BandCase &c : BandCases) {
            QString text = QString::fromLatin1(c.text);
            // Each '.' becomes the separator under test, so with ',' the row '-9.9' is read as
            // '-9,9'.
            text.replace(QLatin1Char('.'), separator);
            SCOPED_TRACE(text.toStdString());
            // A hot picture first, so that the hidden band's kept picture
            // and every shown band's change are both visible.
            display.setPicture(Element::ImageAlertHom, {Collection::PngCollectionAlert, 4});
            display.setShown(Element::ImageAlertHom, !(c.picture < 0));
            display.setHint(Element::ImageAlertHom, QStringLiteral("régi"));
            display.repaints.clear();

            ShowAlertHom(display, text);

            // Hiding clears the hint but keeps the previous picture. Showing sets the band's
            // picture and a hint made of a fixed first line, a carriage return, then the band's
            // line.
            if (c.picture < 0) {
                EXPECT_FALSE(display.isShown(Element::ImageAlertHom));
                EXPECT_EQ(display.hint(Element::ImageAlertHom), QString());
                EXPECT_EQ(display.picture(Element::ImageAlertHom), (PictureRef{Collection::PngCollectionAlert, 4}));
            } else {
                EXPECT_TRUE(display.isShown(Element::ImageAlertHom));
                EXPECT_EQ(display.picture(Element::ImageAlertHom),
                          (PictureRef{Collection::PngCollectionAlert, c.picture}));
                EXPECT_EQ(display.hint(Element::ImageAlertHom),
                          QStringLiteral("Figyelem!\r") + QString::fromUtf8(c.secondLine));
            }
            // Exactly one repaint of the alert image in either case, the hidden one included.
            EXPECT_EQ(display.repaints, QList<Element>{Element::ImageAlertHom});
        }
    }
}

// Hiding after 36 leaves picture 5 in place. The next reading in a shown band replaces it, so the
// stale picture does not come back with the alert.
TEST_F(WarningFixture, HiddenAfterHotDayThenColdReadingReplacesPicture)
{
    ShowAlertHom(display, QStringLiteral("36"));
    ShowAlertHom(display, QStringLiteral("20"));
    EXPECT_FALSE(display.isShown(Element::ImageAlertHom));
    EXPECT_EQ(display.picture(Element::ImageAlertHom), (PictureRef{Collection::PngCollectionAlert, 5}));
    ShowAlertHom(display, QStringLiteral("-12"));
    EXPECT_TRUE(display.isShown(Element::ImageAlertHom));
    EXPECT_EQ(display.picture(Element::ImageAlertHom), (PictureRef{Collection::PngCollectionAlert, 0}));
}

TEST_F(WarningFixture, TextsThatDoNotConvertChangeNothingAndRaise)
{
    struct Bad {
        QChar separator;
        const char *text;
    };
    // Each text fails under the separator paired with it: the other separator used as a decimal
    // point, a thousands group, a bare leading or trailing point, an exponent without digits, a
    // lone sign, a unit after the number, or blanks alone. The state shown for 28, picture 3, must
    // survive with no repaint.
    const Bad bad[] = {
        {QLatin1Char(','), "2.5"}, {QLatin1Char(','), "12.5"},  {QLatin1Char('.'), "2,5"},  {QLatin1Char('.'), ""},
        {QLatin1Char('.'), "abc"}, {QLatin1Char('.'), "1,000"}, {QLatin1Char('.'), "5."},   {QLatin1Char('.'), ".5"},
        {QLatin1Char('.'), "1e"},  {QLatin1Char('.'), "-"},     {QLatin1Char('.'), "20 C"}, {QLatin1Char(','), " "},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.text);
        setDecimalSeparator(b.separator);
        ShowAlertHom(display, QStringLiteral("28"));
        display.repaints.clear();

        try {
            ShowAlertHom(display, QString::fromLatin1(b.text));
            ADD_FAILURE() << "no error";
        } catch (const ConvertError &e) {
            // The message quotes the text exactly as passed.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(b.text));
        }

        EXPECT_TRUE(display.isShown(Element::ImageAlertHom));
        EXPECT_EQ(display.picture(Element::ImageAlertHom), (PictureRef{Collection::PngCollectionAlert, 3}));
        EXPECT_EQ(display.hint(Element::ImageAlertHom), QStringLiteral("Figyelem!\rMagas hőmérséklet!"));
        EXPECT_TRUE(display.repaints.isEmpty());
    }
}

// The separator setting governs every later conversion. '2,5' converts to picture 2 only while ','
// is set, and it raises once '.' is back.
TEST_F(WarningFixture, CommaFormConvertsOnlyWhereCommaIsTheSeparator)
{
    setDecimalSeparator(QLatin1Char(','));
    ShowAlertHom(display, QStringLiteral("2,5"));
    EXPECT_EQ(display.picture(Element::ImageAlertHom), (PictureRef{Collection::PngCollectionAlert, 2}));
    setDecimalSeparator(QLatin1Char('.'));
    EXPECT_THROW(ShowAlertHom(display, QStringLiteral("2,5")), ConvertError);
    // Whole numbers convert with either.
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        setDecimalSeparator(separator);
        ShowAlertHom(display, QStringLiteral("-3"));
        EXPECT_EQ(display.hint(Element::ImageAlertHom), QStringLiteral("Figyelem!\rFagypont alatti hőmérséklet!"));
    }
}

} // namespace
