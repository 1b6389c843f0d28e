/*
 * Makes one reading without a display: it parses the --once arguments, settles the place,
 * downloads the feed and then the month page, and hands both answers to readOnce. The place is
 * either the typed one in the catalogue's spelling or the one in the stored settings. The reading
 * goes to standard output in the chosen format, and each failure goes to standard error. Bad
 * arguments end the run before the locale formats are set up or anything is fetched.
 */
#include "once.h"

#include "almanac/almanac.h"
#include "common/clock.h"
#include "common/convert.h"
#include "feed/feed.h"
#include "net/http.h"
#include "places/catalogue.h"
#include "presenter/statusbar.h"
#include "refresh/reading.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace nimbora;

namespace {

// An unset place means the stored settings decide it.
struct OnceOptions {
    std::optional<QString> place;
    StatusFormat format = StatusFormat::Text;
};

const char *const Usage = "Usage: nimbora --once [--place NAME] [--format text|json|waybar]\n";

// Every message on standard error carries this prefix, including the failure words at the end of a
// run.
void say(const QString &line) { std::fprintf(stderr, "Nimbora+: %s\n", line.toUtf8().constData()); }

// nullopt (and a line on standard error) for arguments that do not parse.
std::optional<OnceOptions> parseArguments(int argc, char *argv[])
{
    OnceOptions options;
    // The --once flag itself is skipped wherever it stands, and a later --place or --format
    // overrides an earlier one.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--once"))
            continue;
        QString name = argument;
        std::optional<QString> value;
        // An argument such as "--format=json" splits at its first '=' into the name "--format" and
        // the value "json".
        if (const qsizetype equals = argument.indexOf(u'='); argument.startsWith(QLatin1String("--")) && equals > 0) {
            name = argument.first(equals);
            value = argument.sliced(equals + 1);
        }
        // Any other argument fails the parse, a bare positional word included.
        if (name != QLatin1String("--place") && name != QLatin1String("--format")) {
            say(QStringLiteral("unknown argument \"%1\" with --once").arg(argument));
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= argc) {
                say(QStringLiteral("%1 needs a value").arg(name));
                return std::nullopt;
            }
            // Without '=', the next argument is taken as the value, even when it starts with "--".
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (name == QLatin1String("--place")) {
            options.place = *value;
        } else if (*value == QLatin1String("text")) {
            options.format = StatusFormat::Text;
        } else if (*value == QLatin1String("json")) {
            options.format = StatusFormat::Json;
        } else if (*value == QLatin1String("waybar")) {
            options.format = StatusFormat::Waybar;
        } else {
            say(QStringLiteral("unknown format \"%1\" (text, json or waybar)").arg(*value));
            return std::nullopt;
        }
    }
    return options;
}

// The place as the place list takes a typed name: equal to a catalogue
// entry, letter case ignored, and then in the catalogue's spelling.
std::optional<QString> catalogueSpelling(const QString &typed)
{
    const QStringList catalogue = settlementCatalogue();
    // A match returns the catalogue's own string rather than the typed one.
    if (const int found = firstEntryEqualTo(catalogue, typed); found >= 0)
        return catalogue.at(found);
    // With no match, the closest entries are named on standard error, asking for five.
    const QStringList closest = closestEntries(catalogue, typed, 5);
    say(QStringLiteral("unknown place \"%1\"; the closest in the list: %2")
            .arg(typed, closest.join(QStringLiteral(", "))));
    return std::nullopt;
}

} // namespace

bool isOnceRun(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0)
            return true;
    }
    return false;
}

int runOnce(int argc, char *argv[])
{
    // Qt Core alone: no platform plugin, no display.
    QCoreApplication app(argc, argv);
    const std::optional<OnceOptions> options = parseArguments(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        // Exit status 2 covers both bad arguments and an unknown place.
        return 2;
    }
    initLocaleFormats();

    QString place;
    if (options->place) {
        const std::optional<QString> spelt = catalogueSpelling(*options->place);
        if (!spelt)
            return 2;
        place = *spelt;
    } else {
        SettingsStore store;
        place = storedPlace(store);
    }

    // The widget's requests in its order, the feed then the month page;
    // what they answered is read as the widget's refresh reads it.
    const SystemClock clock;
    const QString url = feedAddress(place);
    std::optional<QByteArray> feed;
    // When CheckUrl refuses the address, feed stays empty and readOnce receives no feed.
    if (CheckUrl(url))
        feed = DownloadUrl(url);
    // The time is taken after the feed request, and its month picks the month page.
    const QDateTime at = clock.now();
    const QString address = almanacAddress(at.date().month());
    std::optional<QByteArray> monthPage;
    if (CheckUrl(address))
        monthPage = DownloadUrl(address);
    const SingleReading one = readOnce(place, feed, monthPage, at, DefaultTheme);

    // The output is written even when sources failed, so the bar shows whatever was read.
    const QByteArray out = statusOutput(one.reading, one.notices, options->format);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    const QList<StatusFailure> failures = statusFailures(one.reading, one.notices);
    for (const StatusFailure &failure : failures)
        say(failure.words);
    // Any failure makes the status 1, even when the output was printed in full.
    return failures.isEmpty() ? 0 : 1;
}
