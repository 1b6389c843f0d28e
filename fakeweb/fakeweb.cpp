#include "fakeweb/fakeweb.h"

#include <QByteArrayList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nimbora::testing {

namespace {

// A request head larger than this is not from our client; drop the peer.
constexpr qsizetype MaxHeadBytes = 256 * 1024;
// A peer that sends nothing for this long while we wait for its request is
// given up, so a half-open connection never pins a thread.
constexpr int RequestIdleMs = 10000;

using Clock = std::chrono::steady_clock;

// Codes not listed get the generic phrase "Status"; serve() uses this only when the response sets
// no reason of its own.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Resetting fd to -1 makes a repeat call do nothing, which stop() relies on since it runs on every
// start() and on failed ones.
void closeFd(int &fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

struct FakeWeb::Impl {
    mutable std::mutex mutex;
    std::map<QByteArray, FakeResponse> routes;
    std::map<QByteArray, Handler> handlers;
    QList<LoggedRequest> log;

    int listenFd = -1;
    // Written once by stop() and never read: every poll() that watches the
    // read end wakes at once and for good, however many threads wait.
    int wakePipe[2] = {-1, -1};
    std::atomic<bool> running{false};
    quint16 port = 0;
    std::thread acceptThread;

    // The done flag is set by the thread itself after serve() returns and the socket is closed, so
    // reapFinished can join it without blocking.
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> connections; // guarded by mutex

    // A zero-timeout poll of the wake pipe: after stop() writes its byte this stays true until the
    // pipe is closed.
    bool stopRequested() const
    {
        pollfd p{wakePipe[0], POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Waits until fd shows `events`, the server stops, or timeoutMs passes
    // (negative: no limit). True only for the fd being ready.
    bool waitFor(int fd, short events, int timeoutMs) const
    {
        // A negative timeout yields a deadline that is never checked, since the loop below only
        // looks at it when timeoutMs >= 0.
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            int wait = -1;
            if (timeoutMs >= 0) {
                const auto left
                    = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0)
                    return false;
                wait = int(left);
            }
            pollfd p[2] = {{wakePipe[0], POLLIN, 0}, {fd, events, 0}};
            // With fd -1 only the pipe is polled, so pause() and the stall wait sleep on stop
            // alone.
            const int n = ::poll(p, fd >= 0 ? 2 : 1, wait);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            // Stop is checked before readiness, so a socket that is ready in the same poll still
            // yields false once stop was asked.
            if (p[0].revents)
                return false;
            // Any revents counts, including POLLHUP or POLLERR; the following recv or send then
            // reports the failure. On a timeout (n == 0) the loop recomputes the time left and
            // returns false.
            if (n > 0 && fd >= 0 && p[1].revents)
                return true;
        }
    }

    // Sleeps for ms or until stop; true when the full time passed.
    bool pause(int ms) const { return ms <= 0 || (!waitFor(-1, 0, ms) && !stopRequested()); }

    bool sendAll(int fd, const char *data, qsizetype size) const
    {
        while (size > 0) {
            if (!waitFor(fd, POLLOUT, RequestIdleMs))
                return false;
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error here instead of a
            // SIGPIPE that would end the test process.
            const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }

    void acceptLoop();
    void serve(int fd);
    bool receiveSome(int fd, QByteArray &received) const;
    FakeResponse answerFor(const LoggedRequest &request);
    void reapFinished(bool all);
};

namespace {

// Lines are split on '\n' and trimmed, so CRLF and bare LF heads both parse; the HTTP version is
// ignored. The first Host header wins, the last Content-Length wins, and a non-numeric or negative
// length becomes 0.
bool parseHead(const QByteArray &head, LoggedRequest &request, qsizetype &contentLength)
{
    const QByteArrayList lines = head.split('\n');
    if (lines.isEmpty())
        return false;
    const QByteArrayList parts = lines.first().trimmed().split(' ');
    if (parts.size() < 2)
        return false;
    request.method = parts.at(0);
    request.target = parts.at(1);
    contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        const QByteArray lower = name.toLower();
        if (lower == "user-agent")
            request.userAgent = value;
        else if (lower == "host" && request.host.isEmpty())
            request.host = value;
        else if (lower == "content-length")
            contentLength = std::max<qsizetype>(0, value.toLongLong());
    }

    QByteArray rest = request.target;
    const qsizetype schemeEnd = rest.indexOf("://");
    if (schemeEnd > 0 && rest.indexOf('/') > schemeEnd) {
        // Absolute form, as a client sends it to a proxy: the host named
        // there is the one asked for.
        rest = rest.mid(schemeEnd + 3);
        qsizetype authorityEnd = rest.size();
        for (char c : {'/', '?', '#'}) {
            const qsizetype at = rest.indexOf(c);
            if (at >= 0)
                authorityEnd = std::min(authorityEnd, at);
        }
        QByteArray authority = rest.left(authorityEnd);
        const qsizetype at = authority.lastIndexOf('@');
        if (at >= 0)
            authority = authority.mid(at + 1);
        request.host = authority;
        rest = rest.mid(authorityEnd);
        if (rest.isEmpty() || rest.startsWith('?') || rest.startsWith('#'))
            rest.prepend('/');
    }
    // The fragment is cut before the query split; the query keeps its percent-encoding for
    // queryValue() to decode.
    const qsizetype hash = rest.indexOf('#');
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf('?');
    request.path = question >= 0 ? rest.left(question) : rest;
    request.query = question >= 0 ? rest.mid(question + 1) : QByteArray();
    return true;
}

} // namespace

// Every request is logged before lookup, 404s included. setRoute and setHandler each erase the
// other map's entry, so a path never has both.
FakeResponse FakeWeb::Impl::answerFor(const LoggedRequest &request)
{
    Handler handler;
    {
        std::lock_guard lock(mutex);
        log.append(request);
        if (auto h = handlers.find(request.path); h != handlers.end()) {
            // The handler is copied under the lock, so setHandler replacing it meanwhile does not
            // affect the call below.
            handler = h->second;
        } else if (auto r = routes.find(request.path); r != routes.end()) {
            return r->second;
        } else {
            FakeResponse missing;
            missing.status = 404;
            missing.body = "<html><body><h1>404 Not Found</h1></body></html>\r\n";
            return missing;
        }
    }
    // Called unlocked so that a handler may change routes or read the log.
    return handler(request);
}

// Appends what the peer sends next; false when it goes quiet for too long,
// closes, or fails. An interrupted wait counts as nothing received yet.
bool FakeWeb::Impl::receiveSome(int fd, QByteArray &received) const
{
    if (!waitFor(fd, POLLIN, RequestIdleMs))
        return false;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    received.append(chunk, n);
    return true;
}

void FakeWeb::Impl::serve(int fd)
{
    QByteArray received;
    qsizetype headEnd = -1;
    while ((headEnd = received.indexOf("\r\n\r\n")) < 0) {
        // The size check runs before each read, so a head may exceed MaxHeadBytes by up to one
        // 4096-byte chunk before the peer is dropped.
        if (received.size() > MaxHeadBytes || !receiveSome(fd, received))
            return;
    }

    LoggedRequest request;
    qsizetype contentLength = 0;
    if (!parseHead(received.left(headEnd), request, contentLength))
        return;
    // Take in a request body too, so closing does not reset the connection
    // under the client's feet.
    while (received.size() - (headEnd + 4) < contentLength) {
        if (!receiveSome(fd, received))
            return;
    }

    const FakeResponse response = answerFor(request);
    if (response.closeWithoutAnswer)
        return;
    // A delay cut short by stop() means no answer is sent at all.
    if (!pause(response.delayMs))
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                    + (response.reason.isEmpty() ? reasonPhrase(response.status) : response.reason) + "\r\n";
    if (!response.contentType.isEmpty())
        head += "Content-Type: " + response.contentType + "\r\n";
    // announcedLength can make the header disagree with what is sent, e.g. 100 announced over a
    // 10-byte body; a negative value uses the real size.
    head += "Content-Length: "
          + QByteArray::number(response.announcedLength >= 0 ? response.announcedLength : response.body.size())
          + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head.constData(), head.size()))
        return;

