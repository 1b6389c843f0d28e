/*
 * Checks the site settings: each host or site name is read from an environment variable at every
 * use, and the configure-time value is used when that variable is unset or blank. Host values pass
 * through checkedHost, which returns the form used in addresses, or an empty string and a reason.
 * hostSettingsProblem reports a refused host variable in a single line. The SiteCase rows drive
 * two parameterised suites, and their fixtures save and restore the variables they touch so one
 * case cannot leak into the next.
 */
#include "common/sites.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace nimbora;

namespace {

// One row per setting: read fetches the current value, and expected maps a host or name to what
// read should return, so addresses built from a host are checked the same way as the raw host.
struct SiteCase {
    const char *name;     // readable test name
    const char *variable; // the environment variable that overrides it
    const char *builtIn;  // the configure-time value
    std::function<QString()> read;
    std::function<QString(const QString &)> expected; // from the value in force
};

// Lets gtest print a failing parameter by its readable name instead of the struct's bytes.
void PrintTo(const SiteCase &c, std::ostream *os) { *os << c.name; }

// The first eight rows depend on a host variable and the last two on free-text names; the
// HostVariables instantiation takes Cases to Cases + 8, so host rows must stay in front.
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
    // Records both whether the variable was set and its value, because a variable set to an empty
    // string differs from one that is unset.
    void SetUp() override
    {
        const char *v = GetParam().variable;
        had = qEnvironmentVariableIsSet(v);
        saved = qgetenv(v);
    }
    void TearDown() override
    {
        // Puts back the earlier value, even an empty one, or unsets the variable, so the next case
        // sees the environment as it was before this test.
        if (had)
            qputenv(GetParam().variable, saved);
        else
            qunsetenv(GetParam().variable);
    }
    bool had = false;
    QByteArray saved;
};

// Both the empty string and two spaces must fall back to the built-in value, so the reader trims
// the value before it decides the value is blank.
TEST_P(SitesTest, BuiltInValueWhenTheVariableIsUnsetOrBlank)
{
    const SiteCase &c = GetParam();
    const QString builtIn = QString::fromUtf8(c.builtIn);
    qunsetenv(c.variable);
    EXPECT_EQ(c.read(), c.expected(builtIn));
    for (const char *blank : {"", "  "}) {
        qputenv(c.variable, blank);
        // The streamed, quoted value shows which of the two blanks failed.
        EXPECT_EQ(c.read(), c.expected(builtIn)) << '"' << blank << '"';
    }
}

TEST_P(SitesTest, EnvironmentVariableOverridesAtRunTime)
{
    const SiteCase &c = GetParam();
    // Read at every use: a change after the first read still counts.
    qputenv(c.variable, "first.invalid");
    EXPECT_EQ(c.read(), c.expected(QStringLiteral("first.invalid")));
    // The expected form is trimmed but keeps "Masik.Invalid" in mixed case and keeps the port, so
    // surrounding spaces are dropped without any case folding.
    qputenv(c.variable, " Masik.Invalid:8080 ");
    EXPECT_EQ(c.read(), c.expected(QStringLiteral("Masik.Invalid:8080")));
}

