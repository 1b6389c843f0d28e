#pragma once
// What a test of the real main window needs around it: a loopback fake web
// server playing both peers (set as the proxy) reached by the real HTTP
// code, a settings file of its own, a clock moved by hand, a recording
// window system, and the error report caught into a list. The program is
// built by the composition root, as the program entry builds it.
#include "almanac/samplepage.h"
#include "app/program.h"
#include "common/errorreport.h"
#include "fakeweb/fakeweb.h"
#include "net/curltransport.h"
#include "net/debugrun.h"
#include "presenter/presenter.h"
#include "settings/settingsstore.h"
#include "tests/support/manualclock.h"
#include "tests/support/recordingplatform.h"
#include "refresh/refreshcycle.h"
#include "widget/form1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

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
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<rss>\r\n <channel>\r\n") + "  <sky>" + sky
         + "</sky>\r\n  <temp>" + temp + "</temp>\r\n </channel>\r\n</rss>\r\n";
}

struct MainWindowWorld {
    QTemporaryDir dir;
    FakeWeb web;
    std::unique_ptr<SettingsStore> store;
    QStringList errors;
    RecordingPlatform platform;
    ManualClock clock{QDateTime::currentDateTime()};
    CurlTransport transport;
    std::unique_ptr<Program> program;

    // Serves the given feed and the almanac page of the clock's day.
    void start(const QByteArray &feed)
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(web.start());
        web.installAsProxy();
        web.setRoute(FeedPath, {200, {}, feed});
        web.setRoute(AlmanacPath, {200, {}, almanacSamplePage(clock.now().date())});
        setCommandLine({QStringLiteral("nimbora")});
        setErrorReporter([this](const QString &m) { errors.append(m); });
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Nimbora2.conf")));
    }

    ~MainWindowWorld()
    {
        program.reset();
        setErrorReporter(nullptr);
    }

    // Builds the program; with startUp, also runs its start (splash, start
    // sequence to its end, widget shown).
    void createProgram(bool startUp = true)
    {
        program = std::make_unique<Program>(Program::Services{platform, clock, transport, store.get()});
        if (startUp) {
            program->start();
            EXPECT_TRUE(settle());
        }
    }
    TForm1 &form() { return program->form(); }
    // What the widget shows now, as the presenter makes it of the reading.
    WidgetFace face() { return widgetFace(form().cycle().reading(), form().cycle().state().sunMoonShown); }

    // Runs the event loop until no sequence runs or waits (at most 20 s:
    // the fake web server answers at once unless told otherwise), then
    // until what the sequence left for the controls is handed over.
    bool settle()
    {
        QDeadlineTimer deadline(20000);
        while (form().cycle().busy() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(); // what the first round posted
        return !form().cycle().busy();
    }

    QString storedValue(const QString &name) const
    {
        SettingsStore reread(store->filePath());
        EXPECT_TRUE(reread.open());
        return reread.value(name).value_or(QString());
    }
};

} // namespace nimbora::testing
