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

// What the month page says of one day.
struct AlmanacReading {
    // Today's cell links the moon's phase: the phase picture is shown.
    bool phaseShown = false;
    // The phase picture and its hint; absent when the phase's name is none
    // of the four, and the picture shown before stays.
    std::optional<int> phasePicture;
    QString phaseHint;
    std::optional<RiseAndSet> sun;
    std::optional<RiseAndSet> moon;
    // The error message when the page lacks the lines of the times; what
    // was read before them stands.
    QString failure;
};

// The same reading of a page's lines, or of its body as it came.
AlmanacReading readAlmanac(const LineList &lines, int day);
AlmanacReading readAlmanac(const QByteArray &body, QDate today);

} // namespace nimbora
