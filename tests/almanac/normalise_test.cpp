/*
 * Pins down how an almanac month page becomes text and then short lines. Fixed cases show each
 * replacement rule of normaliseAlmanacText and each line form that almanacLines yields from page
 * bytes. Two randomised loops compare both functions with the stepwise reference versions from the
 * test support, which apply the same steps one after another, and the two must agree on every
 * drawn page. The pages come from randomPage, so the comparisons meet every pairing of the
 * characters the rules single out, with and without each byte-order mark. A short test also fixes
 * the month page address.
 */
#include "almanac/almanac.h"
#include "common/sites.h"
#include "tests/feed/printers.h"

#include "net/textlines.h"
#include "tests/support/randommix.h"
#include "tests/support/stepwisealmanac.h"

#include <gtest/gtest.h>

#include <random>

using namespace nimbora;
using nimbora::testing::stepwiseLines;
using nimbora::testing::stepwiseNormalise;

namespace {

// Short pages drawn from the characters the rules treat apart, so that
// every pairing of them turns up.
QByteArray randomPage(std::mt19937 &random)
{
    // The pieces are a tag's end and start, CR, LF and CR LF, a tab, a blank, two upper-half
    // bytes, a plain letter, a letter before a tag's end, a NUL, and the byte the cases below
    // expect to decode to a no-break space. The NUL is built with an explicit length because a
    // string literal would stop at it.
    static const QByteArray pieces[] = {
        ">", "<b", "\r", "\n", "\r\n", "\t", " ", "\xF5", "\xD5", "a", "x>", QByteArray(1, '\0'), "\xA0"};
    return nimbora::testing::randomMix(random, pieces, 24);
}

TEST(AlmanacAddress, MonthWithoutLeadingZeroThenAnchor)
{
    // The month goes in as plain decimal after the prefix, so 3 gives "3" and 12 gives "12", and
    // the anchor follows it.
    EXPECT_EQ(almanacAddress(3), almanacUrlPrefix() + QStringLiteral("3#aktp"));
    EXPECT_EQ(almanacAddress(12), almanacUrlPrefix() + QStringLiteral("12#aktp"));
    EXPECT_TRUE(almanacUrlPrefix().endsWith(QStringLiteral("/ismeret-tar/naphold/index.php?no=0&ful=")));
}

struct NormaliseCase {
    const char *name;
    QString in;
    QString out;
};
void PrintTo(const NormaliseCase &c, std::ostream *os) { *os << c.name; }

class NormaliseAlmanacTextTest : public ::testing::TestWithParam<NormaliseCase> { };

TEST_P(NormaliseAlmanacTextTest, ReplacementsInOrderOnePassEach)
{
    // The expected texts trace the rules. Each '>' gains a CR ("a>b" gives "a>\rb"). Each pair of
    // CRs becomes one in a single left-to-right pass: four CRs are two pairs and give two, three
    // are a pair and a spare and also give two, and "<p>\r\n" first becomes "<p>\r\r\n" and then
    // itself again. Blanks and tabs go, and only the small o with double acute becomes o.
    EXPECT_EQ(normaliseAlmanacText(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseAlmanacTextTest,
    ::testing::Values(NormaliseCase{"TagGainsACr", QStringLiteral("a>b"), QStringLiteral("a>\rb")},
                      NormaliseCase{"CrAfterATagStaysOne", QStringLiteral("<p>\r\n"), QStringLiteral("<p>\r\n")},
                      NormaliseCase{"ThreeCrsGiveTwo", QStringLiteral("\r\r\r"), QStringLiteral("\r\r")},
                      NormaliseCase{"FourCrsGiveTwo", QStringLiteral("\r\r\r\r"), QStringLiteral("\r\r")},
                      NormaliseCase{"BlankBetweenTagsGoesFirst", QStringLiteral("> >"), QStringLiteral(">\r>\r")},
                      NormaliseCase{"BlanksAndTabsGo", QStringLiteral("\t< div  class='x' >\t"),
                                    QStringLiteral("<divclass='x'>\r")},
                      NormaliseCase{"SmallODoubleAcuteOnly", QStringLiteral("Első ŐR"), QStringLiteral("ElsoŐR")},
                      NormaliseCase{"NoBreakSpaceStays", QStringLiteral("a\u00A0b"), QStringLiteral("a\u00A0b")},
                      NormaliseCase{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NormaliseAlmanacText, SameAsTheStepwiseReplacementsForEveryMix)
{
    std::mt19937 random(20240611);
    // A fixed seed draws the same pages on every run, so the case index printed on failure names
    // the page to replay; ASSERT stops at the first difference.
    for (int i = 0; i < 20000; ++i) {
        const QString text = decodeAnsi(randomPage(random));
        ASSERT_EQ(normaliseAlmanacText(text), stepwiseNormalise(text)) << "case " << i;
    }
}

TEST(AlmanacLines, SameAsSplittingNormalisingAndSplittingAgain)
{
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray page = randomPage(random);
        // Also behind each byte-order mark, so the decodings take part.
        const QByteArray bodies[] = {page, "\xEF\xBB\xBF" + page, "\xFF\xFE" + page, "\xFE\xFF" + page};
        for (const QByteArray &body : bodies)
            ASSERT_EQ(almanacLines(body), stepwiseLines(body)) << "case " << i << ": " << body.toHex().toStdString();
    }
}

struct LinesCase {
    const char *name;
    QByteArray page;
    QStringList lines;
};
void PrintTo(const LinesCase &c, std::ostream *os) { *os << c.name; }

class AlmanacLinesTest : public ::testing::TestWithParam<LinesCase> { };

TEST_P(AlmanacLinesTest, PageBytesBecomeShortLines) { EXPECT_EQ(almanacLines(GetParam().page), GetParam().lines); }

// A page line ending in a tag leaves no empty line behind it, while the page's own empty lines
// stay. "\r\n\r\n\n\r" gives four empty lines because CR LF, LF and a lone CR each end one. A NUL
// ends the page, so the QByteArray is given the length 10 to keep the bytes after it, and the
// UTF-16 case likewise passes its 16 bytes with their zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlmanacLinesTest,
    ::testing::Values(
        LinesCase{"tag at line end adds no empty line",
                  "<div class='a'>\r\n<b>x</b>\r\n",
                  {"<divclass='a'>", "<b>", "x</b>"}},
        LinesCase{"empty line of the page stays", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        LinesCase{"empty line after a tag stays", "<p>\r\n\r\n<q>\r\n", {"<p>", "", "<q>"}},
        LinesCase{"text between tags is its own line",
                  "\t<td> 12 </td><td>13</td>\r\n",
                  {"<td>", "12</td>", "<td>", "13</td>"}},
        LinesCase{"tags back to back", "x>>y", {"x>", ">", "y"}},
        LinesCase{"windows-1250 o with double acute folds", "Erd\xF5", {"Erdo"}},
        LinesCase{"UTF-8 o with double acute stays two characters", "Els\xC5\x91", {QStringLiteral("Els\u0139\u2018")}},
        LinesCase{"no-break space stays", "a\xA0 b", {QStringLiteral("a\u00A0b")}},
        LinesCase{"byte-order mark decodes UTF-8",
                  "\xEF\xBB\xBF"
                  "Els\xC5\x91 <b>",
                  {"Elso<b>"}},
        LinesCase{"empty body", QByteArray(), {}}, LinesCase{"only line ends", "\r\n\r\n\n\r", {"", "", "", ""}},
        LinesCase{"only blanks and tabs", " \t \t", {""}}, LinesCase{"only tags", ">>>\r\n>", {">", ">", ">", ">"}},
        LinesCase{"lone CR ends a line", "<a>x\ry", {"<a>", "x", "y"}},
        LinesCase{"blanks after the last tag leave no line", "<p> \t\r\n", {"<p>"}},
        LinesCase{"NUL ends the page", QByteArray("a>b\0c>\r\nd", 10), {"a>", "b"}},
        LinesCase{"windows-1250 upper half", "\x8A\xE8 \xFE>", {QStringLiteral("\u0160\u010D\u0163>")}},
        LinesCase{"UTF-16 page", QByteArray("\xFF\xFE<\0b\0>\0 \0x\0\r\0\n\0", 16), {"<b>", "x"}}),
    [](const auto &info) { return testName(info.param.name); });

TEST(AlmanacLines, LfOnlyPageGivesTheSameLinesAsCrLf)
{
    const QByteArray crlf = "<html>\r\n<body>\r\n\r\n\t<div class='nap'>5</div>\r\n  text <i>x</i>\r\n</body>\r\n";
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    EXPECT_EQ(almanacLines(crlf), almanacLines(lf));
    EXPECT_EQ(almanacLines(crlf),
              (QStringList{"<html>", "<body>", "", "<divclass='nap'>", "5</div>", "text<i>", "x</i>", "</body>"}));
}

} // namespace
