#pragma once
// The service's sun-and-moon almanac: fetch, normalise, read.
#include "common/context.h"
#include <QByteArray>
#include <QString>

namespace nimbora {

// AlmanacUrlPrefix + month without leading zero + "#aktp".
QString almanacAddress(int month);

// The five replacements that turn the page's text form into short lines.
QString normaliseAlmanacText(const QString &text);

// A downloaded page into its normalised lines: decode, text form, the five
// replacements, split again.
void almanacLinesFromBytes(const QByteArray &body, LineList &lines);

// The same, but only the lines ParseNapHold reads for the given day: it
// leaves the display and the list as after almanacLinesFromBytes.
void almanacReadLinesFromBytes(const QByteArray &body, int day, LineList &lines);

void DownloadNapHold(Context &ctx);
void ParseNapHold(Context &ctx);

} // namespace nimbora
