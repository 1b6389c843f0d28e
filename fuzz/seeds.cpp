// Writes the seed corpora from the sample data: fuzz_seeds <folder> makes
// <folder>/<target>/ with a few files each.
#include "almanac/samplepage.h"
#include "fakeweb/sampledata.h"
#include "places/catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Creates folder/target if needed and writes one seed file. Returns false when the folder cannot
// be made, the file cannot be opened or the write is short.
bool put(const QString &folder, const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString dir = folder + QLatin1Char('/') + target;
    if (!QDir().mkpath(dir))
        return false;
    QFile file(dir + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output folder, is accepted; anything else prints the usage and
    // exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Each put is ANDed into ok, so one failed write does not stop the rest from being written.
    bool ok = true;
    const QString places[] = {QStringLiteral("Budapest I. ker"), QStringLiteral("Hódmezővásárhely"),
                              QStringLiteral("Baja"), QStringLiteral("Győr")};
    int n = 0;
    // Each place seeds four targets: its sample feed goes to both fuzz_feed and fuzz_textlines,
    // its name to fuzz_feedaddress, and its first three UTF-16 units to fuzz_completion.
    for (const QString &place : places) {
        const QByteArray feed = nimbora::testing::sampleFeedDocument(place);
        ok &= put(out, QStringLiteral("fuzz_feed"), QStringLiteral("feed%1").arg(n), feed);
        ok &= put(out, QStringLiteral("fuzz_textlines"), QStringLiteral("feed%1").arg(n), feed);
        ok &= put(out, QStringLiteral("fuzz_feedaddress"), QStringLiteral("place%1").arg(n), place.toUtf8());
        ok &= put(out, QStringLiteral("fuzz_completion"), QStringLiteral("prefix%1").arg(n), place.left(3).toUtf8());
        ++n;
    }
    const QDate days[] = {QDate(2024, 3, 25), QDate(2024, 1, 1), QDate(2024, 2, 29)};
    n = 0;
    for (const QDate &day : days) {
        // Each day gives two pages, with lfOnly off and on. n runs across both loops, so three
        // days give page0 to page5.
        for (bool lfOnly : {false, true}) {
            const QByteArray page = nimbora::almanacSamplePage(day, {.lfOnly = lfOnly});
            ok &= put(out, QStringLiteral("fuzz_almanac"), QStringLiteral("page%1").arg(n),
                      QByteArray(1, char(day.day() - 1)) + page);
            ok &= put(out, QStringLiteral("fuzz_textlines"), QStringLiteral("page%1").arg(n), page);
            ++n;
        }
    }
    // The files range from plain values, through quoted, escaped and foreign keys with a second
    // section, to @-forms and a key differing from an owned one only by case.
    const QByteArray settings[] = {
        "[General]\nfavorite1=\nfavorite2=\nfavorite3=\nfavorite4=\nnapholdmenu=false\nstartcount=1\n"
        "theme=1\ntransparency=160\nvaros=Budapest I. ker\nwindow_left=1760\nwindow_top=0\n",
        "[General]\nfavorite1=Gy\xC5\x91r\nfavorite2=\" Szeged \"\nfavorite3=\"a, b\"\nfavorite4=@@at\n"
        "napholdmenu=true\nvaros=\"\\\"id\xC3\xA9z\xC5\x91\\\" \\\\ %1 \\t\xC5\x91\"\nExtra=keep me\n\n[Other]\nx=1\n",
        "[General]\nvaros=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\ntheme=@Rect(1 2 3 4)\nVAROS=Eger\n",
    };
    n = 0;
    for (const QByteArray &file : settings) {
        ok &= put(out, QStringLiteral("fuzz_settings"), QStringLiteral("conf%1").arg(n), file);
        ok &= put(out, QStringLiteral("fuzz_settings_keep"), QStringLiteral("conf%1").arg(n), file);
        ++n;
    }
    // Exit code 1 when any seed file failed to be written.
    return ok ? 0 : 1;
}
