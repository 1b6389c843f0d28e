#pragma once
// The refresh cycle: the start sequence, the timer tick, the refresh
// command and the place changes, with the settings load and save they run.
// It owns the program state, the reading (what the widget shows, by
// meaning) and the refresh timer, and works on the window only through the
// window-host interface, so it runs without a window in tests.
//
// Each sequence is a list of steps run in order; a step that asks the web
// waits for its answer, and its failure is a value: a notice for the faces
// to tell, and for some failures the end of the sequence. Requests are
// asynchronous. One sequence runs at a time. A command given while one
// runs is run when it ends, in the order given; a command already waiting
// is not queued twice, and a place chosen meanwhile replaces an older place
// change that waits.
#include "common/clock.h"
#include "common/programstate.h"
#include "common/refreshtimer.h"
#include "common/transport.h"
#include "common/windowhost.h"
#include "refresh/notice.h"
#include "refresh/reading.h"

#include <QList>
#include <QObject>

#include <functional>

namespace nimbora {

class SettingsStore;

class RefreshCycle : public QObject {
    Q_OBJECT
public:
    // The timer runs from here on (the window's creation). The store may be
    // null: nothing is then loaded or saved.
    RefreshCycle(WindowHost &window, Clock &clock, Transport &transport, SettingsStore *store);
    ~RefreshCycle() override;

    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    // What the widget shows, by meaning.
    const Reading &reading() const { return m_reading; }
    RefreshTimer &timer() { return m_timer; }

    // The commands.
    void start();
    void refreshNow();
    // The place dialog's choice; the moon-phase picture stays as it is.
    void choosePlace(const QString &place);
    // Favourite k (1 ... 4); an empty slot keeps the place.
    void chooseFavorite(int k);
    // The menu's sun-and-moon switch.
    void setSunMoonShown(bool shown);

    // Whether a sequence runs or waits.
    bool busy() const { return m_running || !m_waiting.isEmpty(); }

    void saveSettings();

signals:
    // The reading, or the part of the program state that shows, changed;
    // a face renders once the event loop runs, so a refresh that hides a
    // picture and shows it again paints nothing.
    void changed();
    // A failure to tell, as it happens.
    void notice(const nimbora::Notice &notice);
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
    // The steps the sequences are made of. Those that ask the web wait for
    // the answer; the steps after them read what it said.
    enum class Step {
        StartFace, // the icon, online, the texts as at start
        LoadSettings,
        ForgetFeed, // no feed document yet
        TakePlace,  // the command's place: the dialog's, or a favourite's
        SaveSettings,
        NamePlace, // the new place shows at once
        TimerOff,
        HideForPlace,    // the warning and the sky, until the feed is read
        HideForFavorite, // the same and the moon's phase
        ProbeFeed,       // online or offline
        FetchFeed,       // unless the probe failed: the document, dumped and stamped
        ReadFeed,        // the document onto the reading
        ProbeFeedAgain,
        HideIfReachable, // as for a favourite, if the second probe succeeded
        ReadIfReachable, // the reading, if the second probe succeeded
        AnnounceStart,   // the start has shown its place and feed
        EndIfFeedFailed, // a reading that failed ends the start and the refresh
        TimerOn,
        ProbeAlmanac,
        FetchAlmanac, // unless the probe failed: the page, dumped and read
        ShowStartCount,
    };
    // What a step leaves for the sequence.
    enum class Outcome { Next, Wait, End };
    // The failures the timer meets again and again, each reported once
    // until its step succeeds again.
    enum Failure { AlmanacUnreachable = 1, AlmanacUnreadable = 2, FeedUnreadableFailure = 4 };

    // The timer's: one call a tick, which the lean benchmark counts.
    void tick();
    void request(Command command);
    void run(const Command &command);
    // Runs the sequence's steps until one waits or the last has run.
    void advance();
    Outcome runStep(Step step);
    void finish();
    // A probe and a download whose answer runs as a step of the sequence,
    // unless the cycle is gone by then.
    void probe(const QString &url, std::function<Outcome(bool)> then);
    void fetch(const QString &url, std::function<Outcome(const QByteArray &)> then);
    void answered(const std::function<Outcome()> &handler);

    void loadSettings();
    Outcome feedProbed(const QString &url, bool reachable);
    void goOffline();
    Outcome feedFetched(const QString &url, const QByteArray &body);
    // Reads the feed's lines onto the reading; false when it failed.
    bool readFeedLines();
    Outcome almanacFetched(const QString &address, const QByteArray &body);
    bool shouldReport(Failure failure);
    void tell(const Notice &notice) { emit this->notice(notice); }
    // Changes the reading; the faces hear of it when it changed.
    void changeReading(const std::function<void(Reading &)> &change);

    WindowHost &m_window;
    Clock &m_clock;
    Transport &m_transport;
    SettingsStore *m_store;
    ProgramState m_state;
    Reading m_reading;
    RefreshTimer m_timer;

    bool m_running = false;
    Command m_command{Sequence::Start};
    QList<Step> m_steps;
    qsizetype m_next = 0;
    // What this run of the sequence has met.
    bool m_feedReachable = false;
    bool m_feedReachableAgain = false;
    bool m_almanacReachable = false;
    bool m_feedFailed = false;
    // The addresses this run probed, which their downloads fetch.
    QString m_feedUrl;
    QString m_almanacUrl;
    QList<Command> m_waiting;
    int m_reported = 0;
    bool m_saveFailing = false;
};

} // namespace nimbora
