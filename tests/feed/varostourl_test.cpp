#include "common/sites.h"
#include "feed/feed.h"

#include "tests/feed/printers.h"

#include <gtest/gtest.h>

using namespace nimbora;

namespace {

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

TEST(VarosToUrl, FeedAddressIsPrefixAndFoldedNameUnescaped)
{
    EXPECT_EQ(feedAddress(QStringLiteral("Budapest I. ker")), feedUrlPrefix() + QStringLiteral("Budapest I. ker"));
    EXPECT_EQ(feedAddress(QStringLiteral("Érd")), feedUrlPrefix() + QStringLiteral("erd"));
    EXPECT_TRUE(feedUrlPrefix().startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(feedUrlPrefix().endsWith(QStringLiteral("/rss/localweather.php?varos=")));
}

} // namespace
