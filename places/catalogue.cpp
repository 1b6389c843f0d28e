#include "places/catalogue.h"

#include <QFile>

namespace nimbora {

namespace {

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
        if (entry.size() == name.size() && entry.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace nimbora
