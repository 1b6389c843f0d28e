#pragma once
// The hosts and site names the widget uses. Set at build time (see the
// top-level CMakeLists.txt); an environment variable of the same name
// (NIMBORA_FEED_HOST, NIMBORA_PORTAL_SITE_NAME, NIMBORA_SERVICE_HOST,
// NIMBORA_SERVICE_SITE_NAME, NIMBORA_PROGRAM_HOST) overrides each at run time.
#include <QString>

namespace nimbora {

QString feedHost();    // the portal: feed and home page
QString serviceHost(); // the meteorological service: almanac
QString programHost(); // the program's home page

QString feedUrlPrefix();    // "http://" host "/rss/localweather.php?varos="
QString almanacUrlPrefix(); // "http://" host "/ismeret-tar/naphold/index.php?no=0&ful="
inline constexpr const char *AlmanacUrlAnchor = "#aktp";
QString portalHomeUrl();         // "http://" portal host, no path
QString programHomeUrl();        // "http://" program host, no path
QString serviceAlmanacPageUrl(); // "http://" service host "/ismeret-tar/naphold"
QString portalSiteName();
QString serviceSiteName();

inline constexpr const char *ApplicationTitle = "Nimbora+";

} // namespace nimbora