    if (response.stall) {
        // The part sent is clamped to 0..body size, then the thread holds the connection open with
        // no timeout until stop().
        const qsizetype part = std::clamp<qsizetype>(response.stallAfterBodyBytes, 0, response.body.size());
        if (sendAll(fd, response.body.constData(), part))
            waitFor(-1, 0, -1);
        return;
    }
    if (!sendAll(fd, response.body.constData(), response.body.size()))
        return;
    ::shutdown(fd, SHUT_WR);
    // Let the client see the end of the answer before the socket goes away.
    char sink[1024];
    // The half-close sends FIN while the drain keeps reading until the peer closes, a second
    // passes silent, or stop; closing with unread input could send a reset instead.
    while (waitFor(fd, POLLIN, 1000) && ::recv(fd, sink, sizeof sink, 0) > 0) { }
}

// Unless all is set, unfinished connections stay at the front. Joining happens outside the lock
// because connection threads take the mutex in answerFor and would deadlock a join made under it.
void FakeWeb::Impl::reapFinished(bool all)
{
    std::vector<Connection> finished;
    {
        std::lock_guard lock(mutex);
        auto keep = std::stable_partition(connections.begin(), connections.end(),
                                          [all](const Connection &c) { return !all && !c.done->load(); });
        std::move(keep, connections.end(), std::back_inserter(finished));
        connections.erase(keep, connections.end());
    }
    for (auto &c : finished)
        c.thread.join();
}

