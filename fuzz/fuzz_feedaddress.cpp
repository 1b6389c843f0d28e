// A typed place name to the feed address and to the request line.
#include "common/sites.h"
#include "feed/feed.h"
#include "fuzz/support.h"
#include "net/http.h"

using namespace nimbora;

// Runs once before any input and hands the command line to the shared fuzz setup.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromUtf8 turns invalid byte sequences into replacement characters, so the folding only ever
    // sees valid UTF-16 built from the input.
    const QString name = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QString folded = VarosToUrl(name);
    // Folding must map each UTF-16 unit to exactly one unit: a name of 7 units must fold to 7.
    if (folded.size() != name.size())
        fuzz::fail("folding changed the length", name);
    for (const char16_t c : u"áéíóöőúüÉÍÓÖŐÚÜ") {
        // The loop also visits the literal's closing NUL; the test on c skips it, so a NUL in the
        // name itself is never reported as a leftover letter.
        if (c && folded.contains(QChar(c)))
            fuzz::fail("a folded letter is left", name);
    }
    const QString address = feedAddress(name);
    if (!address.startsWith(feedUrlPrefix()))
        fuzz::fail("the address lost its prefix", name);
    const QByteArray wire = requestUrlFor(address);
    for (const char c : wire) {
        const auto b = quint8(c);
        // Control bytes, space, DEL, every byte above it, and '#' must all reach the request
        // escaped; a raw '#' would cut the rest of the line off as a fragment.
        if (b <= 0x20 || b >= 0x7F || c == '#')
            fuzz::fail("the request line carries a raw byte", name);
    }
    // Nothing the name holds ends or extends the query.
    const QByteArray query = wire.mid(requestUrlFor(feedUrlPrefix()).size());
    if (query.contains('&') || query.contains('+') || query.contains(';'))
        fuzz::fail("the name leaks into the query", name);
    return 0;
}
