#pragma once
// The program's way to the web: CheckUrl and DownloadUrl over libcurl.
#include "common/transport.h"

namespace nimbora {

class CurlTransport : public Transport {
public:
    bool check(const QString &url) override;
    QByteArray download(const QString &url) override;
};

} // namespace nimbora
