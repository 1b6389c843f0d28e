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
    static const QByteArray pieces[] = {
        ">", "<b", "\r", "\n", "\r\n", "\t", " ", "\xF5", "\xD5", "a", "x>", QByteArray(1, '\0'), "\xA0"};
    return nimbora::testing::randomMix(random, pieces, 24);
}

TEST(AlmanacAddress, MonthWithoutLeadingZeroThenAnchor)
{
    EXPECT_EQ(almanacAddress(3), almanacUrlPrefix() + QStringLiteral("3#aktp"));
    EXPECT_EQ(almanacAddress(12), almanacUrlPrefix() + QStringLiteral("12#aktp"));
    EXPECT_TRUE(almanacUrlPrefix().endsWith(QStringLiteral("/ismeret-tar/naphold/index.php?no=0&ful=")));
}

TEST(NormaliseAlmanacText, ReplacementsInOrderOnePassEach)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a>b"), QStringLiteral("a>\rb")},
        {QStringLiteral("<p>\r\n"), QStringLiteral("<p>\r\n")},
        {QStringLiteral("\r\r\r"), QStringLiteral("\r\r")},
        {QStringLiteral("\r\r\r\r"), QStringLiteral("\r\r")},
        {QStringLiteral("> >"), QStringLiteral(">\r>\r")},
        {QStringLiteral("\t< div  class='x' >\t"), QStringLiteral("<divclass='x'>\r")},
        {QStringLiteral("Első ŐR"), QStringLiteral("ElsoŐR")},
        {QStringLiteral("a\u00A0b"), QStringLiteral("a\u00A0b")},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normaliseAlmanacText(c.in), c.out) << c.in.toStdString();
}

TEST(NormaliseAlmanacText, SameAsTheStepwiseReplacementsForEveryMix)
{
    std::mt19937 random(20240611);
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
        for (const QByteArray &body : bodies) {
            LineList lines{QStringLiteral("left over")};
            almanacLinesFromBytes(body, lines);
            ASSERT_EQ(lines, stepwiseLines(body)) << "case " << i << ": " << body.toHex().toStdString();
        }
    }
}

TEST(AlmanacLines, PageBytesBecomeShortLines)
{
    const struct {
        const char *name;
        QByteArray page;
        QStringList lines;
    } cases[] = {
        {"tag at line end adds no empty line", "<div class='a'>\r\n<b>x</b>\r\n", {"<divclass='a'>", "<b>", "x</b>"}},
        {"empty line of the page stays", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"empty line after a tag stays", "<p>\r\n\r\n<q>\r\n", {"<p>", "", "<q>"}},
        {"text between tags is its own line", "\t<td> 12 </td><td>13</td>\r\n", {"<td>", "12</td>", "<td>", "13</td>"}},
        {"tags back to back", "x>>y", {"x>", ">", "y"}},
        {"windows-1250 o with double acute folds", "Erd\xF5", {"Erdo"}},
        {"UTF-8 o with double acute stays two characters", "Els\xC5\x91", {QStringLiteral("Els\u0139\u2018")}},
        {"no-break space stays", "a\xA0 b", {QStringLiteral("a\u00A0b")}},
        {"byte-order mark decodes UTF-8",
         "\xEF\xBB\xBF"
         "Els\xC5\x91 <b>",
         {"Elso<b>"}},
        {"empty body", QByteArray(), {}},
        {"only line ends", "\r\n\r\n\n\r", {"", "", "", ""}},
        {"only blanks and tabs", " \t \t", {""}},
        {"only tags", ">>>\r\n>", {">", ">", ">", ">"}},
        {"lone CR ends a line", "<a>x\ry", {"<a>", "x", "y"}},
        {"blanks after the last tag leave no line", "<p> \t\r\n", {"<p>"}},
        {"NUL ends the page", QByteArray("a>b\0c>\r\nd", 10), {"a>", "b"}},
        {"windows-1250 upper half", "\x8A\xE8 \xFE>", {QStringLiteral("\u0160\u010D\u0163>")}},
        {"UTF-16 page", QByteArray("\xFF\xFE<\0b\0>\0 \0x\0\r\0\n\0", 16), {"<b>", "x"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LineList lines{QStringLiteral("left over")};
        almanacLinesFromBytes(c.page, lines);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(AlmanacLines, LfOnlyPageGivesTheSameLinesAsCrLf)
{
    const QByteArray crlf = "<html>\r\n<body>\r\n\r\n\t<div class='nap'>5</div>\r\n  text <i>x</i>\r\n</body>\r\n";
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    LineList a, b;
    almanacLinesFromBytes(crlf, a);
    almanacLinesFromBytes(lf, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, (QStringList{"<html>", "<body>", "", "<divclass='nap'>", "5</div>", "text<i>", "x</i>", "</body>"}));
}

} // namespace
