/*
 * Answers --help, -h and --version by writing plain text to standard output, before anything else
 * of the program runs. answerInformationOption walks the arguments and hands the matching text to
 * print. helpText reads the host and site-name settings at the moment it is called, so the help
 * shows the values in force for this run. No state is kept between calls.
 */
#include "commandline.h"

#include "common/sites.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

// No newline is added here: each text ends with its own "\n".
void print(const QString &text) { std::fputs(text.toUtf8().constData(), stdout); }

QString versionText()
{
    // The version comes from the build's NIMBORA_VERSION macro, so neither settings nor the
    // toolkit are needed.
    return QStringLiteral("nimbora (%1) %2\n")
        .arg(QString::fromUtf8(nimbora::ApplicationTitle), QStringLiteral(NIMBORA_VERSION));
}

// A host setting that is refused is not repeated (it may hold a password).
QString shown(const QString &host) { return host.isEmpty() ? QStringLiteral("not a host: refused") : host; }

QString helpText()
{
    using namespace nimbora;
    // The %2, %4 and %6 hosts go through shown(), so an empty host reads "not a host: refused";
    // the two site names are shown as they are. All six values are filled in one multi-argument
    // arg() call, so a "%" inside a host is not taken as a placeholder.
    return QStringLiteral("Usage: nimbora [--debug]\n"
                          "       nimbora --once [--place NAME] [--format text|json|waybar]\n"
                          "%1, a desktop weather widget for Hungarian places.\n"
                          "\n"
                          "  --debug    (first argument only, any letter case) write every fetched\n"
                          "             document into dump files in the working directory\n"
                          "  --once     read the weather once for a status bar, print it and exit\n"
                          "             (no display needed, the settings are only read); status 0\n"
                          "             for a full reading, 1 when a source could not be read,\n"
                          "             2 for bad arguments\n"
                          "  --place NAME  with --once: a place of the place list (letter case\n"
                          "             ignored) instead of the stored place\n"
                          "  --format text|json|waybar  with --once: one line (the default), every\n"
                          "             value as JSON, or Waybar's custom-module JSON\n"
                          "  --help     show this help and exit\n"
                          "  --version  show the version and exit\n"
                          "\n"
                          "A second start brings the running widget forward instead.\n"
                          "\n"
                          "Environment:\n"
                          "  NIMBORA_FEED_HOST          weather portal host (now %2)\n"
                          "  NIMBORA_PORTAL_SITE_NAME   its name in the outage notice (now %3)\n"
                          "  NIMBORA_SERVICE_HOST       meteorological service host (now %4)\n"
                          "  NIMBORA_SERVICE_SITE_NAME  its name in the almanac notice (now %5)\n"
                          "  NIMBORA_PROGRAM_HOST       the program's home page host (now %6)\n"
                          "  (a host, or an address with [ ] around IPv6, and an optional :port)\n"
                          "  http_proxy, no_proxy       HTTP proxy\n"
                          "  QT_QPA_PLATFORM            when unset, the X display named by DISPLAY (needed)\n"
                          "\n"
                          "Settings: $XDG_CONFIG_HOME/Kordex/Nimbora2.conf (~/.config when unset).\n")
        .arg(QString::fromUtf8(ApplicationTitle), shown(feedHost()), portalSiteName(), shown(serviceHost()),
             serviceSiteName(), shown(programHost()));
}

} // namespace

bool answerInformationOption(int argc, char *argv[])
{
    // Starts at 1 to skip the program name; the first matching argument decides, so "--version
    // --help" prints the version.
    for (int i = 1; i < argc; ++i) {
        // Matches are exact and case-sensitive: "--HELP" or "--help=x" falls through to the
        // widget.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            print(helpText());
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            print(versionText());
            return true;
        }
    }
    // No informational option was given: main goes on to the host check, the --once run or the
    // widget.
    return false;
}