// gtest needs each param.name to be a unique identifier, because it becomes the test's name.
INSTANTIATE_TEST_SUITE_P(AllSites, SitesTest, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// What a host setting may hold. used: the form that goes into addresses,
// null when the value is refused.
struct HostCase {
    const char *name;
    const char *value;
    const char *used;
};

// Prints the value in quotes so that spaces, tabs and line breaks in a failing case can be seen.
void PrintTo(const HostCase &c, std::ostream *os) { *os << c.name << " \"" << c.value << '"'; }

// Accepted rows show that letter case is kept, ports run from 1 to 65535, IPv6 needs brackets, and
// names with non-ASCII letters come out as xn-- forms; every refused row has a null used.
const HostCase HostCases[] = {
    // Accepted.
    {"Name", "x.example", "x.example"},
    {"NameKeepsItsLetterCase", "Www.Example.COM", "Www.Example.COM"},
    {"NameWithPort", "x.example:8080", "x.example:8080"},
    {"LowestAndHighestPort", "x.example:1", "x.example:1"},
    {"HighestPort", "x.example:65535", "x.example:65535"},
    {"SingleLabel", "localhost", "localhost"},
    {"FullyQualifiedWithTrailingDot", "x.example.", "x.example."},
    {"DigitsAndInnerHyphens", "a-1.b--2.example", "a-1.b--2.example"},
    {"LabelOf63", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example",
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example"},
    {"IPv4", "192.0.2.1", "192.0.2.1"},
    {"IPv4WithPort", "192.0.2.1:80", "192.0.2.1:80"},
    {"IPv6InBrackets", "[2001:db8::1]", "[2001:db8::1]"},
    {"IPv6InBracketsWithPort", "[::1]:8080", "[::1]:8080"},
    {"IPv4MappedIPv6", "[::ffff:192.0.2.1]:80", "[::ffff:192.0.2.1]:80"},
    // A name in other letters goes out in its ASCII form.
    {"InternationalName", "Másik.invalid", "xn--msik-5na.invalid"},
    {"InternationalNameWithPort", "ügyfél.example:81", "xn--gyfl-dpa4i.example:81"},
    {"PunycodeAsGiven", "xn--msik-5na.invalid", "xn--msik-5na.invalid"},
    // Refused.
    {"Scheme", "http://x.example", nullptr},
    {"SchemeWithPathAndPort", "http://x.example:80/", nullptr},
    {"UserAndPassword", "user:secret@x.example", nullptr},
    {"UserOnly", "user@x.example", nullptr},
    {"Path", "x.example/rss", nullptr},
    {"TrailingSlash", "x.example/", nullptr},
    {"Query", "x.example?a=1", nullptr},
    {"Fragment", "x.example#top", nullptr},
    {"Backslash", "x.example\\a", nullptr},
    {"InnerSpace", "x example", nullptr},
    {"InnerTab", "x.example\t:80", nullptr},
    {"LineBreakInside", "x.example\r\nHost: y", nullptr},
    {"PercentEscape", "x%2Eexample", nullptr},
    {"EmptyPort", "x.example:", nullptr},
    {"PortZero", "x.example:0", nullptr},
    {"PortTooLarge", "x.example:65536", nullptr},
    {"PortWithSign", "x.example:+80", nullptr},
    {"PortWithLetters", "x.example:80a", nullptr},
    {"LongZeroPaddedPort", "x.example:000080", nullptr},
    {"TwoPorts", "x.example:80:81", nullptr},
    {"PortOnly", ":8080", nullptr},
    {"BareIPv6", "2001:db8::1", nullptr},
    {"UnclosedBracket", "[2001:db8::1", nullptr},
    {"NameInBrackets", "[x.example]", nullptr},
    {"IPv4InBrackets", "[192.0.2.1]", nullptr},
    {"JunkAfterBracket", "[::1]x", nullptr},
    {"IPv6ZoneIdentifier", "[fe80::1%eth0]", nullptr},
    {"EmptyBrackets", "[]", nullptr},
    {"IPv4OutOfRange", "256.0.0.1", nullptr},
    {"IPv4ShortForm", "192.0.2", nullptr},
    {"IPv4WithTrailingDot", "192.0.2.1.", nullptr},
    {"AllDigits", "8080", nullptr},
    {"LeadingHyphen", "-x.example", nullptr},
    {"TrailingHyphen", "x-.example", nullptr},
    {"EmptyLabel", "x..example", nullptr},
    {"LeadingDot", ".x.example", nullptr},
    {"OnlyADot", ".", nullptr},
    {"Underscore", "a_b.example", nullptr},
    {"LabelOf64", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example", nullptr},
    {"InternationalNameWithEmptyLabel", "ügyfél..example", nullptr},
    {"InternationalNameWithSymbol", "a☃b_c.example", nullptr},
};

class HostSettingTest : public ::testing::TestWithParam<HostCase> { };

// For accepted values the reason stays empty; for refused values the result is empty and the
// reason is not, so callers can tell the two apart by either output.
TEST_P(HostSettingTest, AcceptedInItsUsedFormOrRefusedWithAReason)
{
    const HostCase &c = GetParam();
    QString why;
    // checkedHost writes its reason through the pointer and returns the used form.
    const QString used = checkedHost(QString::fromUtf8(c.value), &why);
    if (c.used) {
        EXPECT_EQ(used, QString::fromUtf8(c.used));
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    } else {
        EXPECT_TRUE(used.isEmpty()) << used.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HostSettingTest, ::testing::ValuesIn(HostCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The start is refused with one line that names the variable and says what
// is wrong, never repeating the value (it may carry a password); the other
// variables in force stay sound meanwhile.
class HostSettingsProblemTest : public ::testing::TestWithParam<SiteCase> {
protected:
    // The three host variables; SetUp clears all of them so that only the variable under test can
    // cause a problem.
    static constexpr const char *Variables[] = {"NIMBORA_FEED_HOST", "NIMBORA_SERVICE_HOST", "NIMBORA_PROGRAM_HOST"};
    void SetUp() override
    {
        // A std::optional holds each saved value, with nullopt marking an unset variable, in the
        // same order as Variables so TearDown can match them by index.
        for (const char *v : Variables)
            saved.push_back(qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt);
        for (const char *v : Variables)
            qunsetenv(v);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(Variables); ++i) {
            if (saved[i])
                qputenv(Variables[i], *saved[i]);
            else
                qunsetenv(Variables[i]);
        }
    }
    std::vector<std::optional<QByteArray>> saved;
};

TEST_P(HostSettingsProblemTest, ARefusedValueIsNamedInOneLine)
{
    const SiteCase &c = GetParam();
    // With every host variable cleared, the built-in hosts must yield no problem at all.
    EXPECT_EQ(hostSettingsProblem(), QString()) << "the built-in hosts are sound";
    // Each value is refused for a different reason: a scheme, user credentials, a path with a
    // space, and a port above 65535.
    for (const char *value : {"http://x.example", "user:secret@x.example", "x.example/a b", "x.example:99999"}) {
        qputenv(c.variable, value);
        const QString problem = hostSettingsProblem();
        // The message begins with the variable's name and a space, and it must not echo the value,
        // which is why "secret" is looked for.
        EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.variable) + u' ')) << problem.toStdString();
        EXPECT_FALSE(problem.contains(u'\n')) << problem.toStdString();
        EXPECT_FALSE(problem.contains(QLatin1String("secret"))) << problem.toStdString();
        // The message must not contain the phrase "build time".
        EXPECT_FALSE(problem.contains(QLatin1String("build time"))) << problem.toStdString();
        // An address is never built from it.
        EXPECT_FALSE(c.read().contains(QLatin1String("x.example"))) << c.read().toStdString();
    }
    // Once a valid host with a port is set, the problem clears again.
    qputenv(c.variable, "x.example:8080");
    EXPECT_EQ(hostSettingsProblem(), QString());
}

// Only the host settings: site names are free text.
INSTANTIATE_TEST_SUITE_P(HostVariables, HostSettingsProblemTest, ::testing::ValuesIn(Cases, Cases + 8),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
