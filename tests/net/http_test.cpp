/*
 * Checks the HTTP layer's two calls against local servers. CheckUrl sends a GET, reads only the
 * response head and is true just for status 200 or 302. DownloadUrl sends a GET and returns the
 * body whatever the status, cut at HttpBodyLimit, or an empty buffer on failure. Most tests go
 * through FakeWeb, installed as the proxy so any host name reaches it, and its log shows what went
 * on the wire. Other tests point http_proxy at raw sockets that are closed, never accept, or drip
 * bytes, to exercise the bounds that setHttpTimeoutsForTesting sets per test.
 */
#include "fakeweb/fakeweb.h"
#include "net/http.h"
#include "net/httptesting.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

using namespace nimbora;
using nimbora::testing::FakeResponse;
using nimbora::testing::FakeWeb;

namespace {

// Names under the reserved .invalid domain never resolve, so a request can only succeed by going
// through the proxy.
constexpr const char *Host = "http://weather.invalid";

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(web.start());
        web.installAsProxy();
        // As the timing tests read it, the first bound is for connecting and the second for
        // silence while reading.
        setHttpTimeoutsForTesting(2000, 600);
    }
    void TearDown() override
    {
        web.stop();
        setHttpTimeoutsForTesting(0, 0);
    }

    FakeResponse answer(int status, const QByteArray &body = "body")
    {
        FakeResponse r;
        r.status = status;
        r.body = body;
        return r;
    }

    FakeWeb web;
};

// A loopback port that nothing listens on: bind, read the port, close.
quint16 closedPort()
{
    // Binding to port 0 lets the kernel pick a free port, and getsockname reads it back. Once the
    // socket is closed, nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Wall time of f, measured on the steady clock so that clock changes do not skew the bounds.
qint64 millisecondsOf(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

struct StatusCase {
    int status;
    bool expected;
};
// Names each parameter in gtest output by its status alone.
void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.status; }

class ProbeStatusTest : public HttpTest, public ::testing::WithParamInterface<StatusCase> { };

// Only 200 and 302 count as true. Other 2xx and 3xx codes, including 201, 301, 304 and 307, are
// false, and exactly one GET reaches the server in every case.
TEST_P(ProbeStatusTest, TrueExactlyFor200And302)
{
    web.setRoute("/feed", answer(GetParam().status));
    EXPECT_EQ(CheckUrl(QString(Host) + "/feed"), GetParam().expected);
    ASSERT_EQ(web.requests().size(), 1);
    EXPECT_EQ(web.requests().first().method, "GET");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ProbeStatusTest,
                         ::testing::Values(StatusCase{200, true}, StatusCase{302, true}, StatusCase{301, false},
                                           StatusCase{304, false}, StatusCase{404, false}, StatusCase{500, false},
                                           StatusCase{201, false}, StatusCase{307, false}),
                         [](const auto &info) { return "Status" + std::to_string(info.param.status); });

// With the proxy port closed, both calls fail without raising: the probe gives false and the
// download an empty body.
TEST_F(HttpTest, ProbeOfUnreachableProxyIsFalse)
{
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(closedPort()));
    EXPECT_FALSE(CheckUrl(QString(Host) + "/feed"));
    EXPECT_TRUE(DownloadUrl(QString(Host) + "/feed").isEmpty());
}

// A listener whose accept queue is full: further connection attempts get
// no answer at all, as with a host that drops packets.
class FullBacklog {
public:
    // Four nonblocking connects that are never accepted fill the queue of a listener with backlog
    // 0, so the client's own connection has to wait out its connect bound.
    FullBacklog()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listener, 0);
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        for (int &fd : fillers) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        }
    }
    ~FullBacklog()
    {
        // The descriptors are plain ints, so the destructor is the only place they are closed.
        for (int fd : fillers)
            ::close(fd);
        ::close(listener);
    }
    int listener = -1;
    int fillers[4] = {};
    quint16 port = 0;
};

// A 500 ms connect bound for each of the two calls gives at least 900 ms in total, with slack
// below 1000. The 10 s silence bound is out of reach, so only the connect bound can end the calls.
TEST_F(HttpTest, ConnectionNotMadeInTimeFails)
{
    FullBacklog backlog;
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(backlog.port));
    setHttpTimeoutsForTesting(500, 10000);
    bool result = true;
    QByteArray body = "x";
    const qint64 ms = millisecondsOf([&] {
        result = CheckUrl(QString(Host) + "/feed");
        body = DownloadUrl(QString(Host) + "/feed");
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 5000);
}

