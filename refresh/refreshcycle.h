#pragma once
// The refresh cycle: the start sequence, the timer tick, the refresh
// command and the change-place sequences, with the settings load and save
// they run. It owns the program state and the refresh timer and works on
// the window only through the display, window-host and favourites-menu
// interfaces, so it runs without a window in tests.
#include "common/clock.h"
#include "common/display.h"
#include "common/favoritesmenu.h"
#include "common/programstate.h"
#include "common/refreshtimer.h"
#include "common/transport.h"
#include "common/windowhost.h"

#include <memory>

namespace nimbora {

class SettingsStore;
struct Context;

class RefreshCycle {
public:
    // The timer runs from here on (the window's creation). The store may be
    // null: nothing is then loaded or saved.
    RefreshCycle(Display &display, WindowHost &window, FavoritesMenu &menu, Clock &clock, Transport &transport,
                 SettingsStore *store);
    ~RefreshCycle();
    RefreshCycle(const RefreshCycle &) = delete;
    RefreshCycle &operator=(const RefreshCycle &) = delete;

    ProgramState &state() { return m_state; }
    const ProgramState &state() const { return m_state; }
    RefreshTimer &timer() { return m_timer; }
    Context &context() { return *m_ctx; }

    // The six entries. The place dialog's and the options dialog's OK run
    // ChangePlaceAndRefresh and OptionFrissitesClick through the window.
    void FormCreate();
    void TimerMainTimer();
    void OptionFrissitesClick();
    void ChangePlaceAndRefresh(bool hideMoonPhase);
    void OptionKedvencClick(int tag);

    void LoadSettings();
    void SaveSettings();

private:
    class ReportGate;
    // The failures the timer meets again and again, each reported once
    // until its step succeeds again.
    enum Failure { AlmanacUnreachable = 1, AlmanacUnreadable = 2, FeedUnreadable = 4 };
    // Fetches and reads the almanac; a failure ends this step only.
    void almanacStep();
    // Reads the feed; false when it failed (reported), which ends the
    // sequence.
    bool feedReading();
    // Whether a failure should be shown now, remembering that it was.
    bool shouldReport(Failure failure);

    Display &m_display;
    WindowHost &m_window;
    FavoritesMenu &m_menu;
    Transport &m_transport;
    SettingsStore *m_store;
    ProgramState m_state;
    RefreshTimer m_timer;
    std::unique_ptr<ReportGate> m_gate;
    std::unique_ptr<Context> m_ctx;
    bool m_inTimerTick = false;
    int m_reported = 0;
    bool m_almanacUnreachableNow = false;
    bool m_saveFailing = false;
};

} // namespace nimbora
