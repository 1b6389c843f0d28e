#pragma once
// A realistic month page of the almanac for a given day: what the fake web
// server serves to tests and to the demo.
#include <QByteArray>
#include <QDate>

namespace nimbora {

struct AlmanacPageOptions {
    bool lfOnly = false;      // LF line ends instead of CR LF
    bool withDayLine = true;  // today's calendar cell
    bool withMarker = true;   // today's data block marker
    int linesAfterMarker = 3; // sun line, line between, moon line
    // Today's cell carries the month's nearest quarter phase when it has
    // none of its own, so that the moon's picture shows whatever the day.
    bool phaseToday = false;
    // Grown to about this many bytes by the kind of filler a real page
    // carries before its calendar (menus, news boxes); 0 leaves it as is.
    qsizetype grownTo = 0;
};

QByteArray almanacSamplePage(const QDate &today, const AlmanacPageOptions &options = {});

} // namespace nimbora