// A proxy that answers slowly: the status line, then every 100 ms either a
// whole head line or one byte of the body, so that the stall bound never
// fires.
class DrippingServer {
public:
    explicit DrippingServer(bool inBody)
        : inBody(inBody)
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listener, 4);
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        // serve runs on its own thread so the test thread can make blocking calls against it.
        thread = std::thread([this] { serve(); });
    }
    ~DrippingServer()
    {
        // Setting the flag, then shutting the listener down, wakes a blocked accept with an error.
        // A drip loop notices the flag within 100 ms. Either way serve returns before join.
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
    quint16 port = 0;
    // Counts drips sent in full, across connections; the test uses it to show the calls lasted
    // past several silence periods.
    std::atomic<int> dripped{0};

private:
    void serve()
    {
        while (!stopping) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0)
                return;
            char buffer[4096];
            QByteArray request;
            // Reads until the blank line that ends the request head; the request itself is not
            // examined.
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            // In the body case the head is complete and announces 100000 bytes, so the client goes
            // on to wait for the body. Otherwise the head never ends.
            const QByteArray head = inBody ? "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"
                                           : "HTTP/1.1 200 OK\r\n";
            const QByteArray drop = inBody ? "x" : "X-Slow: x\r\n";
            bool open = ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
            while (open && !stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // A failed or short send means the client has gone. That ends this connection, and
                // the loop goes back to accept.
                open = ::send(fd, drop.constData(), size_t(drop.size()), MSG_NOSIGNAL) == drop.size();
                if (open)
                    ++dripped;
            }
            ::close(fd);
        }
    }

    bool inBody;
    int listener = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// The silence bound is 600 ms and a drip arrives every 100 ms, so only the 1500 ms whole-request
// bound can end each call. In the body case the probe is true because the head arrived whole, and
// the download returns the 'x' bytes that came before the cut.
TEST_F(HttpTest, DrippingServerIsCutAtTheWholeRequestBound)
{
    const struct {
        const char *label;
        bool inBody;
    } cases[] = {{"head drips", false}, {"body drips", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        DrippingServer server(c.inBody);
        qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(server.port));
        setHttpTimeoutsForTesting(2000, 600, 1500);
        bool probe = true;
        QByteArray body;
        const qint64 probeMs = millisecondsOf([&] { probe = CheckUrl(QString(Host) + "/feed"); });
        const qint64 downloadMs = millisecondsOf([&] { body = DownloadUrl(QString(Host) + "/feed"); });
        EXPECT_GT(server.dripped.load(), 10) << "the stall bound must not be what ended it";
        if (c.inBody) {
            EXPECT_TRUE(probe) << "the head was whole";
            EXPECT_FALSE(body.isEmpty());
            EXPECT_LT(body.size(), 100000);
            EXPECT_EQ(body, QByteArray(body.size(), 'x'));
        } else {
            EXPECT_FALSE(probe);
            EXPECT_GE(probeMs, 1400);
            EXPECT_TRUE(body.isEmpty());
        }
        EXPECT_GE(downloadMs, 1400);
        EXPECT_LT(downloadMs, 4000);
        EXPECT_LT(probeMs, 4000);
    }
}

TEST(HttpScheme, OnlyHttpIsSpoken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("secret.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("local secret");
    }
    // No proxy: a scheme other than http must fail before any connection.
    qunsetenv("http_proxy");
    const QString addresses[] = {
        "file://" + path,       "FILE://" + path,         "file://" + path + "#http://", "ftp://127.0.0.1:1/x",
        "dict://127.0.0.1:1/x", "gopher://127.0.0.1:1/x", "https://127.0.0.1:1/x",
    };
    for (const QString &address : addresses) {
        EXPECT_TRUE(DownloadUrl(address).isEmpty()) << address.toStdString();
        EXPECT_FALSE(CheckUrl(address)) << address.toStdString();
    }
}

// A connection closed with no status line is a failure for both calls, not an exception.
TEST_F(HttpTest, ProbeOfServerThatClosesWithoutAnswerIsFalse)
{
    FakeResponse r;
    r.closeWithoutAnswer = true;
    web.setRoute("/feed", r);
    EXPECT_FALSE(CheckUrl(QString(Host) + "/feed"));
    EXPECT_TRUE(DownloadUrl(QString(Host) + "/feed").isEmpty());
}

