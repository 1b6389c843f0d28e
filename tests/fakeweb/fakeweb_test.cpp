/*
 * Tests FakeWeb, the local HTTP server that the fetch tests use as their proxy, by talking to it
 * over raw loopback sockets, so the exact bytes of each answer and each request form can be
 * checked. Peer connects and sends its request in the constructor and reads the answer when asked;
 * exchange wraps it for one request whose answer ends when the server closes. The FakeWebTest
 * fixture starts a server before each test. The tests cover routing by path, status lines,
 * handlers, silent and delayed answers, stopping while peers are still attached, the proxy
 * environment and the sample data routes.
 */
#include "fakeweb/fakeweb.h"
#include "fakeweb/sampledata.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace nimbora::testing;
using Clock = std::chrono::steady_clock;

namespace {

// A raw client connection that has sent its request and reads the answer
// as it comes.
class Peer {
public:
    // m_sent is true only when the connect worked and one send call took the whole request.
    // MSG_NOSIGNAL stops a closed connection from raising SIGPIPE.
    Peer(quint16 port, const QByteArray &request)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_sent = ::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
              && ::send(m_fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size();
    }
    ~Peer() { ::close(m_fd); }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // Reads until what came so far ends with `ending` (empty: until the
    // server closes); false when the server closed first or the bound passed.
    bool readUntil(const QByteArray &ending, int boundMs)
    {
        // One deadline covers the whole read, so each poll waits only for the time that is left.
        const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
        // When the request was not sent, the loop is skipped and the result is false.
        while (m_sent && (ending.isEmpty() || !received.endsWith(ending))) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{m_fd, POLLIN, 0};
            // A timeout or a poll error ends with false; the bytes read so far stay in received.
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return false;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            // A recv result of 0 means the server closed. That is success only when reading until
            // close; a recv error is treated the same way.
            if (n <= 0)
                return ending.isEmpty();
            received.append(buf, n);
        }
        return m_sent;
    }

    // Public, so a test can look at a partial answer after a read that failed or ran out of time.
    QByteArray received;

private:
    int m_fd;
    bool m_sent = false;
};

// One raw exchange: send the request, read until the server closes (or
// the bound passes).
QByteArray exchange(quint16 port, const QByteArray &request, int boundMs = 3000)
{
    // The result of readUntil is not used: an answer cut off by the time bound comes back as far
    // as it got, and a request that could not be sent gives an empty array.
    Peer peer(port, request);
    peer.readUntil(QByteArray(), boundMs);
    return peer.received;
}

// A failed start stops the test inside SetUp, so every test can count on web.port() being a
// listening port.
class FakeWebTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(web.start()); }
    FakeWeb web;
};

} // namespace

// Three forms of request target reach the same route: an absolute URL with a host and a query, an
// absolute URL with a port and no Host header over HTTP/1.0, and a path with a Host header. Each
// answer is HTTP/1.1 with Connection: close. The log keeps the target as it was sent and takes the
// host from the URL, port included, or else from the Host header. It splits the query off the path
// without percent-decoding it.
TEST_F(FakeWebTest, RoutesByPathWhateverTheHostAndTargetForm)
{
    FakeResponse r;
    r.body = "hello";
    web.setRoute("/a/b.php", r);
    const QByteArray requests[] = {
        "GET http://one.invalid/a/b.php?x=1&y=%20 HTTP/1.1\r\nHost: one.invalid\r\nUser-Agent: UA1\r\n\r\n",
        "GET http://two.invalid:8080/a/b.php HTTP/1.0\r\n\r\n",
        "GET /a/b.php?z HTTP/1.1\r\nHost: three.invalid\r\nUser-Agent: UA3\r\n\r\n",
    };
    for (const auto &request : requests) {
        const QByteArray answer = exchange(web.port(), request);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n"));
        EXPECT_TRUE(answer.endsWith("\r\n\r\nhello"));
    }
    const auto log = web.requests();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].target, "http://one.invalid/a/b.php?x=1&y=%20");
    EXPECT_EQ(log[0].host, "one.invalid");
    EXPECT_EQ(log[0].query, "x=1&y=%20");
    EXPECT_EQ(log[0].userAgent, "UA1");
    EXPECT_EQ(log[1].host, "two.invalid:8080");
    EXPECT_EQ(log[1].query, "");
    EXPECT_EQ(log[2].host, "three.invalid");
    EXPECT_EQ(log[2].query, "z");
    for (const auto &logged : log) {
        EXPECT_EQ(logged.method, "GET");
        EXPECT_EQ(logged.path, "/a/b.php");
    }
    web.clearLog();
    EXPECT_TRUE(web.requests().isEmpty());
}

