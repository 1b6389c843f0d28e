#pragma once
// How the refresh cycle reaches the web: an availability probe and a body
// download. Both answer later, on the event loop of the thread that asked,
// and never from inside the call, so the user-interface thread never waits
// on the network. The program uses libcurl on a thread of its own (net/);
// tests script the answers instead.
#include <QByteArray>
#include <QString>

#include <functional>

namespace nimbora {

class Transport {
public:
    virtual ~Transport() = default;
    // reachable: the server answered with status 200 or 302.
    virtual void check(const QString &url, std::function<void(bool reachable)> done) = 0;
    // The body as received, whatever the status; empty when nothing opens.
    virtual void download(const QString &url, std::function<void(QByteArray body)> done) = 0;
    // Gives up every request under way or waiting, for quitting: their
    // answers never come, nor those of later requests.
    virtual void abandon() = 0;
};

} // namespace nimbora
