#include "common/sites.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace nimbora;

namespace {

struct SiteCase {
    const char *name;     // readable test name
    const char *variable; // the environment variable that overrides it
    const char *builtIn;  // the configure-time value
    std::function<QString()> read;
    std::function<QString(const QString &)> expected; // from the value in force
};

void PrintTo(const SiteCase &c, std::ostream *os) { *os << c.name; }

const SiteCase Cases[] = {
    {"FeedHost", "NIMBORA_FEED_HOST", BUILT_FEED_HOST, feedHost, [](const QString &h) { return h; }},
    {"ServiceHost", "NIMBORA_SERVICE_HOST", BUILT_SERVICE_HOST, serviceHost, [](const QString &h) { return h; }},
    {"ProgramHost", "NIMBORA_PROGRAM_HOST", BUILT_PROGRAM_HOST, programHost, [](const QString &h) { return h; }},
    {"FeedAddress", "NIMBORA_FEED_HOST", BUILT_FEED_HOST, feedUrlPrefix,
     [](const QString &h) { return "http://" + h + "/rss/localweather.php?varos="; }},
    {"PortalHomePage", "NIMBORA_FEED_HOST", BUILT_FEED_HOST, portalHomeUrl,
     [](const QString &h) { return "http://" + h; }},
    {"AlmanacAddress", "NIMBORA_SERVICE_HOST", BUILT_SERVICE_HOST, almanacUrlPrefix,
     [](const QString &h) { return "http://" + h + "/ismeret-tar/naphold/index.php?no=0&ful="; }},
    {"ServiceAlmanacPage", "NIMBORA_SERVICE_HOST", BUILT_SERVICE_HOST, serviceAlmanacPageUrl,
     [](const QString &h) { return "http://" + h + "/ismeret-tar/naphold"; }},
    {"ProgramHomePage", "NIMBORA_PROGRAM_HOST", BUILT_PROGRAM_HOST, programHomeUrl,
     [](const QString &h) { return "http://" + h; }},
    {"PortalSiteName", "NIMBORA_PORTAL_SITE_NAME", BUILT_PORTAL_SITE_NAME, portalSiteName,
     [](const QString &n) { return n; }},
    {"ServiceSiteName", "NIMBORA_SERVICE_SITE_NAME", BUILT_SERVICE_SITE_NAME, serviceSiteName,
     [](const QString &n) { return n; }},
};

class SitesTest : public ::testing::TestWithParam<SiteCase> {
protected:
    void SetUp() override
    {
        const char *v = GetParam().variable;
        had = qEnvironmentVariableIsSet(v);
        saved = qgetenv(v);
    }
    void TearDown() override
    {
        if (had)
            qputenv(GetParam().variable, saved);
        else
            qunsetenv(GetParam().variable);
    }
    bool had = false;
    QByteArray saved;
};

TEST_P(SitesTest, BuiltInValueWhenTheVariableIsUnsetOrBlank)
{
    const SiteCase &c = GetParam();
    const QString builtIn = QString::fromUtf8(c.builtIn);
    qunsetenv(c.variable);
    EXPECT_EQ(c.read(), c.expected(builtIn));
    for (const char *blank : {"", "  "}) {
        qputenv(c.variable, blank);
        EXPECT_EQ(c.read(), c.expected(builtIn)) << '"' << blank << '"';
    }
}

TEST_P(SitesTest, EnvironmentVariableOverridesAtRunTime)
{
    const SiteCase &c = GetParam();
    // Read at every use: a change after the first read still counts.
    qputenv(c.variable, "first.invalid");
    EXPECT_EQ(c.read(), c.expected(QStringLiteral("first.invalid")));
    qputenv(c.variable, " Másik.invalid ");
    EXPECT_EQ(c.read(), c.expected(QStringLiteral("Másik.invalid")));
}

INSTANTIATE_TEST_SUITE_P(AllSites, SitesTest, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