// A route that sets only status 302 gets the standard reason phrase, while a handler's own reason
// is sent as given. The handler's body is the value of the query field v after queryValue, and it
// must arrive as the decoded bytes right after the blank line.
TEST_F(FakeWebTest, StatusReasonUnroutedAndHandler)
{
    FakeResponse moved;
    moved.status = 302;
    web.setRoute("/moved", moved);
    web.setHandler("/echo", [](const LoggedRequest &request) {
        FakeResponse r;
        r.status = 418;
        r.reason = "Teapot";
        r.body = FakeWeb::queryValue(request.query, "v");
        return r;
    });
    EXPECT_TRUE(exchange(web.port(), "GET http://h/moved HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 302 Found\r\n"));
    const QByteArray echo = exchange(web.port(), "GET http://h/echo?v=%C5%91z HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(echo.startsWith("HTTP/1.1 418 Teapot\r\n"));
    EXPECT_TRUE(echo.endsWith("\r\n\r\n\xC5\x91z"));
    // A path with no route and no handler gets 404 Not Found.
    EXPECT_TRUE(exchange(web.port(), "GET http://h/none HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404 Not Found\r\n"));
    // After clearRoutes, /moved also answers 404; only the status code is checked here.
    web.clearRoutes();
    EXPECT_TRUE(exchange(web.port(), "GET http://h/moved HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404 "));
}

// closeWithoutAnswer makes the server close without sending any bytes, so exchange returns empty.
// delayMs holds the answer back; 300 ms is checked against 280 ms, which leaves 20 ms of slack.
TEST_F(FakeWebTest, CloseWithoutAnswerAndDelay)
{
    FakeResponse silent;
    silent.closeWithoutAnswer = true;
    web.setRoute("/silent", silent);
    EXPECT_TRUE(exchange(web.port(), "GET /silent HTTP/1.1\r\n\r\n").isEmpty());

    FakeResponse late;
    late.body = "late";
    late.delayMs = 300;
    web.setRoute("/late", late);
    const auto start = Clock::now();
    EXPECT_TRUE(exchange(web.port(), "GET /late HTTP/1.1\r\n\r\n").endsWith("late"));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(280));
}

