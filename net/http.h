#pragma once
// Plain-HTTP access: an availability probe and a body download, each on a
// fresh handle, never from a cache, honouring the user's proxy environment.
#include <QByteArray>
#include <QString>

#include <atomic>

namespace nimbora {

// True when the server answered with status exactly "200" or "302".
// Adds "http://" in front when the lower-cased address holds none. Both
// block their thread; a set abandon flag ends the transfer within about a
// second, as a failure.
bool CheckUrl(const QString &url, const std::atomic<bool> *abandon = nullptr);

// The body as received, whatever the status; empty when nothing opens.
QByteArray DownloadUrl(const QString &url, const std::atomic<bool> *abandon = nullptr);

// What goes on the wire for an address: characters a URL cannot carry are
// percent-escaped (non-ASCII as UTF-8 bytes) and the "#..." fragment is cut.
QByteArray requestUrlFor(const QString &address);

// The address the probe asks for: unchanged when its lower-cased copy holds
// "http://" anywhere, else with "http://" in front.
QString probeAddress(const QString &url);

} // namespace nimbora
