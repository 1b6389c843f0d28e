#include "program.h"

#include "options/toptions.h"
#include "pictures/pictures.h"
#include "placelist/tvarosok.h"
#include "refresh/refreshcycle.h"
#include "splash/tsplashscreen.h"
#include "widget/form1.h"

#include <QAccessible>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

#include <functional>
#include <memory>
#include <utility>

namespace nimbora {

namespace {

// How long the splash waits at most for the start sequence.
constexpr int StartShowBoundMs = 3000;

} // namespace

Program::Program(const Services &services)
    : m_services(services)
    , m_splash(std::make_unique<TSplashScreen>())
{
    startToolkitThreads();
}

void Program::startToolkitThreads()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    QThreadPool *pool = QThreadPool::globalInstance();
    // Qt's raster painter hands the drawing of a tall picture (ours are 120
    // lines high) to the global thread pool, whose idle workers would end
    // 30 s later: a wake-up between two refreshes of a widget that is
    // otherwise asleep. Kept, the workers sleep until the next repaint.
    pool->setExpiryTimeout(-1);
    // It splits such a picture in two and waits for both halves, so a
    // second worker gains nothing on a picture this small, yet keeps a
    // stack and a heap arena of its own all day.
    pool->setMaxThreadCount(1);
    // Its worker for the pictures of the start, and the accessibility
    // bridge's thread for the session bus, which the first control brings
    // up: both now, before libcurl's libraries are loaded beside the
    // start. No thread can begin while another thread is loading
    // libraries (the loader holds its lock throughout, 10 ms and more when
    // they come from the disk), so either would stall the start there.
    pool->start([] {});
    QAccessible::isActive();
}

void Program::createForm()
{
    m_form = std::make_unique<TForm1>(m_services.platform, m_services.clock, m_services.transport, m_services.store,
                                      m_splash.get());
    m_splash->setMainWindow(m_form.get());
    m_form->setDialogOpeners([this] { places().open(); }, [this] { options().open(); });
}

// Neither dialog changes anything before it opens (each reads the program's
// state when it opens), so building one late is not seen from outside; the
// built one keeps its controls' state between openings as before.
TOptions &Program::options()
{
    if (!m_options)
        m_options = std::make_unique<TOptions>(*m_form);
    return *m_options;
}

Tvarosok &Program::places()
{
    if (!m_places)
        m_places = std::make_unique<Tvarosok>(*m_form);
    return *m_places;
}

Program::~Program()
{
    // The dialogs talk to the window; they go first.
    m_places.reset();
    m_options.reset();
    m_form.reset();
}

namespace {

// Runs a step once the window's first frame is out: the frame's children
// and its flush follow the window's own paint event in the same pass.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QObject *window, std::function<void()> step)
        : QObject(window)
        , m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_step();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

void Program::start()
{
    m_splash->show();
    m_splash->paintAtOnce(); // the event loop does not run until the start has ended
    createForm();
    m_form->setQuitHandler([this] { m_services.transport.abandon(); });
    new AfterFirstFrame(m_form.get(), [this] {
        // The window manager gets the icon in all its sizes, six pictures
        // to decode: once the widget has shown itself, not before.
        m_form->setWindowIcon(windowIcon());
        releasePictureBytes();
        // The start (fonts, the settings, the first downloads and pictures)
        // frees most of what it allocates, in between what stays: the free
        // pages go back to the system, once. A refresh allocates less than
        // the start and does not take them back.
        malloc_trim(0);
    });
    // The widget shows what the start sequence found once it has ended; a
    // slow server does not keep it from the desktop longer than a moment,
    // it fills in when the answers come.
    const auto shown = std::make_shared<bool>(false);
    const auto showWidget = [this, shown] {
        if (std::exchange(*shown, true))
            return;
        m_splash->hide();
        m_form->show();
    };
    QObject::connect(&m_form->cycle(), &RefreshCycle::idle, m_form.get(), showWidget);
    QTimer::singleShot(StartShowBoundMs, m_form.get(), showWidget);
    m_form->start();
}

} // namespace nimbora
