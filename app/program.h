#pragma once
// The composition root: the about screen and the main window, created in
// that order (the main window once the about screen shows, as the start
// sequence's splash) and wired together, and the two dialogs, each built
// when it is opened and destroyed once closed (a widget that runs all day
// seldom opens them). The program entry and the tests of the whole widget
// build it the same way.
#include <QPointer>

#include <memory>

namespace nimbora {

class Clock;
class Platform;
class SettingsStore;
class TForm1;
class TOptions;
class TSplashScreen;
class Transport;
class Tvarosok;

class Program {
public:
    // What the program runs on; the caller keeps them alive. The store may
    // be null (nothing loaded or saved).
    struct Services {
        Platform &platform;
        Clock &clock;
        Transport &transport;
        SettingsStore *store;
    };

    explicit Program(const Services &services);

    ~Program();

    // Shows and paints the about screen as the splash, creates the main
    // window and starts the start sequence; when it ends (or after a few
    // seconds at most) the splash goes and the widget shows.
    void start();

    TSplashScreen &splash() { return *m_splash; }
    // The main window exists from start() on.
    TForm1 &form() { return *m_form; }
    // Each builds its dialog if it is not built yet; a dialog closed is
    // destroyed soon after, and the next call builds a new one.
    TOptions &options();
    Tvarosok &places();

private:
    void createForm();

    Services m_services;
    std::unique_ptr<TSplashScreen> m_splash;
    std::unique_ptr<TForm1> m_form;
    // Owned; null while closed.
    QPointer<TOptions> m_options;
    QPointer<Tvarosok> m_places;
};

} // namespace nimbora
