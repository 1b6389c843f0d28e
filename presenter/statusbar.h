#pragma once
// One reading as a status bar shows it (`nimbora --once`): a line of text,
// an object of every value, or Waybar's object, and what went wrong in
// words a bar's user reads. Built on the widget's own texts (presenter.h).
//
// A bar has no earlier reading to fall back on, so it says plainly what it
// could not read. Where the widget says nothing, or only the list's or the
// conversion's own error, the bar says in a sentence which page's answer
// could not be read: a feed answered without a temperature has no
// temperature and no refresh time on the bar, and a temperature whose
// value does not convert shows as read, with no warning class.
#include "refresh/notice.h"
#include "refresh/reading.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace nimbora {

enum class StatusFormat { Text, Json, Waybar };

// A source the reading could not read ("feed" or "almanac") and what the
// bar says of it.
struct StatusFailure {
    QString source;
    QString words;
    bool operator==(const StatusFailure &) const = default;
};

// The sources that failed, the feed first. notices: what the reading's
// steps told.
QList<StatusFailure> statusFailures(const Reading &reading, const QList<Notice> &notices);

// The reading in the format, as one line ending in a line feed.
QByteArray statusOutput(const Reading &reading, const QList<Notice> &notices, StatusFormat format);

} // namespace nimbora
