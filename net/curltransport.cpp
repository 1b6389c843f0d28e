#include "curltransport.h"
#include "http.h"

namespace nimbora {

bool CurlTransport::check(const QString &url) { return CheckUrl(url); }
QByteArray CurlTransport::download(const QString &url) { return DownloadUrl(url); }

} // namespace nimbora
