#pragma once
// Bytes to lines in one walk, each line shaped on the way: characters left
// out or replaced, lines cut after a character. It gives what splitting,
// then rewriting the text and splitting again gives, without the whole
// text held twice. A body without a byte-order mark is read where it lies,
// one windows-1250 character per byte, so it is not held as text at all.
#include "net/textlines.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nimbora {

// windows-1250 from 0x80 up; the five bytes the code page leaves undefined
// map to the C1 control of the same value, so every byte stays one
// character and a round trip gives the bytes back.
inline constexpr std::array<char16_t, 128> Windows1250UpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr char16_t ansiChar(char byte)
{
    const quint8 b = quint8(byte);
    return b < 0x80 ? char16_t(b) : Windows1250UpperHalf[b - 0x80];
}

// Plain lines, as LinesFromBytes gives them.
struct UnshapedLine {
    static constexpr bool drops(char16_t) { return false; }
    static constexpr bool cutsAfter(char16_t) { return false; }
    static constexpr char16_t map(char16_t c) { return c; }
};

// The lines of a body as LinesFromBytes splits them (by byte-order mark or
// windows-1250; CR LF, lone CR or lone LF; a NUL ends the text), each
// shaped by Shape, which tells of a character c of the decoded text:
//   static constexpr bool drops(char16_t c)      c is left out;
//   static constexpr bool cutsAfter(char16_t c)  a line also ends after c;
//   static constexpr char16_t map(char16_t c)    what a kept c becomes.
// What follows the last cut of a line is a line of its own only when
// anything of it is kept; a line without a cut is one line even when
// nothing of it is kept.
template <typename Shape> void shapedLinesFromBytes(const QByteArray &body, LineList &lines);

namespace shapedlines {

enum class Kind : quint8 { Kept, Dropped, CutAfter, LineEnd, TextEnd };

template <typename Shape> constexpr Kind kindOf(char16_t c)
{
    if (c == 0)
        return Kind::TextEnd;
    if (c == u'\r' || c == u'\n')
        return Kind::LineEnd;
    if (Shape::drops(c))
        return Kind::Dropped;
    return Shape::cutsAfter(c) ? Kind::CutAfter : Kind::Kept;
}

// The kind of every byte, worked out once: a byte's character is then one
// look-up away rather than a decoding and a row of comparisons.
template <typename Shape>
inline constexpr std::array<Kind, 256> ByteKinds = [] {
    std::array<Kind, 256> kinds{};
    for (int b = 0; b < 256; ++b)
        kinds[b] = kindOf<Shape>(ansiChar(char(b)));
    return kinds;
}();

template <typename Shape> Kind kindOfUnit(char byte) { return ByteKinds<Shape>[quint8(byte)]; }
template <typename Shape> Kind kindOfUnit(QChar c) { return kindOf<Shape>(c.unicode()); }

inline char16_t charOf(char byte) { return ansiChar(byte); }
inline char16_t charOf(QChar c) { return c.unicode(); }

constexpr bool endsOrCuts(Kind kind)
{
    return kind == Kind::CutAfter || kind == Kind::LineEnd || kind == Kind::TextEnd;
}

// The first unit from p on where a line ends or is cut, or end.
template <typename Shape, typename Unit> const Unit *nextStop(const Unit *p, const Unit *end)
{
    return std::find_if(p, end, [](Unit u) { return endsOrCuts(kindOfUnit<Shape>(u)); });
}

// Whether anything between start and stop (no stop among them) is kept.
template <typename Shape, typename Unit> bool keepsAny(const Unit *start, const Unit *stop)
{
    for (; start != stop; ++start) {
        if (kindOfUnit<Shape>(*start) != Kind::Dropped)
            return true;
    }
    return false;
}

template <typename Shape, typename Unit> qsizetype keptCount(const Unit *start, const Unit *stop)
{
    qsizetype kept = 0;
    for (; start != stop; ++start)
        kept += kindOfUnit<Shape>(*start) != Kind::Dropped;
    return kept;
}

// Calls take(start, stop) for each line in order, its units running from
// start to stop, until take returns false.
template <typename Shape, typename Unit, typename Take> void forEachLine(const Unit *p, const Unit *end, Take take)
{
    bool afterCut = false; // p follows a cut in the same line of the text
    while (p != end && kindOfUnit<Shape>(*p) != Kind::TextEnd) {
        const Unit *stop = nextStop<Shape>(p, end);
        if (stop != end && kindOfUnit<Shape>(*stop) == Kind::CutAfter) {
            if (!take(p, stop + 1))
                return;
            p = stop + 1;
            afterCut = true;
            continue;
        }
        // What follows a line's last cut counts only when anything of it is
        // kept; a line without a cut always does.
        if ((!afterCut || keepsAny<Shape>(p, stop)) && !take(p, stop))
            return;
        p = stop;
        afterCut = false;
        if (p != end && charOf(*p) == u'\r')
            ++p;
        if (p != end && charOf(*p) == u'\n')
            ++p;
    }
}

template <typename Shape, typename Unit> QString makeLine(const Unit *start, const Unit *stop, LineMaker &maker)
{
    const qsizetype kept = keptCount<Shape>(start, stop);
    if (kept == 0)
        return QString();
    if (kept == 1) {
        while (kindOfUnit<Shape>(*start) == Kind::Dropped)
            ++start;
        return maker.single(QChar(Shape::map(charOf(*start))));
    }
    QString line(kept, Qt::Uninitialized);
    QChar *out = line.data();
    for (; start != stop; ++start) {
        if (kindOfUnit<Shape>(*start) != Kind::Dropped)
            *out++ = QChar(Shape::map(charOf(*start)));
    }
    return line;
}

template <typename Shape, typename Unit> void readLines(const Unit *begin, const Unit *end, LineList &lines)
{
    // Counted first, so the list is sized once, to exactly the room it
    // needs, and filled in place.
    qsizetype count = 0;
    forEachLine<Shape>(begin, end, [&](const Unit *, const Unit *) { return ++count, true; });
    lines.clear();
    lines.reserve(count);
    lines.resize(count);
    QString *next = lines.data();
    LineMaker maker;
    forEachLine<Shape>(begin, end, [&](const Unit *start, const Unit *stop) {
        *next++ = makeLine<Shape>(start, stop, maker);
        return true;
    });
}

} // namespace shapedlines

