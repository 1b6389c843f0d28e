// Completing a typed prefix over the settlement catalogue, and over a list
// made of the input itself.
#include "fuzz/support.h"
#include "places/catalogue.h"

using namespace nimbora;

namespace {

void check(const QStringList &entries, const QString &typed)
{
    const int first = firstEntryStartingWith(entries, typed);
    if (first < -1 || first >= entries.size())
        fuzz::fail("completion out of range", typed);
    if (first >= 0 && !entries.at(first).startsWith(typed, Qt::CaseInsensitive))
        fuzz::fail("completion does not start with the prefix", typed);
    for (int i = 0; i < (first < 0 ? entries.size() : first); ++i) {
        if (entries.at(i).startsWith(typed, Qt::CaseInsensitive))
            fuzz::fail("completion skipped an earlier entry", typed);
    }
    const int equal = firstEntryEqualTo(entries, typed);
    if (equal >= 0 && entries.at(equal).compare(typed, Qt::CaseInsensitive) != 0)
        fuzz::fail("equal entry differs", typed);
    if (equal >= 0 && first > equal)
        fuzz::fail("an equal entry does not complete", typed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    // The first line is what was typed; the rest, if any, a list of its own.
    const QStringList parts = text.split(QLatin1Char('\n'));
    static const QStringList catalogue = settlementCatalogue();
    check(catalogue, parts.at(0));
    if (parts.size() > 1)
        check(parts.mid(1), parts.at(0));
    return 0;
}
