#pragma once
// The refresh cycle: the start sequence, the timer tick, the refresh
// command and the place changes, with the settings load and save they run.
// It owns the program state, the model of what the widget shows and the
// refresh timer, and works on the window only through the window-host
// interface, so it runs without a window in tests.
//
// Requests are asynchronous: a sequence goes on when its answer comes. One
// sequence runs at a time. A command given while one runs is run when it
// ends, in the order given; a command already waiting is not queued twice,
// and a place chosen meanwhile replaces an older place change that waits.
#include "common/clock.h"
#include "common/programstate.h"
#include "common/refreshtimer.h"
#include "common/transport.h"
#include "common/windowhost.h"
#include "refresh/widgetmodel.h"

#include <QList>
#include <QObject>

#include <functional>

namespace nimbora {

class SettingsStore;
struct FeedReading;
struct AlmanacReading;

class RefreshCycle : public QObject {
    Q_OBJECT
public:
    // The timer runs from here on (the window's creation). The store may be
    // null: nothing is then loaded or saved.
    RefreshCycle(WindowHost &window, Clock &clock, Transport &transport, SettingsStore *store);
    ~RefreshCycle() override;

    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    WidgetModel &model() { return m_model; }
    const WidgetModel &model() const { return m_model; }
    RefreshTimer &timer() { return m_timer; }

    // The commands.
    void start();
    void refreshNow();
    // The place dialog's choice; the moon-phase picture stays as it is.
    void choosePlace(const QString &place);
    // Favourite k (1 ... 4); an empty slot keeps the place.
    void chooseFavorite(int k);

    // Whether a sequence runs or waits.
    bool busy() const { return m_running || !m_waiting.isEmpty(); }

    void saveSettings();

signals:
    // The start sequence has shown the place and its feed (the almanac
    // follows).
    void startFeedShown();
    // The last sequence ended and none waits.
    void idle();

private:
    enum class Sequence { Start, Tick, Refresh, PlaceChange };
    struct Command {
        Sequence sequence;
        QString place = {}; // PlaceChange: the dialog's place
        int favorite = 0;   // PlaceChange: the favourite's slot, 0 for the dialog
    };
    // The failures the timer meets again and again, each reported once
    // until its step succeeds again.
    enum Failure { AlmanacUnreachable = 1, AlmanacUnreadable = 2, FeedUnreadable = 4 };
    using Next = std::function<void()>;

    void request(Command command);
    void run(const Command &command);
    // A probe and a download whose answer runs as a step of the sequence,
    // unless the cycle is gone by then.
    void probe(const QString &url, std::function<void(bool)> then);
    void fetch(const QString &url, std::function<void(const QByteArray &)> then);
    // Runs a step's body; an error ends the sequence there, reported.
    void step(const std::function<void()> &body);
    void finish();

    void startSequence();
    void tick();
    void refreshSequence();
    void changePlace(bool hideMoonPhase);

    void loadSettings();
    // Probes the feed (online or offline), downloads and stamps it.
    void downloadWeather(Next next);
    void takeFeed(const QString &url, const QByteArray &body);
    void goOffline();
    // Reads the feed's lines onto the model; false when it failed (said).
    bool feedReading();
    void showSky(int code);
    // Fetches and reads the almanac; a failure ends this step only.
    void almanacStep(Next next);
    void takeAlmanac(const QString &address, const QByteArray &body);
    bool shouldReport(Failure failure);

    WindowHost &m_window;
    Clock &m_clock;
    Transport &m_transport;
    SettingsStore *m_store;
    ProgramState m_state;
    WidgetModel m_model;
    RefreshTimer m_timer;

    bool m_running = false;
    Sequence m_sequence = Sequence::Start;
    QList<Command> m_waiting;
    int m_reported = 0;
    bool m_saveFailing = false;
};

} // namespace nimbora
