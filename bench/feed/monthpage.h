#pragma once
// The month page the reading benchmarks use: the sample page grown to
// about 100 KB by the kind of filler a real page carries before its
// calendar (menus, news boxes).
#include "almanac/samplepage.h"

#include <QByteArray>
#include <QDate>

namespace nimbora::bench {

inline QByteArray monthPage(const QDate &today)
{
    QByteArray page = almanacSamplePage(today);
    QByteArray filler;
    for (int i = 0; filler.size() < 100 * 1024 - page.size(); ++i)
        filler += "\t\t<li class='menu'><a href='/hirek/" + QByteArray::number(i)
                + "' title='H\xC3\xADrek'>Napi h\xC3\xADr " + QByteArray::number(i) + "</a></li>\r\n";
    page.insert(page.indexOf("<body>") + int(sizeof "<body>\r\n") - 1, filler);
    return page;
}

} // namespace nimbora::bench
