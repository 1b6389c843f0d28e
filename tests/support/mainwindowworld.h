#pragma once
// What a test of the real main window needs around it: a loopback fake web
// server playing both peers (set as the proxy), a settings file of its own,
// and the error report caught into a list.
#include "almanac/samplepage.h"
#include "common/errorreport.h"
#include "fakeweb/fakeweb.h"
#include "net/debugrun.h"
#include "settings/settingsstore.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace nimbora::testing {

inline const QByteArray FeedPath = "/rss/localweather.php";
inline const QByteArray AlmanacPath = "/ismeret-tar/naphold/index.php";

inline QByteArray feedDocument(const char *sky, const char *temp)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss>\r\n <channel>\r\n")
        + "  <sky>" + sky + "</sky>\r\n  <temp>" + temp + "</temp>\r\n </channel>\r\n</rss>\r\n";
}

struct MainWindowWorld {
    QTemporaryDir dir;
    FakeWeb web;
    std::unique_ptr<SettingsStore> store;
    QStringList errors;

    // Serves the given feed and today's almanac page.
    void start(const QByteArray &feed)
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(web.start());
        web.installAsProxy();
        web.setRoute(FeedPath, {200, {}, feed});
        web.setRoute(AlmanacPath, {200, {}, almanacSamplePage(QDate::currentDate())});
        setCommandLine({QStringLiteral("nimbora")});
        setErrorReporter([this](const QString &m) { errors.append(m); });
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Nimbora2.conf")));
    }

    ~MainWindowWorld() { setErrorReporter(nullptr); }

    QString storedValue(const QString &name) const
    {
        SettingsStore reread(store->filePath());
        EXPECT_TRUE(reread.open());
        return reread.value(name).value_or(QString());
    }
};

} // namespace nimbora::testing
