#include "net/http.h"
#include "net/httptesting.h"

#include "net/curlglobal.h"

#include <curl/curl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>

namespace nimbora {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl's receive buffer: each read hands over at most this much. A
// feed document fits in one read and a month page takes a few, and the
// buffer stays small for the many requests a day.
constexpr long ReadChunkBytes = 16383;

std::atomic<int> connectTimeoutMs{DefaultHttpTimeoutMs};
std::atomic<int> stallTimeoutMs{DefaultHttpTimeoutMs};
std::atomic<int> requestTimeoutMs{DefaultHttpRequestTimeoutMs};

enum class Kind { Probe, Download };

struct Transfer {
    explicit Transfer(Kind kind)
        : kind(kind)
    {
    }

    Kind kind;
    QByteArray body;
    QByteArray status;          // code of the last status line, as text
    bool informational = false; // that status line was a 1xx
    bool headComplete = false;  // a final response head has ended
    qsizetype announced = -1;   // the Content-Length of the last head, if any
    std::optional<Clock::time_point> lastActivity;
    // Set from another thread when the program no longer wants the answer.
    const std::atomic<bool> *abandon = nullptr;

    void noteActivity() { lastActivity = Clock::now(); }
};

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    t->noteActivity();
    const QByteArrayView line(data, qsizetype(bytes));
    if (line.startsWith("HTTP/")) {
        // "HTTP/1.1 302 Found": the code is the second word.
        const QByteArray text = line.toByteArray().trimmed();
        const qsizetype space = text.indexOf(' ');
        QByteArray code = space >= 0 ? text.mid(space + 1) : QByteArray();
        const qsizetype end = code.indexOf(' ');
        if (end >= 0)
            code.truncate(end);
        t->status = code;
        t->informational = code.startsWith('1');
        t->headComplete = false;
        t->announced = -1;
    } else if (line == "\r\n" || line == "\n") {
        if (!t->informational) {
            t->headComplete = true;
            // The probe wants the head only; stop before any body comes.
            if (t->kind == Kind::Probe)
                return 0;
            // Room for the body at once, rather than growing it (and
            // copying what came) as a month page arrives; never more than
            // the limit, whatever a server announces.
            if (t->announced > 0)
                t->body.reserve(qMin(t->announced, HttpBodyLimit));
        }
    } else if (constexpr QByteArrayView Name("content-length:");
               line.size() > Name.size() && qstrnicmp(line.data(), Name.data(), Name.size()) == 0) {
        bool ok = false;
        const qlonglong length = line.sliced(Name.size()).trimmed().toLongLong(&ok);
        t->announced = ok && length >= 0 ? qsizetype(length) : -1;
    }
    return bytes;
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    t->noteActivity();
    if (t->kind == Kind::Probe)
        return 0;
    const qsizetype room = HttpBodyLimit - t->body.size();
    if (qsizetype(bytes) > room) {
        // Keep what fits and end the read as a failed one.
        t->body.append(data, room);
        return 0;
    }
    t->body.append(data, qsizetype(bytes));
    return bytes;
}

// Called once the connection stands, before the request goes out: from
// here on the stall clock runs.
int onConnected(void *user, char *, char *, int, int)
{
    static_cast<Transfer *>(user)->noteActivity();
    return CURL_PREREQFUNC_OK;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *t = static_cast<const Transfer *>(user);
    if (t->abandon && t->abandon->load())
        return 1;
    if (!t->lastActivity)
        return 0; // still connecting: the connect time-out governs
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *t->lastActivity);
    return silent.count() >= stallTimeoutMs.load() ? 1 : 0;
}

// One request on a handle of its own, closed before returning.
void perform(const QString &address, const char *agent, Transfer &transfer)
{
    CURL *curl = curlGlobalReady() ? curl_easy_init() : nullptr;
    if (!curl)
        return;
    const QByteArray url = requestUrlFor(address);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, ReadChunkBytes);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs.load()));
    // A server that sends a byte now and then never stalls; this bounds the
    // whole request however the bytes are spaced.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(requestTimeoutMs.load()));
    // Only plain HTTP, also where a redirect would lead: an address such as
    // "file:///..." must not read local files or speak other protocols.
    if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http") != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http") != CURLE_OK) {
        curl_easy_cleanup(curl);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Whatever the outcome, the transfer holds what arrived; the caller
    // decides what counts.
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
}

// Worked out once: the address is walked twice per request, a byte at a time.
constexpr std::array<bool, 256> UnsafeInUrl = [] {
    std::array<bool, 256> unsafe{};
    for (int b = 0; b < 256; ++b)
        unsafe[size_t(b)] = b <= 0x20 || b >= 0x7F;
    for (const char c : std::string_view("\"<>\\^`{|}"))
        unsafe[quint8(c)] = true;
    return unsafe;
}();

} // namespace

void setHttpTimeoutsForTesting(int connectMs, int stallMs, int requestMs)
{
    connectTimeoutMs = connectMs > 0 ? connectMs : DefaultHttpTimeoutMs;
    stallTimeoutMs = stallMs > 0 ? stallMs : DefaultHttpTimeoutMs;
    requestTimeoutMs = requestMs > 0 ? requestMs : DefaultHttpRequestTimeoutMs;
}

QString probeAddress(const QString &url)
{
    if (url.toLower().contains(QLatin1String("http://")))
        return url;
    return QStringLiteral("http://") + url;
}

QByteArray requestUrlFor(const QString &address)
{
    const qsizetype fragment = address.indexOf(QLatin1Char('#'));
    const QByteArray bytes = (fragment >= 0 ? address.left(fragment) : address).toUtf8();
    static constexpr char Hex[] = "0123456789ABCDEF";
    qsizetype unsafe = 0;
    for (const char c : bytes)
        unsafe += UnsafeInUrl[quint8(c)];
    if (unsafe == 0)
        return bytes;
    QByteArray url(bytes.size() + 2 * unsafe, Qt::Uninitialized);
    char *out = url.data();
    for (const char c : bytes) {
        const quint8 b = quint8(c);
        if (UnsafeInUrl[b]) {
            *out++ = '%';
            *out++ = Hex[b >> 4];
            *out++ = Hex[b & 0x0F];
        } else {
            *out++ = c;
        }
    }
    return url;
}

bool CheckUrl(const QString &url, const std::atomic<bool> *abandon)
{
    Transfer transfer(Kind::Probe);
    transfer.abandon = abandon;
    perform(probeAddress(url), "InetURL:/1.0", transfer);
    return transfer.headComplete && (transfer.status == "200" || transfer.status == "302");
}

QByteArray DownloadUrl(const QString &url, const std::atomic<bool> *abandon)
{
    Transfer transfer(Kind::Download);
    transfer.abandon = abandon;
    perform(url, "MSIE", transfer);
    return transfer.body;
}

} // namespace nimbora