void FakeWeb::Impl::acceptLoop()
{
    // Ends only when stop wakes the pipe or poll fails; a failed accept is skipped.
    while (waitFor(listenFd, POLLIN, -1)) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The thread owns fd from here and closes it itself, so the accept loop never touches it
        // again.
        std::thread thread([this, fd, done] {
            int own = fd;
            serve(own);
            closeFd(own);
            done->store(true);
        });
        {
            std::lock_guard lock(mutex);
            connections.push_back({std::move(thread), done});
        }
        // Finished threads are joined only here or in stop(), so with no new connections they wait
        // until one of those runs.
        reapFinished(false);
    }
}

FakeWeb::FakeWeb()
    : d(std::make_unique<Impl>())
{
}

FakeWeb::~FakeWeb() { stop(); }

bool FakeWeb::start(quint16 port)
{
    // Tears down any earlier server first, so start() can be called again to restart.
    stop();
    // The pipe comes before the socket so that every later failure can go through stop(), which
    // expects it.
    if (::pipe2(d->wakePipe, O_CLOEXEC) != 0)
        return false;
    d->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d->listenFd < 0) {
        stop();
        return false;
    }
    const int yes = 1;
    ::setsockopt(d->listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(d->listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(d->listenFd, 64) != 0
        || ::getsockname(d->listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        stop();
        return false;
    }
    // Read back from getsockname, so a request for port 0 reports the port the kernel chose.
    d->port = ntohs(address.sin_port);
    d->running = true;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
    return true;
}

void FakeWeb::stop()
{
    // The wake byte comes first so every blocked poll returns; descriptors are closed only after
    // all threads are joined, because they poll wakePipe[0].
    if (d->wakePipe[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(d->wakePipe[1], &wake, 1);
    }
    if (d->acceptThread.joinable())
        d->acceptThread.join();
    d->reapFinished(true);
    closeFd(d->listenFd);
    closeFd(d->wakePipe[0]);
    closeFd(d->wakePipe[1]);
    d->running = false;
    d->port = 0;
}

quint16 FakeWeb::port() const { return d->port; }

QByteArray FakeWeb::proxyUrl() const { return "http://127.0.0.1:" + QByteArray::number(d->port); }

void FakeWeb::installAsProxy() const
{
    qputenv("http_proxy", proxyUrl());
    // Both spellings are cleared so that no host, loopback included, bypasses the proxy.
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void FakeWeb::setRoute(const QByteArray &path, const FakeResponse &response)
{
    std::lock_guard lock(d->mutex);
    d->handlers.erase(path);
    d->routes[path] = response;
}

void FakeWeb::setHandler(const QByteArray &path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.erase(path);
    d->handlers[path] = std::move(handler);
}

void FakeWeb::clearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
    d->handlers.clear();
}

QList<LoggedRequest> FakeWeb::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->log;
}

void FakeWeb::clearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

// Returns the first field whose raw key matches, percent-decoded; a bare key with no '=' and an
// absent name both give an empty result.
QByteArray FakeWeb::queryValue(const QByteArray &query, const QByteArray &name)
{
    for (const QByteArray &field : query.split('&')) {
        const qsizetype equals = field.indexOf('=');
        const QByteArray key = equals >= 0 ? field.left(equals) : field;
        if (key == name)
            return QByteArray::fromPercentEncoding(equals >= 0 ? field.mid(equals + 1) : QByteArray());
    }
    return {};
}

} // namespace nimbora::testing
