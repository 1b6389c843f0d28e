#pragma once
// A loopback forward proxy that plays both web peers: it answers every
// request by the path it names, whatever the host, and logs what it got.
// Tests and the demo point the real HTTP code at it through http_proxy.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

namespace nimbora::testing {

struct FakeResponse {
    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    QByteArray body;
    QByteArray contentType = "text/html";
    int delayMs = 0;             // wait before answering
    bool stall = false;          // send the head, then nothing until stopped
    int stallAfterBodyBytes = 0; // with stall: this much of the body goes first
    bool closeWithoutAnswer = false;
    qint64 announcedLength = -1; // Content-Length to send, if not the body's own
};

struct LoggedRequest {
    QByteArray method;
    QByteArray target; // as on the request line (absolute for a proxy)
    QByteArray host;
    QByteArray path;  // without query
    QByteArray query; // without "?"
    QByteArray userAgent;
    QList<QPair<QByteArray, QByteArray>> headers;
};

class FakeWeb {
public:
    using Handler = std::function<FakeResponse(const LoggedRequest &)>;

    FakeWeb();
    ~FakeWeb();
    FakeWeb(const FakeWeb &) = delete;
    FakeWeb &operator=(const FakeWeb &) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) in a thread of its own.
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const;
    QByteArray proxyUrl() const; // "http://127.0.0.1:<port>"
    // Sets http_proxy (and clears no_proxy) in this process's environment.
    void installAsProxy() const;

    // Routes by path without query; an unrouted path answers 404.
    void setRoute(const QByteArray &path, const FakeResponse &response);
    void setHandler(const QByteArray &path, Handler handler);
    void clearRoutes();

    // Every request in the order it arrived (logged before it is answered).
    QList<LoggedRequest> requests() const;
    void clearLog();

    // Percent-decodes one "name=value" field of a query ("" when absent).
    static QByteArray queryValue(const QByteArray &query, const QByteArray &name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nimbora::testing
