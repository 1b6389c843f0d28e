#pragma once
// The hosts and site names the widget uses. Set at build time
// (see the top-level CMakeLists.txt).
#include <QString>

namespace nimbora {

QString feedUrlPrefix();      // "http://" host "/rss/localweather.php?varos="
QString almanacUrlPrefix();   // "http://" host "/ismeret-tar/naphold/index.php?no=0&ful="
inline constexpr const char *AlmanacUrlAnchor = "#aktp";
QString portalHomeUrl();      // "http://" portal host, no path
QString programHomeUrl();     // "http://" program host, no path
QString serviceAlmanacPageUrl(); // "http://" service host "/ismeret-tar/naphold"
QString portalSiteName();
QString serviceSiteName();

inline constexpr const char *ApplicationTitle = "Nimbora+";

} // namespace nimbora
