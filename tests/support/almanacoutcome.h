#pragma once
// What reading a month page leaves behind for a day: the lines kept, what
// ParseNapHold wrote to the display and whether it raised. Two readings of
// the same body must leave the same (the tests and the fuzz target compare
// the widget's reading with the whole-page one).
#include "almanac/almanac.h"
#include "common/errors.h"
#include "tests/support/readingworld.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace nimbora::testing {

struct AlmanacOutcome {
    QStringList lines;
    bool raised = false;
    QMap<Element, QString> texts;
    QMap<Element, QString> hints;
    QMap<Element, bool> shown;
    QMap<Element, PictureRef> pictures;
    QList<Element> repaints;

    bool operator==(const AlmanacOutcome &) const = default;
};

// read(body, day, lines) fills the lines ParseNapHold then reads.
template <typename Read> AlmanacOutcome almanacOutcome(const QByteArray &body, int day, Read read)
{
    ReadingWorld world;
    world.state.TodayDay = quint16(day);
    read(body, day, world.state.NapHoldLines);
    AlmanacOutcome outcome;
    try {
        ParseNapHold(world.ctx);
    } catch (const Error &) {
        outcome.raised = true;
    }
    outcome.lines = world.state.NapHoldLines;
    for (const Element e : {Element::ImageHoldFazis, Element::LabelNapkelte, Element::LabelNapnyugta,
                            Element::LabelHoldkelte, Element::LabelHoldnyugta}) {
        outcome.texts[e] = world.display.text(e);
        outcome.hints[e] = world.display.hint(e);
        outcome.shown[e] = world.display.isShown(e);
        outcome.pictures[e] = world.display.picture(e);
    }
    outcome.repaints = world.display.repaints;
    return outcome;
}

inline AlmanacOutcome wholePageOutcome(const QByteArray &body, int day)
{
    return almanacOutcome(body, day, [](const QByteArray &b, int, LineList &l) { almanacLinesFromBytes(b, l); });
}

inline AlmanacOutcome readOutcome(const QByteArray &body, int day)
{
    return almanacOutcome(body, day, almanacReadLinesFromBytes);
}

} // namespace nimbora::testing
