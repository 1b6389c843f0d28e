// Bytes to lines (each decoding by byte-order mark), lines to text and
// back, and the windows-1250 round trip.
#include "fuzz/support.h"
#include "net/textlines.h"

using namespace nimbora;

namespace {

// Splitting one character at a time, as the rule reads.
QStringList plainSplit(const QString &text)
{
    QStringList list;
    QString line;
    bool open = false;
    for (qsizetype i = 0; i < text.size() && text.at(i) != QChar(0); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            list.append(line);
            line.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
            open = true;
        }
    }
    if (open)
        list.append(line);
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    LineList lines{QStringLiteral("stale")};
    LinesFromBytes(bytes, lines);
    if (lines != plainSplit(decodeBody(bytes)))
        fuzz::fail("LinesFromBytes differs from the plain split");
    LineList back;
    TextToLines(back, LinesToText(lines));
    if (back != lines)
        fuzz::fail("lines to text and back changed the lines");

    const QString ansi = decodeAnsi(bytes);
    if (ansi.size() != bytes.size())
        fuzz::fail("windows-1250 is not one character per byte");
    if (encodeAnsi(ansi) != bytes)
        fuzz::fail("windows-1250 round trip changed the bytes");
    // Any text encodes, one byte per character (a surrogate pair counts once).
    const QString utf8 = QString::fromUtf8(bytes);
    if (encodeAnsi(utf8).size() > utf8.size())
        fuzz::fail("windows-1250 encoding grew");
    return 0;
}