// The server waits 60 s before answering. The 600 ms silence bound ends the probe, so it takes at
// least 500 ms and well under 5 s.
TEST_F(HttpTest, ProbeOfSilentServerGivesUpAfterStallTime)
{
    FakeResponse r = answer(200);
    r.delayMs = 60000;
    web.setRoute("/feed", r);
    bool result = true;
    const qint64 ms = millisecondsOf([&] { result = CheckUrl(QString(Host) + "/feed"); });
    EXPECT_FALSE(result);
    EXPECT_GE(ms, 500);
    EXPECT_LT(ms, 5000);
}

TEST_F(HttpTest, ProbeReadsOnlyTheHead)
{
    // The body never comes; the probe must not wait for it.
    FakeResponse r = answer(200, QByteArray(100000, 'x'));
    r.stall = true;
    web.setRoute("/feed", r);
    // Waiting for the body would only end at the stall bound.
    setHttpTimeoutsForTesting(2000, 6000);
    bool result = false;
    const qint64 ms = millisecondsOf([&] { result = CheckUrl(QString(Host) + "/feed"); });
    // Finishing under 3 s, half the raised silence bound, shows the probe returned once the head
    // was read.
    EXPECT_TRUE(result);
    EXPECT_LT(ms, 3000);
}

// The server stops after 11 body bytes. When the silence bound fires, DownloadUrl returns the
// bytes it has rather than an empty buffer.
TEST_F(HttpTest, DownloadOfStalledBodyEndsWithWhatWasRead)
{
    FakeResponse r = answer(200, "first part|second part");
    r.stall = true;
    r.stallAfterBodyBytes = 11;
    web.setRoute("/feed", r);
    QByteArray body;
    const qint64 ms = millisecondsOf([&] { body = DownloadUrl(QString(Host) + "/feed"); });
    EXPECT_EQ(body, "first part|");
    EXPECT_LT(ms, 5000);
}

// The url as the caller gives it, then the host, path and query that FakeWeb should log from the
// request.
struct AddressCase {
    const char *name;
    QString url;
    QByteArray host;
    QByteArray path;
    QByteArray query;
};
void PrintTo(const AddressCase &c, std::ostream *os) { *os << c.name; }

class ProbeAddressTest : public HttpTest, public ::testing::WithParamInterface<AddressCase> { };

