#include "sites.h"

namespace nimbora {

namespace {

// A built binary can be pointed at other hosts without rebuilding: an
// environment variable named like the build setting wins when it is set
// and not empty.
QString configured(const char *variable, const char *builtIn)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromUtf8(builtIn) : value;
}

} // namespace

QString feedHost() { return configured("NIMBORA_FEED_HOST", NIMBORA_FEED_HOST); }
QString serviceHost() { return configured("NIMBORA_SERVICE_HOST", NIMBORA_SERVICE_HOST); }
QString programHost() { return configured("NIMBORA_PROGRAM_HOST", NIMBORA_PROGRAM_HOST); }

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
QString portalSiteName() { return configured("NIMBORA_PORTAL_SITE_NAME", NIMBORA_PORTAL_SITE_NAME); }
QString serviceSiteName() { return configured("NIMBORA_SERVICE_SITE_NAME", NIMBORA_SERVICE_SITE_NAME); }

} // namespace nimbora
