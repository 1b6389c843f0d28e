#pragma once
// How the fetches reach the web: an availability probe and a body download.
// The program uses libcurl (net/); tests may script the answers instead.
#include <QByteArray>
#include <QString>

namespace nimbora {

class Transport {
public:
    virtual ~Transport() = default;
    // True when the server answered with status 200 or 302.
    virtual bool check(const QString &url) = 0;
    // The body as received, whatever the status; empty when nothing opens.
    virtual QByteArray download(const QString &url) = 0;
};

} // namespace nimbora
