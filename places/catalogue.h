#pragma once
// The settlement catalogue that the place list offers, in its stored order,
// and the look-ups that the place list's completion makes in it.
#include <QString>
#include <QStringList>

namespace nimbora {

// The 3,208 names, loaded from the compiled-in data file at each call and
// held only as long as the caller keeps them (the place list, while it is
// open). The order is part of the data: completion takes the first entry
// that fits, and an empty place preselects entry 0. Never sort it.
QStringList settlementCatalogue();

// Index of the first entry that begins with prefix, letter case ignored
// (Hungarian accented capitals included); -1 when none does. An empty prefix
// begins every entry.
int firstEntryStartingWith(const QStringList &entries, const QString &prefix);

// Index of the first entry equal to name, letter case ignored; -1 when none.
int firstEntryEqualTo(const QStringList &entries, const QString &name);

// Up to count entries nearest to a name that is none of them, for the
// message that refuses it: first the entries that begin with it, then the
// rest by the fewest characters to insert, delete or change, letter case
// ignored; ties in catalogue order.
QStringList closestEntries(const QStringList &entries, const QString &name, int count);

} // namespace nimbora
