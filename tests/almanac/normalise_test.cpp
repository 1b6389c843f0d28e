#include "almanac/almanac.h"
#include "common/sites.h"
#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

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

TEST(AlmanacLines, PageBytesBecomeShortLines)
{
    const struct {
        const char *name;
        QByteArray page;
        QStringList lines;
    } cases[] = {
        {"tag at line end adds no empty line", "<div class='a'>\r\n<b>x</b>\r\n",
         {"<divclass='a'>", "<b>", "x</b>"}},
        {"empty line of the page stays", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"empty line after a tag stays", "<p>\r\n\r\n<q>\r\n", {"<p>", "", "<q>"}},
        {"text between tags is its own line", "\t<td> 12 </td><td>13</td>\r\n",
         {"<td>", "12</td>", "<td>", "13</td>"}},
        {"tags back to back", "x>>y", {"x>", ">", "y"}},
        {"windows-1250 o with double acute folds", "Erd\xF5", {"Erdo"}},
        {"UTF-8 o with double acute stays two characters", "Els\xC5\x91", {QStringLiteral("Els\u0139\u2018")}},
        {"no-break space stays", "a\xA0 b", {QStringLiteral("a\u00A0b")}},
        {"byte-order mark decodes UTF-8", "\xEF\xBB\xBF" "Els\xC5\x91 <b>", {"Elso<b>"}},
        {"empty body", QByteArray(), {}},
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
