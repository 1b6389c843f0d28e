/*
 * Resolves the host and site-name settings, where a non-blank environment variable overrides the
 * build-time value, and checks host settings before any URL is built from them. checkedHost
 * accepts a bracketed IPv6 address, an IPv4 address or a DNS name, each with an optional port, and
 * returns the form to use. The host getters pass their setting through it, so an unsound one
 * yields an empty host. hostSettingsProblem reports the first unsound setting.
 */
#include "sites.h"

#include <QUrl>

#include <arpa/inet.h>

namespace nimbora {

namespace {

// A built binary can be pointed at other hosts without rebuilding: an
// environment variable named like the build setting wins when it is set
// and not empty.
QString configured(const char *variable, const char *builtIn)
{
    // Blanks around the value are dropped, so a value of only blanks counts as unset.
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

bool isAddress(int family, const QString &text)
{
    unsigned char bytes[16];
    // inet_pton returns 1 only for a complete address of that family; sixteen bytes hold the
    // larger IPv6 result, which is discarded.
    return inet_pton(family, text.toLatin1().constData(), bytes) == 1;
}

bool isLdhLabel(QStringView label)
{
    // A label is 1 to 63 characters and may not begin or end with a hyphen, so "-a" and "a-" fail.
    if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-')
        return false;
    // Only ASCII digits count, because isDigit alone also accepts digits of other scripts.
    for (const QChar c : label)
        if (!(c.isDigit() && c.unicode() < 128) && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z') && c != u'-')
            return false;
    return true;
}

// A DNS name in ASCII: labels of letters, digits and inner hyphens, one
// trailing dot allowed.
bool isHostName(const QString &name)
{
    QStringView rest(name);
    // One trailing dot is dropped before the length check; "a.." still leaves an empty last label,
    // which fails.
    if (rest.endsWith(u'.'))
        rest.chop(1);
    if (rest.isEmpty() || rest.size() > 253)
        return false;
    for (const QStringView label : rest.split(u'.'))
        if (!isLdhLabel(label))
            return false;
    return true;
}

bool isPort(const QString &text)
{
    // Only digits pass, so a sign that toInt would accept is refused; at most five digits keep the
    // conversion in range.
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Port 0 and values such as 99999 fall outside 1 ... 65535.
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

QString refused(QString *why, const char *reason)
{
    if (why)
        *why = QString::fromUtf8(reason);
    return {};
}

// An unsound setting comes back empty here and its reason is dropped; hostSettingsProblem is what
// reports it.
QString hostSetting(const char *variable, const char *builtIn) { return checkedHost(configured(variable, builtIn)); }

} // namespace

QString checkedHost(const QString &value, QString *why)
{
    if (value.isEmpty())
        return refused(why, "it is empty");
    if (value.contains(QLatin1String("://")))
        return refused(why, "it has a scheme (\"://\"); give the host alone");
    if (value.contains(u'@'))
        return refused(why, "it has a user name or password (before \"@\")");
    for (const QChar c : value) {
        if (c == u'/' || c == u'?' || c == u'#' || c == u'\\')
            return refused(why, "it has a path, query or fragment (from \"/\", \"?\" or \"#\")");
        // Other_Format also catches invisible characters, such as zero-width joiners, that would
        // otherwise pass inside a name.
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return refused(why, "it has spaces or control characters");
        if (c == u'%')
            return refused(why, "it has a percent sign");
    }

    QString host = value;
    QString port;
    bool hasPort = false;
    // In the bracketed form the text up to the first "]" must be an IPv6 address, followed by
    // nothing or ":" and a port, as in [::1]:8080.
    if (value.startsWith(u'[')) {
        const qsizetype close = value.indexOf(u']');
        if (close < 0)
            return refused(why, "its \"[\" is not closed by \"]\"");
        const QString inner = value.mid(1, close - 1);
        if (!isAddress(AF_INET6, inner))
            return refused(why, "what stands in brackets is not an IPv6 address");
        const QString after = value.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return refused(why, "only \":\" and a port may follow \"]\"");
            hasPort = true;
            port = after.mid(1);
        }
    } else {
        // Without brackets, two or more colons cannot be a host and a port; a bare IPv6 address
        // gets its own hint.
        const qsizetype colons = value.count(u':');
        if (colons > 1)
            return refused(why, isAddress(AF_INET6, value) ? "an IPv6 address must stand in brackets, as [::1]:8080"
                                                           : "it has more than one \":\"");
        // One colon splits the text: "example.com:8080" gives host example.com and port 8080.
        if (colons == 1) {
            const qsizetype colon = value.indexOf(u':');
            host = value.left(colon);
            port = value.mid(colon + 1);
            hasPort = true;
        }
        if (host.isEmpty())
            return refused(why, "the host before the port is missing");
        bool numeric = true;
        for (const QChar c : host)
            numeric = numeric && ((c >= u'0' && c <= u'9') || c == u'.');
        if (numeric) {
            if (!isAddress(AF_INET, host))
                return refused(why, "it is neither an IPv4 address (four numbers 0 ... 255) nor a host name");
        } else {
            bool ascii = true;
            for (const QChar c : host)
                ascii = ascii && c.unicode() < 128;
            if (!ascii) {
                // Checked and used in the form the name service knows.
                const QString ace = QString::fromLatin1(QUrl::toAce(host));
                if (ace.isEmpty() || !isHostName(ace))
                    return refused(why, "it is not a valid host name");
                host = ace;
            } else if (!isHostName(host)) {
                return refused(why, "it is not a valid host name (letters, digits, \"-\" and \".\")");
            }
        }
        if (!hasPort)
            return host;
        if (!isPort(port))
            return refused(why, "the port after \":\" must be a number from 1 to 65535");
        // The result is rebuilt from the converted host, so a non-ASCII name with ":80" comes back
        // in its ACE form followed by ":80".
        return host + u':' + port;
    }
    // Only the bracketed form reaches this point, and it is returned as given, brackets included.
    if (hasPort && !isPort(port))
        return refused(why, "the port after \":\" must be a number from 1 to 65535");
    return value;
}

QString hostSettingsProblem()
{
    const struct {
        const char *variable;
        const char *builtIn;
    } settings[] = {
        {"NIMBORA_FEED_HOST", NIMBORA_FEED_HOST},
        {"NIMBORA_SERVICE_HOST", NIMBORA_SERVICE_HOST},
        {"NIMBORA_PROGRAM_HOST", NIMBORA_PROGRAM_HOST},
    };
    for (const auto &s : settings) {
        QString why;
        // Settings that pass are skipped; the first one that fails ends the search, so at most one
        // problem is reported.
        if (!checkedHost(configured(s.variable, s.builtIn), &why).isEmpty())
            continue;
        // The value itself is not repeated: it may hold a password.
        const bool fromEnvironment = !qEnvironmentVariable(s.variable).trimmed().isEmpty();
        // The text " (set at build time)" follows the variable's name only when no environment
        // value is in force.
        return QStringLiteral("%1%2 must be a host name or address with an optional port, as www.example.com:8080, "
                              "but %3")
            .arg(QString::fromUtf8(s.variable), fromEnvironment ? QString() : QStringLiteral(" (set at build time)"),
                 why);
    }
    return {};
}

QString feedHost() { return hostSetting("NIMBORA_FEED_HOST", NIMBORA_FEED_HOST); }
QString serviceHost() { return hostSetting("NIMBORA_SERVICE_HOST", NIMBORA_SERVICE_HOST); }
QString programHost() { return hostSetting("NIMBORA_PROGRAM_HOST", NIMBORA_PROGRAM_HOST); }

QString feedUrlPrefix()
{
    return QStringLiteral("http://") + feedHost() + QStringLiteral("/rss/localweather.php?varos=");
}

QString almanacUrlPrefix()
{
    return QStringLiteral("http://") + serviceHost() + QStringLiteral("/ismeret-tar/naphold/index.php?no=0&ful=");
}

QString portalHomeUrl() { return QStringLiteral("http://") + feedHost(); }
QString programHomeUrl() { return QStringLiteral("http://") + programHost(); }
QString serviceAlmanacPageUrl()
{
    return QStringLiteral("http://") + serviceHost() + QStringLiteral("/ismeret-tar/naphold");
}
// Site names are not checked as hosts, so any non-blank environment value replaces the built-in
// one.
QString portalSiteName() { return configured("NIMBORA_PORTAL_SITE_NAME", NIMBORA_PORTAL_SITE_NAME); }
QString serviceSiteName() { return configured("NIMBORA_SERVICE_SITE_NAME", NIMBORA_SERVICE_SITE_NAME); }

} // namespace nimbora
