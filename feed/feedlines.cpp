/*
 * Returns a fresh LineList of a feed body, split by shapedLinesFromBytes with a policy that drops
 * every tab and space and keeps all other characters as they are.
 */
#include "feed.h"

#include "net/shapedlines.h"

namespace nimbora {

namespace {

struct BlanklessLine {
    static constexpr bool drops(char16_t c) { return c == u'\t' || c == u' '; }
    static constexpr bool cutsAfter(char16_t) { return false; }
    static constexpr char16_t map(char16_t c) { return c; }
};

} // namespace

LineList feedLines(const QByteArray &body)
{
    LineList lines;
    shapedLinesFromBytes<BlanklessLine>(body, lines);
    return lines;
}

} // namespace nimbora