// Sets up three peers that would keep the server busy: one whose answer stalls after 4 body bytes,
// one waiting out a 60-second delay, and one that never sends the blank line that ends its
// request. stop must return within a second and must close all three connections.
TEST_F(FakeWebTest, StopEndsPromptlyWithStalledAndWaitingPeers)
{
    FakeResponse stalled;
    stalled.body = "0123456789";
    stalled.stall = true;
    stalled.stallAfterBodyBytes = 4;
    web.setRoute("/stall", stalled);
    FakeResponse slow;
    slow.delayMs = 60000;
    web.setRoute("/slow", slow);

    // The stalled answer is under way before the server stops.
    Peer first(web.port(), "GET /stall HTTP/1.1\r\n\r\n");
    // Waiting for the headers and the first 4 body bytes shows that the stalled answer began
    // before the server stops.
    ASSERT_TRUE(first.readUntil("\r\n\r\n0123", 5000)) << first.received.constData();
    auto second = std::async(std::launch::async,
                             [&] { return exchange(web.port(), "GET /slow HTTP/1.1\r\n\r\n", 20000); });
    // A peer that never finishes its request.
    auto third = std::async(std::launch::async, [&] { return exchange(web.port(), "GET /slow HTTP/1.1\r\n", 20000); });
    // Polls up to 200 times, 10 ms apart, until the two complete requests are logged. The
    // unfinished third request must not appear in the log, so the count must be exactly 2.
    for (int i = 0; i < 200 && web.requests().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(web.requests().size(), 2);

    const auto start = Clock::now();
    web.stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    // Reading until close within 1 s shows that stop closed the stalled connection; the answer
    // must still end at the fourth body byte.
    EXPECT_TRUE(first.readUntil(QByteArray(), 1000)) << "the stalled peer was not let go";
    EXPECT_TRUE(first.received.endsWith("\r\n\r\n0123"));
    // The delayed peer and the unfinished peer receive no bytes at all.
    EXPECT_TRUE(second.get().isEmpty());
    EXPECT_TRUE(third.get().isEmpty());
    EXPECT_EQ(web.port(), 0);
}

// Setting no_proxy to * beforehand shows that installAsProxy removes it; a wildcard no_proxy would
// make libcurl bypass the proxy for every host.
TEST_F(FakeWebTest, InstallAsProxySetsTheEnvironment)
{
    qputenv("no_proxy", "*");
    web.installAsProxy();
    EXPECT_EQ(qgetenv("http_proxy"), "http://127.0.0.1:" + QByteArray::number(web.port()));
    EXPECT_FALSE(qEnvironmentVariableIsSet("no_proxy"));
}

// Each place must give the same document on repeated calls. sky and temp must each sit on their
// own line, with two tabs before and CRLF after, and sky must come first. More than two different
// temperatures across the five places shows that the values depend on the place.
TEST(SampleData, FeedIsDeterministicPerPlaceWithTagsOnOwnLines)
{
    const auto budapest = sampleWeatherFor("Budapest I. ker");
    EXPECT_EQ(budapest.skyCode, 21);
    EXPECT_EQ(budapest.temperature, 22);
    const QString places[] = {"Budapest I. ker", "erd", QString::fromUtf8("Balatonfűzfo"), "Sopron", "Zalaegerszeg"};
    QSet<int> temperatures;
    for (const QString &place : places) {
        const auto weather = sampleWeatherFor(place);
        EXPECT_EQ(sampleFeedDocument(place), sampleFeedDocument(place));
        temperatures.insert(weather.temperature);
        const QByteArray doc = sampleFeedDocument(place);
        EXPECT_TRUE(doc.contains("\r\n\t\t<sky>" + QByteArray::number(weather.skyCode) + "</sky>\r\n"));
        EXPECT_TRUE(doc.contains("\r\n\t\t<temp>" + QByteArray::number(weather.temperature) + "</temp>\r\n"));
        EXPECT_LT(doc.indexOf("<sky>"), doc.indexOf("<temp>"));
    }
    EXPECT_GT(temperatures.size(), 2);
}

// The feed path must answer with the sample document for the place in the varos query, and the
// almanac path with the sample page for today's date, each placed after the headers.
TEST_F(FakeWebTest, SampleRoutesAnswerFeedAndAlmanac)
{
    serveSampleData(web);
    const QByteArray feed = exchange(
        web.port(),
        "GET http://www.idojaras.example.com/rss/localweather.php?varos=Budapest%20I.%20ker HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(feed.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(feed.endsWith(sampleFeedDocument("Budapest I. ker")));
    const QByteArray almanac = exchange(
        web.port(), "GET http://www.meteo.example.com/ismeret-tar/naphold/index.php?no=0&ful=5 HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(almanac.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(almanac.endsWith(sampleAlmanacPage(QDate::currentDate())));
}
