#pragma once
// What the widget and its notification-area icon show of a reading, and
// how they tell a notice: pure functions from values to texts, hints,
// pictures (named by collection and index; the window loads them) and
// visibility. The status bars' lines are in statusbar.h; both build on the
// same tables, so no shown text is composed twice.
#include "common/display.h"
#include "refresh/notice.h"
#include "refresh/reading.h"

#include <QString>
#include <QTime>

namespace nimbora {

// A text element: its text, its hint (tooltip) and whether it shows.
struct TextShown {
    QString text;
    QString hint;
    bool visible = true;
    bool operator==(const TextShown &) const = default;
};

// A picture element: its picture (index -1: none), its hint and whether
// it shows.
struct PictureShown {
    PictureRef picture;
    QString hint;
    bool visible = true;
    bool operator==(const PictureShown &) const = default;
};

// Everything the widget's elements and its notification-area icon show.
struct WidgetFace {
    TextShown place;
    TextShown temperature;
    PictureShown sky;
    TextShown skyText; // the sky's description beside it
    PictureShown warning;
    TextShown sunrise;
    TextShown sunset;
    TextShown moonrise;
    TextShown moonset;
    TextShown refreshed;
    PictureShown moonPhase;
    QString trayHint;
    bool operator==(const WidgetFace &) const = default;
};

// sunMoonShown: the menu's sun-and-moon switch, which alone decides whether
// the four times show.
WidgetFace widgetFace(const Reading &reading, bool sunMoonShown);

// The notification-area icon's hint alone: the title, or the place, the
// temperature and the sky of the last reading that found a temperature,
// on two lines split by a CR.
QString trayHint(const Reading &reading);

// How the widget tells a notice: a balloon at its icon, the almanac's
// message box, or the error report.
struct NoticeShown {
    enum class Way { Balloon, MessageBox, ErrorReport };
    Way way = Way::ErrorReport;
    QString text;
    int timeoutMs = 0; // how long a balloon shows
    bool operator==(const NoticeShown &) const = default;
};
NoticeShown widgetNotice(const Notice &notice);

// The pieces both the widget and the status bars show.

// A read temperature as it is shown: the text, a space and the unit, which
// is a dot above (U+02D9) and C, not the degree sign.
QString shownTemperature(const QString &temperature);
// The refresh time: the user's long time format less its last three
// characters (the seconds, or an AM/PM designator with its space).
QString refreshStamp(QTime time);
// "Adatok frissítve: " and the stamp.
QString refreshHint(QTime time);
// "Hőmérséklet: " and the shown temperature.
QString temperatureHint(const QString &temperature);
// The moon phase's picture index and hint ("Holdfázis: Telehold").
int moonPhasePicture(MoonPhase phase);
QString moonPhaseHint(MoonPhase phase);

// The four times' hints: "A napkelte időpontja" and its siblings alone,
// or followed by ": " and the time.
enum class TimeOfDay { Sunrise, Sunset, Moonrise, Moonset };
QString timeHint(TimeOfDay which, const std::optional<QString> &time = std::nullopt);

} // namespace nimbora
