#pragma once
// The month page the reading benchmarks use: the sample page grown to
// about 100 KB, as a real page is.
#include "almanac/samplepage.h"

#include <QByteArray>
#include <QDate>

namespace nimbora::bench {

inline QByteArray monthPage(const QDate &today) { return almanacSamplePage(today, {.grownTo = 100 * 1024}); }

} // namespace nimbora::bench
