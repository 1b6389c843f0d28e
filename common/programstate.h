#pragma once
// The program state that lives for the whole run.
#include "lines.h"
#include <QDate>
#include <QString>

namespace nimbora {

// The lowest opacity the options dialog's slider can set. The idle opacity
// never goes below it: a hand-edited Transparency of 0 or 256 would leave
// nothing of the widget to see or to find again.
inline constexpr int MinOpacity = 1;
inline constexpr int MaxOpacity = 255;

// The window's opacity once the pointer has left it: Transparency as an
// 8-bit opacity (its low eight bits), at least MinOpacity.
int idleOpacity(int transparency);

struct ProgramState {
    QString Varos;
    QString Favorite1, Favorite2, Favorite3, Favorite4;
    int Theme = 1;
    int Transparency = 160;
    int StartCount = 0;
    int TrayLeft = 0;
    int TrayTop = 0;
    QDate Today;
    quint16 TodayMonth = 0;
    quint16 TodayDay = 0;
    // The last probe of the feed succeeded, or none has failed since the
    // start.
    bool online = true;
    // The four sun and moon times show (the menu's check mark).
    bool sunMoonShown = false;
    // The last feed document's lines, and where their unread rest begins:
    // a reading that finds no new document reads what the last one left.
    LineList WeatherLines;
    qsizetype WeatherUnread = 0;

    // Favourite slot k (1 ... 4); any other k throws std::out_of_range.
    QString &favorite(int k);
    const QString &favorite(int k) const;
};

} // namespace nimbora
