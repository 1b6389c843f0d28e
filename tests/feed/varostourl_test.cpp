/*
 * Checks VarosToUrl, which folds accented letters of a place name, and feedAddress, which appends
 * the folded name to feedUrlPrefix and escapes only the characters that would break the query.
 */
#include "common/sites.h"
#include "feed/feed.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

// The expected outputs fix the rules. The eight lowercase letters fold to plain ones. Their
// capitals fold to the lowercase plain letter anywhere in the text, except capital A with acute,
// which stays. The u with double acute stays in both cases. All other text, empty included, passes
// unchanged.
TEST(VarosToUrl, FoldsTheEightLettersWithTheirCaseRules)
{
    const struct {
        const char *name;
        const char *folded;
    } cases[] = {
        {"Érd", "erd"},
        {"Ábrahámhegy", "Ábrahamhegy"},
        {"Balatonfűzfő", "Balatonfűzfo"},
        {"Budapest I. ker", "Budapest I. ker"},
        {"Újbarok", "ujbarok"},
        {"Őriszentpéter", "oriszentpeter"},
        {"Ölbő", "olbo"},
        {"Ómassa", "omassa"},
        {"Ürömhegy", "uromhegy"},
        {"Ibrány-Íjász", "Ibrany-ijasz"},
        {"áéíóöőúü ÁÉÍÓÖŐÚÜ űŰ", "aeiooouu Áeiooouu űŰ"},
        {"Szentendre (Pest)", "Szentendre (Pest)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VarosToUrl(QString::fromUtf8(c.name)), QString::fromUtf8(c.folded)) << c.name;
}

// Spaces and dots in the folded name reach the address as typed. The prefix uses plain http and
// ends at the varos query key.
TEST(VarosToUrl, FeedAddressIsPrefixAndFoldedNameUnescaped)
{
    EXPECT_EQ(feedAddress(QStringLiteral("Budapest I. ker")), feedUrlPrefix() + QStringLiteral("Budapest I. ker"));
    EXPECT_EQ(feedAddress(QStringLiteral("Érd")), feedUrlPrefix() + QStringLiteral("erd"));
    EXPECT_TRUE(feedUrlPrefix().startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(feedUrlPrefix().endsWith(QStringLiteral("/rss/localweather.php?varos=")));
}

} // namespace

namespace {

// Typed text must stay one place name on the wire: a character that would
// end the query value or add a field is escaped; nothing else is.
TEST(VarosToUrl, TypedTextCannotChangeTheQuery)
{
    // Only the &, #, %, + and ; seen here are expected escaped. Parentheses, spaces and the hyphen
    // are not, and accents are still folded before escaping.
    const struct {
        const char *typed;
        const char *sent;
    } cases[] = {
        {"Kis&Nagy", "Kis%26Nagy"},
        {"A#B", "A%23B"},
        {"50%", "50%25"},
        {"a+b;c", "a%2Bb%3Bc"},
        {"Mélykút (Bács-Kiskun)", "Melykut (Bacs-Kiskun)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(feedAddress(QString::fromUtf8(c.typed)), feedUrlPrefix() + QString::fromUtf8(c.sent)) << c.typed;
}

} // namespace