namespace shapedlines {

// Calls walk(begin, end) on the body's characters: its decoded text when it
// starts with a byte-order mark, else its bytes where they lie.
template <typename Walk> void walkBody(const QByteArray &body, Walk walk)
{
    if (hasByteOrderMark(body)) {
        const QString text = decodeBody(body);
        walk(text.constData(), text.constData() + text.size());
    } else {
        walk(body.constData(), body.constData() + body.size());
    }
}

} // namespace shapedlines

template <typename Shape> void shapedLinesFromBytes(const QByteArray &body, LineList &lines)
{
    shapedlines::walkBody(
        body, [&](const auto *begin, const auto *end) { shapedlines::readLines<Shape>(begin, end, lines); });
}

// The lines shapedLinesFromBytes gives, handed to take(line) one at a time
// until it returns false; none is kept. A line whose first character (after
// what the shape drops; none for an empty line) wants(first) turns down is
// not made at all: most of a page's lines are wanted by nobody.
template <typename Shape, typename Wants, typename Take>
void shapedLinesEach(const QByteArray &body, Wants wants, Take take)
{
    LineMaker maker;
    const auto each = [&](const auto *start, const auto *stop) {
        auto first = start;
        while (first != stop && shapedlines::kindOfUnit<Shape>(*first) == shapedlines::Kind::Dropped)
            ++first;
        const QChar firstChar = first == stop ? QChar() : QChar(Shape::map(shapedlines::charOf(*first)));
        return !wants(firstChar) || take(shapedlines::makeLine<Shape>(start, stop, maker));
    };
    shapedlines::walkBody(
        body, [&](const auto *begin, const auto *end) { shapedlines::forEachLine<Shape>(begin, end, each); });
}

} // namespace nimbora
