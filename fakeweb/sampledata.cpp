/*
 * Serves the demo's sample data through FakeWeb. A place name is hashed into a fixed sky code and
 * temperature, which sampleFeedDocument writes into an RSS-like XML body, and the almanac page is
 * built per day. serveSampleData installs two handlers, each keeping its state behind a
 * shared_ptr, so every copy of a lambda sees the same mutex and data. The feed handler may take
 * its delay and temperature from a control file, while the almanac handler rebuilds its page only
 * when the date changes.
 */
#include "fakeweb/sampledata.h"

#ifdef NIMBORA_HAVE_ALMANAC_SAMPLE
#include "almanac/samplepage.h"
#endif

#include <QFile>

#include <array>
#include <memory>
#include <mutex>

namespace nimbora::testing {

namespace {

// Codes the portal really sends, day and night, fair and foul.
constexpr std::array SkyCodes = {10, 11, 21, 22, 23, 30,  41,  42,  43,  51,  52,
                                 61, 62, 81, 83, 90, 100, 310, 321, 322, 323, 381};

// 32-bit FNV-1a over the bytes, so a place name maps to the same numbers on every run.
quint32 fnv1a(const QByteArray &bytes)
{
    quint32 hash = 2166136261u;
    for (char c : bytes) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

SampleWeather sampleWeatherFor(const QString &place)
{
    // A fixed answer, sky code 21 and 21 degrees, whatever the hash would give.
    if (place == QStringLiteral("Budapest I. ker"))
        return {21, 22};
    const quint32 hash = fnv1a(place.toUtf8());
    SampleWeather weather;
    // The code takes hash % 22, and the temperature takes the quotient's remainder by 49, so the
    // two come from different parts of the hash. For example, hash 100 gives SkyCodes[12] = 62 and
    // (100 / 22) % 49 - 12 = -8.
    weather.skyCode = SkyCodes[hash % SkyCodes.size()];
    // -12 ... 36: wide enough that every warning band turns up somewhere.
    weather.temperature = int((hash / quint32(SkyCodes.size())) % 49) - 12;
    return weather;
}

QByteArray sampleFeedDocument(const QString &place, const std::optional<QByteArray> &temperature)
{
    const SampleWeather weather = sampleWeatherFor(place);
    // The place is HTML-escaped before it goes into <title> and <varos>, so a name holding '<' or
    // '&' keeps the document well formed.
    const QByteArray name = place.toHtmlEscaped().toUtf8();
    QByteArray doc;
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    doc += "<rss version=\"2.0\">\r\n";
    doc += "  <channel>\r\n";
    doc += "    <title>Id\xC5\x91j\xC3\xA1r\xC3\xA1s - " + name + "</title>\r\n";
    doc += "    <link>http://www.idojaras.example.com/</link>\r\n";
    doc += "    <description>Aktu\xC3\xA1lis id\xC5\x91j\xC3\xA1r\xC3\xA1s</description>\r\n";
    doc += "    <item>\r\n";
    doc += "\t\t<varos>" + name + "</varos>\r\n";
    doc += "\t\t<sky>" + QByteArray::number(weather.skyCode) + "</sky>\r\n";
    doc += "\t\t<temp>" + temperature.value_or(QByteArray::number(weather.temperature)) + "</temp>\r\n";
    doc += "    </item>\r\n";
    doc += "  </channel>\r\n";
    doc += "</rss>\r\n";
    return doc;
}

bool hasAlmanacSample()
{
#ifdef NIMBORA_HAVE_ALMANAC_SAMPLE
    return true;
#else
    return false;
#endif
}

QByteArray sampleAlmanacPage(const QDate &today, bool phaseToday, qsizetype pageBytes)
{
#ifdef NIMBORA_HAVE_ALMANAC_SAMPLE
    return almanacSamplePage(today, {.phaseToday = phaseToday, .grownTo = pageBytes});
#else
    Q_UNUSED(phaseToday);
    Q_UNUSED(pageBytes);
    return "<html>\r\n<head><title>Nap- \xC3\xA9s holdkelte</title></head>\r\n<body>\r\n"
           "<p>"
         + today.toString(Qt::ISODate).toUtf8() + "</p>\r\n</body>\r\n</html>\r\n";
#endif
}

void serveSampleData(FakeWeb &web, int delayMs, bool phaseToday, qsizetype pageBytes, const QString &feedControl)
{
    auto controlled = std::make_shared<std::mutex>();
    web.setHandler(SampleFeedPath, [delayMs, feedControl, controlled](const LoggedRequest &request) {
        FakeResponse response;
        response.delayMs = delayMs;
        response.contentType = "text/xml; charset=utf-8";
        std::optional<QByteArray> temperature;
        // Take a control file holding "5000 rain": hold is 5000 and temperature is "rain", so this
        // answer waits 5000 ms and the file becomes "0 rain", and later answers wait delayMs yet
        // still say "rain". An absent file leaves the defaults, and a file of "0" or of blanks
        // gives hold 0 and no temperature.
        if (!feedControl.isEmpty()) {
            // Only one request at a time reads and rewrites the file, so a hold is taken once.
            const std::lock_guard lock(*controlled);
            QFile file(feedControl);
            if (file.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> words = file.readAll().simplified().split(' ');
                file.close();
                const int hold = words.value(0).toInt();
                if (!words.value(1).isEmpty())
                    temperature = words.value(1);
                if (hold > 0) {
                    response.delayMs = hold;
                    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        file.write("0 " + words.value(1));
                }
            }
        }
        const QString place = QString::fromUtf8(FakeWeb::queryValue(request.query, "varos"));
        response.body = sampleFeedDocument(place, temperature);
        return response;
    });
    // The page changes with the date only: made once a day rather than for
    // every request (grown to a real page's size, making it took longer
    // than sending it, and a start-up benchmark would time the server).
    struct Made {
        std::mutex mutex;
        QDate day;
        QByteArray page;
    };
    auto made = std::make_shared<Made>();
    web.setHandler(SampleAlmanacPath, [delayMs, phaseToday, pageBytes, made](const LoggedRequest &) {
        FakeResponse response;
        response.delayMs = delayMs;
        response.contentType = "text/html; charset=utf-8";
        const QDate today = QDate::currentDate();
        const std::lock_guard lock(made->mutex);
        // day starts as a null QDate, so the first request builds the page.
        if (made->day != today) {
            made->page = sampleAlmanacPage(today, phaseToday, pageBytes);
            made->day = today;
        }
        response.body = made->page;
        return response;
    });
}

} // namespace nimbora::testing
