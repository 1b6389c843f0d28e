#pragma once
// The service's sun-and-moon almanac: its address and its reading.
#include "common/lines.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace nimbora {

// AlmanacUrlPrefix + month without leading zero + "#aktp".
QString almanacAddress(int month);

// The five replacements that turn the page's text form into short lines.
QString normaliseAlmanacText(const QString &text);

// A downloaded page into its normalised lines: decode, text form, the five
// replacements, split again.
LineList almanacLines(const QByteArray &body);

struct RiseAndSet {
    QString rise;
    QString set;
    bool operator==(const RiseAndSet &) const = default;
};

// The four phases of the moon the month page names.
enum class MoonPhase { NewMoon, FirstQuarter, FullMoon, LastQuarter };

// What the month page says of one day.
struct SunAndMoon {
    // The line the reading looked for when the page ran out; Nothing when
    // it found every line it needs.
    enum class Missing { Nothing, TodaysCell, Marker, SunLine, LineBetween, MoonLine };

    // Today's cell links a phase of the moon.
    bool phaseLinked = false;
    // The linked phase, when its name is one of the four.
    std::optional<MoonPhase> phase;
    std::optional<RiseAndSet> sun;
    std::optional<RiseAndSet> moon;
    // What was read before the page ran out stands.
    Missing missing = Missing::Nothing;
    bool operator==(const SunAndMoon &) const = default;
};

// The same reading of a page's lines, or of its body as it came.
SunAndMoon readAlmanac(const LineList &lines, int day);
SunAndMoon readAlmanac(const QByteArray &body, QDate today);

} // namespace nimbora
