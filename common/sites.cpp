#include "sites.h"

namespace nimbora {

QString feedUrlPrefix()
{
    return QStringLiteral("http://" NIMBORA_FEED_HOST "/rss/localweather.php?varos=");
}

QString almanacUrlPrefix()
{
    return QStringLiteral("http://" NIMBORA_SERVICE_HOST "/ismeret-tar/naphold/index.php?no=0&ful=");
}

QString portalHomeUrl() { return QStringLiteral("http://" NIMBORA_FEED_HOST); }
QString programHomeUrl() { return QStringLiteral("http://" NIMBORA_PROGRAM_HOST); }
QString serviceAlmanacPageUrl() { return QStringLiteral("http://" NIMBORA_SERVICE_HOST "/ismeret-tar/naphold"); }
QString portalSiteName() { return QString::fromUtf8(NIMBORA_PORTAL_SITE_NAME); }
QString serviceSiteName() { return QString::fromUtf8(NIMBORA_SERVICE_SITE_NAME); }

} // namespace nimbora