TEST_P(ProbeAddressTest, SchemeRuleOnTheWire)
{
    web.setRoute(GetParam().path, answer(200));
    EXPECT_TRUE(CheckUrl(GetParam().url));
    ASSERT_EQ(web.requests().size(), 1);
    const auto logged = web.requests().first();
    EXPECT_EQ(logged.host.toLower(), GetParam().host);
    EXPECT_EQ(logged.path, GetParam().path);
    EXPECT_EQ(logged.query, GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeAddressTest,
    ::testing::Values(AddressCase{"CapitalScheme", "HTTP://weather.invalid/rss/a.php?x=1", "weather.invalid",
                                  "/rss/a.php", "x=1"},
                      AddressCase{"NoScheme", "weather.invalid/rss/a.php?x=1", "weather.invalid", "/rss/a.php", "x=1"},
                      AddressCase{"SchemeOnlyInQuery", "weather.invalid/go.php?to=http://other.invalid/",
                                  "weather.invalid", "/go.php", "to=http://other.invalid/"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RuleCase {
    QString url;
    QString expected;
};

TEST(ProbeAddress, PrefixOnlyWhenNoHttpSchemeAnywhere)
{
    const RuleCase cases[] = {
        {"http://h/p", "http://h/p"},          {"HTTP://h/p", "HTTP://h/p"},
        {"HtTp://h/p", "HtTp://h/p"},          {"h/p", "http://h/p"},
        {"h/p?u=http://x", "h/p?u=http://x"},  {"h/p?u=HTTP://x", "h/p?u=HTTP://x"},
        {"https://h/p", "http://https://h/p"}, {"", "http://"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(probeAddress(c.url), c.expected) << c.url.toStdString();
}

// The probe and the download each send their own fixed User-Agent. Both send an absolute-form
// target, as a request through a proxy does.
TEST_F(HttpTest, AgentStringPerCallKind)
{
    web.setRoute("/feed", answer(200));
    CheckUrl(QString(Host) + "/feed");
    DownloadUrl(QString(Host) + "/feed");
    const auto log = web.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].userAgent, "InetURL:/1.0");
    EXPECT_EQ(log[1].userAgent, "MSIE");
    for (const auto &r : log) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_TRUE(r.target.startsWith("http://weather.invalid/feed")) << r.target.toStdString();
    }
}

// Three rounds of both calls must log six requests, so neither call answers from an earlier
// response.
TEST_F(HttpTest, NothingIsCachedEveryCallReachesTheServer)
{
    web.setRoute("/feed", answer(200));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CheckUrl(QString(Host) + "/feed"));
        EXPECT_EQ(DownloadUrl(QString(Host) + "/feed"), "body");
    }
    EXPECT_EQ(web.requests().size(), 6);
}

// A 302 is not followed: the probe is true, the download returns the redirect page's own body, and
// /elsewhere is never requested.
TEST_F(HttpTest, RedirectIsNotFollowed)
{
    FakeResponse r = answer(302, "<html>moved</html>");
    r.reason = "Found";
    web.setRoute("/feed", r);
    web.setRoute("/elsewhere", answer(200, "elsewhere"));
    EXPECT_TRUE(CheckUrl(QString(Host) + "/feed"));
    EXPECT_EQ(DownloadUrl(QString(Host) + "/feed"), "<html>moved</html>");
    for (const auto &logged : web.requests())
        EXPECT_EQ(logged.path, "/feed");
}

// DownloadUrl returns error bodies as they are; FakeWeb's answer for an unrouted path contains
// '404'.
TEST_F(HttpTest, ErrorPageBodyIsReturned)
{
    web.setRoute("/feed", answer(500, "<h1>Internal error</h1>"));
    EXPECT_EQ(DownloadUrl(QString(Host) + "/feed"), "<h1>Internal error</h1>");
    EXPECT_TRUE(DownloadUrl(QString(Host) + "/unrouted").contains("404"));
}

TEST_F(HttpTest, EmptyBodyGivesEmptyBuffer)
{
    web.setRoute("/feed", answer(200, ""));
    EXPECT_TRUE(CheckUrl(QString(Host) + "/feed"));
    EXPECT_TRUE(DownloadUrl(QString(Host) + "/feed").isEmpty());
}

// The fragment is left out of the request target, and the caller's QString stays as it was.
TEST_F(HttpTest, FragmentIsNotSentButStaysWithTheCaller)
{
    web.setRoute("/ismeret-tar/naphold/index.php", answer(200));
    const QString address = QString(Host) + "/ismeret-tar/naphold/index.php?no=0&ful=5#aktp";
    const QString copy = address;
    EXPECT_TRUE(CheckUrl(address));
    DownloadUrl(address);
    EXPECT_EQ(address, copy);
    for (const auto &logged : web.requests()) {
        EXPECT_FALSE(logged.target.contains('#')) << logged.target.toStdString();
        EXPECT_EQ(logged.query, "no=0&ful=5");
    }
}

// Spaces, quotes and non-ASCII letters are percent-escaped, the letters as UTF-8. Parentheses,
// brackets and an existing '%' are kept, which is why '100% ' goes out as '100%%20'.
TEST_F(HttpTest, PlaceNameIsEscapedOnTheRequestLine)
{
    struct Case {
        QString place;
        QByteArray query;
    };
    const Case cases[] = {
        {"Budapest I. ker", "varos=Budapest%20I.%20ker"},
        {QString::fromUtf8("Balatonfűzfo (Kenese) \"x\""), "varos=Balatonf%C5%B1zfo%20(Kenese)%20%22x%22"},
        {"100% [a]", "varos=100%%20[a]"},
    };
    web.setRoute("/rss/localweather.php", answer(200));
    for (const auto &c : cases) {
        web.clearLog();
        const QString address = QString(Host) + "/rss/localweather.php?varos=" + c.place;
        EXPECT_TRUE(CheckUrl(address)) << c.place.toStdString();
        DownloadUrl(address);
        ASSERT_EQ(web.requests().size(), 2);
        for (const auto &logged : web.requests())
            EXPECT_EQ(logged.query, c.query);
    }
    // queryValue undoes the escaping, turning the UTF-8 bytes back into the original name.
    EXPECT_EQ(QString::fromUtf8(FakeWeb::queryValue("varos=Balatonf%C5%B1zfo", "varos")),
              QString::fromUtf8("Balatonfűzfo"));
}

TEST_F(HttpTest, BodyOverTheLimitIsCut)
{
    // A digit every 4096 bytes marks the position, so a body taken from the wrong offset would not
    // equal big.left.
    QByteArray big(HttpBodyLimit + 300000, 'a');
    for (qsizetype i = 0; i < big.size(); i += 4096)
        big[i] = char('0' + (i / 4096) % 10);
    web.setRoute("/big", answer(200, big));
    const QByteArray body = DownloadUrl(QString(Host) + "/big");
    ASSERT_EQ(body.size(), HttpBodyLimit);
    EXPECT_EQ(body, big.left(HttpBodyLimit));
}

TEST_F(HttpTest, BodyAtTheLimitIsWhole)
{
    const QByteArray exact(HttpBodyLimit, 'b');
    web.setRoute("/exact", answer(200, exact));
    // A body of exactly HttpBodyLimit bytes comes back whole, so the limit is inclusive.
    EXPECT_EQ(DownloadUrl(QString(Host) + "/exact").size(), HttpBodyLimit);
}

// A month page's room is taken at once from its Content-Length; a server
// announcing far more than it sends (or than the limit) gets the limit's
// room at most, and the body is what came.
TEST_F(HttpTest, BodyShorterThanAnnouncedIsWhatCame)
{
    // Whether 9 bytes or a length far past the limit is announced, the call returns the 5 bytes
    // that came. The buffer's capacity stays within HttpBodyLimit, so an announced length never
    // reserves more room than the limit.
    for (const qint64 announced : {qint64(9), qint64(HttpBodyLimit) * 4096}) {
        FakeResponse r = answer(200, "short");
        r.announcedLength = announced;
        web.setRoute("/short", r);
        const QByteArray body = DownloadUrl(QString(Host) + "/short");
        EXPECT_EQ(body, "short") << announced;
        EXPECT_LE(body.capacity(), HttpBodyLimit) << announced;
    }
}

struct EscapeCase {
    QString address;
    QByteArray wire;
};

// requestUrlFor percent-escapes control characters, DEL, non-ASCII text as UTF-8, and the
// characters "<>\^`{|}. It keeps other URL punctuation and any existing '%' as they are, and drops
// everything from the first '#' onward.
TEST(RequestUrl, PercentEscapesWhatAUrlCannotCarry)
{
    const EscapeCase cases[] = {
        {"http://h/rss/localweather.php?varos=Budapest I. ker",
         "http://h/rss/localweather.php?varos=Budapest%20I.%20ker"},
        {QString::fromUtf8("http://h/?varos=Balatonfűzfo"), "http://h/?varos=Balatonf%C5%B1zfo"},
        {QString::fromUtf8("http://h/?varos=Ábrahamhegy"), "http://h/?varos=%C3%81brahamhegy"},
        {"http://h/a\tb\r\nc", "http://h/a%09b%0D%0Ac"},
        {QString("http://h/") + QChar(0x7F) + QChar(0x01), "http://h/%7F%01"},
        {"http://h/\"<>\\^`{|}", "http://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"http://h:80/p;q?a=1&b=2+3,4=5:@!$'()*~-._[]", "http://h:80/p;q?a=1&b=2+3,4=5:@!$'()*~-._[]"},
        {"http://h/p?a=%20%zz%", "http://h/p?a=%20%zz%"},
        {"http://h/p?no=0&ful=5#aktp", "http://h/p?no=0&ful=5"},
        {"http://h/p#", "http://h/p"},
        {"http://h/p?a=1#x#y", "http://h/p?a=1"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(requestUrlFor(c.address), c.wire) << c.address.toStdString();
}

// Each request carries exactly these four headers in this order, compared by lowercased name.
TEST_F(HttpTest, NoExtraRequestHeaders)
{
    web.setRoute("/feed", answer(200));
    CheckUrl(QString(Host) + "/feed");
    DownloadUrl(QString(Host) + "/feed");
    for (const auto &logged : web.requests()) {
        QByteArrayList names;
        for (const auto &header : logged.headers)
            names.append(header.first.toLower());
        EXPECT_EQ(names.join(','), "host,user-agent,accept,proxy-connection");
    }
}
