#pragma once
// The portal's per-place feed: address, fetch and reading.
#include "common/context.h"
#include <QByteArray>
#include <QString>

namespace nimbora {

// OnlineFlag, kept in the tray icon's tag, and the refresh intervals that
// go with it.
inline constexpr int OnlineTag = 1;
inline constexpr int OfflineTag = 0;
inline constexpr int OnlineIntervalMs = 60000;
inline constexpr int OfflineIntervalMs = 180000;
inline constexpr int OutageBalloonMs = 5000;

QString VarosToUrl(const QString &name);

// FeedUrlPrefix followed by VarosToUrl(varos), built afresh at every use.
QString feedAddress(const QString &varos);

void DownloadWeather(Context &ctx, const QString &url);
void ParseWeather(Context &ctx);

// The body's lines as LinesFromBytes splits them, each without its tabs and
// spaces; a line of blanks becomes an empty line. One walk over the body
// gives what the split and then the removal through the text form give.
void feedLinesFromBytes(const QByteArray &body, LineList &lines);

// WeatherLines, created empty if the start sequence has not made it yet, so
// that a fetch or reading never works on a missing list.
LineList &weatherLines(ProgramState &state);

} // namespace nimbora
