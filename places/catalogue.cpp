/*
 * Loads the settlement names from a Qt resource and answers the place list's look-ups in them with
 * linear scans that keep catalogue order. Each call to settlementCatalogue reads the resource anew
 * and splits it into non-empty lines with any trailing CR removed. The two first-match look-ups
 * return an index or -1. closestEntries scores every entry by prefix match and then by edit
 * distance, and keeps only the best count of them, ties broken by index.
 */
#include "places/catalogue.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace nimbora {

namespace {

// An unreadable resource yields an empty list rather than an error, and SkipEmptyParts drops blank
// lines, including the empty piece after a final newline.
QStringList loadCatalogue()
{
    QFile file(QStringLiteral(":/places/settlements.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList names = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A checkout with Windows line ends must not leave a CR on every name.
    for (QString &name : names) {
        if (name.endsWith(QLatin1Char('\r')))
            name.chop(1);
    }
    return names;
}

// Edit distance over UTF-16 units, one row at a time.
int editDistance(QStringView a, QStringView b, std::vector<int> &row)
{
    // Levenshtein distance kept in one row: row[j] is the distance between the first i units of a
    // and the first j of b, and diagonal keeps the old row[j-1] before it is overwritten. Example:
    // "ab" against "b" goes from [0,1] to [1,1] and then [2,1], giving 1. The caller passes the
    // buffer in, so one allocation serves every entry.
    row.resize(size_t(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int changed = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[size_t(j)] = std::min({changed, above + 1, row[size_t(j - 1)] + 1});
            diagonal = above;
        }
    }
    return row[size_t(b.size())];
}

} // namespace

QStringList settlementCatalogue() { return loadCatalogue(); }

int firstEntryStartingWith(const QStringList &entries, const QString &prefix)
{
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (entries.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

int firstEntryEqualTo(const QStringList &entries, const QString &name)
{
    const qsizetype count = entries.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString &entry = entries.at(i);
        // An entry of another length is rejected before the case-insensitive compare runs.
        if (entry.size() == name.size() && entry.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QStringList closestEntries(const QStringList &entries, const QString &name, int count)
{
    struct Candidate {
        bool prefix;
        int distance;
        qsizetype index;
    };
    // Both sides are case-folded, so the prefix test and the distance ignore letter case; a prefix
    // match scores distance 0 and skips editDistance.
    const QString folded = name.toCaseFolded();
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(entries.size()));
    std::vector<int> row;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i).toCaseFolded();
        const bool prefix = entry.startsWith(folded);
        candidates.push_back({prefix, prefix ? 0 : editDistance(folded, entry, row), i});
    }
    // A negative count keeps nothing and a count above the entry count keeps all, so partial_sort
    // only has to order the first kept candidates.
    const size_t kept = std::min(candidates.size(), size_t(std::max(count, 0)));
    std::partial_sort(candidates.begin(), candidates.begin() + qsizetype(kept), candidates.end(),
                      [](const Candidate &a, const Candidate &b) {
                          // Prefix matches come first, then the smaller distance, then the lower
                          // index, which keeps ties in catalogue order. Example: for "Bud",
                          // "Budapest" at index 5 comes before "Budaörs" at index 9.
                          if (a.prefix != b.prefix)
                              return a.prefix;
                          if (a.distance != b.distance)
                              return a.distance < b.distance;
                          return a.index < b.index;
                      });
    QStringList names;
    for (size_t i = 0; i < kept; ++i)
        names.append(entries.at(candidates[i].index));
    return names;
}

} // namespace nimbora
