#pragma once
// The hosts and site names the widget uses. Set at build time (see the
// top-level CMakeLists.txt); an environment variable of the same name
// (NIMBORA_FEED_HOST, NIMBORA_PORTAL_SITE_NAME, NIMBORA_SERVICE_HOST,
// NIMBORA_SERVICE_SITE_NAME, NIMBORA_PROGRAM_HOST) overrides each at run time.
#include <QString>

namespace nimbora {

// A host setting is a host name, an IPv4 address or an IPv6 address in
// brackets, each with an optional port (1 ... 65535), and nothing else: a
// scheme, a user name or password, a path or a space would otherwise end
// up in the request (the text before "://" taken for the host, a password
// sent in the clear). A name in letters beyond ASCII is used in its ASCII
// (punycode) form, the form the name service and the Host header know.
// Returns that form, or an empty text and, in *why, what is wrong.
QString checkedHost(const QString &value, QString *why = nullptr);

// One line naming the first host setting in force (environment variable or
// build-time value) that is not a host with an optional port, and why;
// empty when all three are sound. The program refuses to start otherwise.
QString hostSettingsProblem();

// The hosts in force, checked; an empty text for a setting that is not
// sound (an address built from it fails instead of going elsewhere).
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
