#include "program.h"

#include "options/toptions.h"
#include "pictures/pictures.h"
#include "placelist/tvarosok.h"
#include "refresh/refreshcycle.h"
#include "splash/tsplashscreen.h"
#include "widget/form1.h"

#include <QEvent>
#include <QPixmapCache>
#include <QThreadPool>
#include <QWidget>
#include <QTimer>

#include <malloc.h>

#include <functional>
#include <memory>
#include <utility>

namespace nimbora {

namespace {

// How long the widget waits at most for the start sequence to show its
// place and weather before it shows itself.
constexpr int StartShowBoundMs = 3000;
// How long a start may take before the about screen shows as a splash.
constexpr int SplashDelayMs = 300;

void keepPictureWorker()
{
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
}

// Destroys a dialog once the program has closed or hidden it: a widget that
// runs all day seldom opens its dialogs, and a closed one would otherwise
// keep its controls, pictures and the catalogue's 3,208 entries. Deferred,
// so that the handler that closed it can finish.
class DestroyWhenClosed final : public QObject {
public:
    DestroyWhenClosed(QWidget *dialog, std::function<void()> forget)
        : QObject(dialog)
        , m_forget(std::move(forget))
    {
        dialog->installEventFilter(this);
        // What the dialog held lies in small blocks among those that stay,
        // and the heap gives back only its top by itself: the free pages
        // between go back to the system once the dialog is gone (a widget
        // tells of its end before its controls go). The style kept the
        // dialog's buttons, frames and arrows as pictures in the pixmap
        // cache (about 90 kB, nothing the widget itself needs): they go
        // first.
        connect(dialog, &QObject::destroyed, [] {
            QTimer::singleShot(0, [] {
                QPixmapCache::clear();
                malloc_trim(0);
            });
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous hide is the window system's (a minimised window),
        // not a closing.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            watched->removeEventFilter(this);
            m_forget();
            watched->deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_forget;
};

} // namespace

Program::Program(const Services &services)
    : m_services(services)
    , m_splash(std::make_unique<TSplashScreen>())
{
    keepPictureWorker();
}

void Program::createForm()
{
    m_form = std::make_unique<TForm1>(m_services.platform, m_services.clock, m_services.transport, m_services.store,
                                      m_splash.get());
    m_splash->setMainWindow(m_form.get());
    m_form->setDialogOpeners([this] { places().open(); }, [this] { options().open(); });
}

// Neither dialog changes anything before it opens (each reads the program's
// state when it opens), so building one at each opening is not seen from
// outside.
TOptions &Program::options()
{
    if (!m_options) {
        m_options = new TOptions(*m_form);
        new DestroyWhenClosed(m_options, [this] { m_options = nullptr; });
    }
    return *m_options;
}

Tvarosok &Program::places()
{
    if (!m_places) {
        m_places = new Tvarosok(*m_form);
        new DestroyWhenClosed(m_places, [this] { m_places = nullptr; });
    }
    return *m_places;
}

Program::~Program()
{
    // The dialogs talk to the window; they go first.
    delete m_places;
    delete m_options;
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
    // The widget shows once the start sequence has shown the place and its
    // weather (the moon and the times follow a moment later), or once it
    // has ended early; a slow server does not keep it from the desktop
    // longer than a moment, it fills in when the answers come.
    const auto shown = std::make_shared<bool>(false);
    const auto showWidget = [this, shown] {
        if (std::exchange(*shown, true))
            return;
        m_splash->hide();
        m_form->show();
    };
    // The about screen stands in for the widget while the start waits on
    // the network, so only once the start takes longer than a moment: on a
    // quick start it would flash for a few milliseconds and, mapped and
    // painted in between, delay the widget's own first frame by a fifth.
    QTimer::singleShot(SplashDelayMs, m_form.get(), [this, shown] {
        if (!*shown)
            m_splash->show();
    });
    QObject::connect(&m_form->cycle(), &RefreshCycle::startFeedShown, m_form.get(), showWidget);
    QObject::connect(&m_form->cycle(), &RefreshCycle::idle, m_form.get(), showWidget);
    QTimer::singleShot(StartShowBoundMs, m_form.get(), showWidget);
    m_form->start();
}

} // namespace nimbora
