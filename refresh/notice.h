#pragma once
// What a refresh (or a single reading for a status bar) has to tell of a
// failure, as a value: which step failed and with what. Each face words it
// in its own way through the presenter; nothing here is a text the user
// reads, but for the settings store's own report.
#include "almanac/almanac.h"
#include "feed/feed.h"
#include "net/debugrun.h"

#include <QString>

#include <variant>

namespace nimbora {

// The feed's probe failed while the widget took the feed to be reachable.
struct FeedUnreachable {
    bool operator==(const FeedUnreachable &) const = default;
};

// The feed answered, but one of its values did not convert.
struct FeedUnreadable {
    Conditions::Failure failed = Conditions::Failure::None;
    QString text; // the value as it stood in the feed
    bool operator==(const FeedUnreadable &) const = default;
};

// The month page's probe failed.
struct MonthPageUnreachable {
    bool operator==(const MonthPageUnreachable &) const = default;
};

// The month page answered, but ran out before today's times.
struct MonthPageUnreadable {
    SunAndMoon::Missing missing = SunAndMoon::Missing::Nothing;
    bool operator==(const MonthPageUnreadable &) const = default;
};

// A dump file of the diagnostic switch could not be written.
struct DumpNotWritten {
    DumpFailure failure;
    bool operator==(const DumpNotWritten &) const = default;
};

// The settings file could not be read or saved as it should; the report
// is the settings store's own.
struct SettingsProblem {
    QString report;
    bool operator==(const SettingsProblem &) const = default;
};

using Notice = std::variant<FeedUnreachable, FeedUnreadable, MonthPageUnreachable, MonthPageUnreadable, DumpNotWritten,
                            SettingsProblem>;

} // namespace nimbora
